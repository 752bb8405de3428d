// The site window of a multi-site client: the site pick list, the site's own return sheet
// (ST2SiteWorkbook), the schedule buttons, save, print and Done, which sums the sites again into
// the consolidated return.
#pragma once

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include "book/view/BookView.h"
#include "controls/PickCombo.h"
#include "multisite/SiteSave.h"
#include "multisite/windows/ST2WindowFrame.h"

namespace vesk {

class OpenReturns;
namespace dao {
class Database;
}

class frmST2_Calc_Site : public QDialog {
    Q_OBJECT
public:
    frmST2_Calc_Site(OpenReturns& returns, dao::Database& db, QWidget* owner = nullptr);

    controls::PickCombo* fpCombo1;
    QLabel *Label2, *Label23;
    book::BookView* F1Book1;
    QPushButton *Command7, *Command8, *Command9, *Command10, *Command11, *Command12, *Command13, *Command14,
        *ButtBusDist, *buttE911, *buttPrint, *Command5, *Command22;
    QStatusBar* StatusBar1;
    QAction* menuItem(const QString& name) const { return frame_.itemNamed(name); }

    // True when a site is current (picked and not yet saved or refreshed away).
    bool siteIsCurrent() const;
    void Command5_Click();
    void buttPrint_Click();
    void Command22_Click();
    void fpCombo1_GotFocus();
    void fpCombo1_LostFocus();
    void F1Book1_GotFocus();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    // The title and the locked lines of the sheet, as after every load of a site.
    void markSheet();
    // "Have to pick a site before you can do this...", then the pick list dropped down. False then.
    bool siteCheck();
    void schedule(const QString& window, bool quarterly);
    // Finds the loaded site again by its name, making it current. False with "Site not found!".
    bool findLoadedSite();
    // Saves the loaded site: the current row, or the loaded site found again by its name.
    multisite::SaveSiteOutcome saveOffered();
    // The site list with every site's stored totals; no site current afterwards.
    void refillSiteList();
    void focusWorkbook();

    ST2WindowFrame frame_;
    OpenReturns& returns_;
    dao::Database& db_;
    bool loadedHere_ = false;  // a site was loaded since the window opened, and no load refused since
    bool sitePicked_ = false;  // a site was chosen or typed in the list and is not loaded yet
    bool busy_ = false;        // a pick list handler is running (its messages move the focus)
    bool closing_ = false;
};

}  // namespace vesk
