// The ST-2 home window of a multi-site client: its consolidated return (ST2HomeWorkbook), the
// command that opens the site window, and the period, on-time, prepaid, PST-2, preview, print,
// letter and voucher commands of the whole return.
#pragma once

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include "book/view/BookView.h"
#include "multisite/windows/ST2WindowFrame.h"

namespace vesk {

class OpenReturns;
namespace dao {
class Database;
}

class frmST2_Home : public QDialog {
    Q_OBJECT
public:
    // Shows `returns`' consolidated return; the client's sites are read from `db`.
    frmST2_Home(OpenReturns& returns, dao::Database& db, QWidget* owner = nullptr);

    QPushButton *Command17, *Command6, *Command21, *Command22, *Command20, *buttPST2, *Command19, *Command18,
        *buttEFileThisNow, *buttVoucherPrint, *Command7;
    QLabel *Label3, *Label23, *Label2;
    book::BookView* F1Book1;
    QStatusBar* StatusBar1;
    QAction* menuItem(const QString& name) const { return frame_.itemNamed(name); }

    // The sites opened again and consolidated into the return; the caption and Command7 follow.
    // Runs when the window is shown and after each of its dialogs has closed, never inside itself.
    void RefreshConsolidatedReturn();
    // How many refreshes have run (for the tests of when it runs).
    int refreshCount() const { return refreshes_; }

    void Command7_Click();
    void Command17_Click();
    void Command6_Click();
    void Command21_Click();
    void Command18_Click();
    void buttPST2_Click();
    void buttVoucherPrint_Click();
    void buttEFileThisNow_Click();
    void Command22_Click();
    void F1Book1_GotFocus();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    // Runs a command that opens a dialog, then refreshes once the dialog has closed.
    void afterDialog(const std::function<void()>& command);
    // False, with the no-sites message, while the client has no site to print or file.
    bool haveSites();
    void focusWorkbook();
    // The on-time or prepaid window, modal; then the return is no longer just loaded and the
    // workbook has the focus.
    void taskWindow(const QString& name);

    ST2WindowFrame frame_;
    OpenReturns& returns_;
    dao::Database& db_;
    bool refreshing_ = false;
    bool shownOnce_ = false;
    bool done_ = false;
    int refreshes_ = 0;
};

}  // namespace vesk
