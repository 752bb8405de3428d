// The site setup window of a multi-site client: adding sites, or picking, changing and deleting them.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "controls/ControlTable.h"
#include "controls/MaskEdit.h"
#include "controls/PickCombo.h"
#include "controls/TextEdit.h"
#include "dao/DaoError.h"

namespace vesk {

namespace dao {
class Recordset;
}

class frmSiteSetup : public QDialog {
    Q_OBJECT
public:
    explicit frmSiteSetup(QWidget* owner = nullptr);
    ~frmSiteSetup() override;

    controls::PickCombo* fpCombo1;
    controls::MaskEdit *ctlSiteName, *ctlLocCode, *ctlSiteCode;
    controls::TextEdit *ctlAddr1, *ctlAddr2, *ctlAddr3, *ctlAddr4, *ctlTownName;
    QLabel *lblEdit, *lblNew;
    QPushButton *OK, *Cancel, *ctlMethodRate, *DeleteSiteButt;

    void fpCombo1_Pick();
    void OK_Click();
    void Cancel_Click();
    void DeleteSiteButt_Click();
    void ctlMethodRate_Click();
    // Esc: the steps of Cancel.
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool setupMode() const;
    void setCaption();
    void emptySiteFields();
    // Puts the found site's fields into the controls and the rate chooser.
    void showPickedSite(dao::Recordset& site);
    // A pick whose read failed: told, no site current, the fields empty with OK and Delete off.
    void pickFailed(const dao::DaoError& error);
    controls::ControlSet set_;
    bool med_ = false;     // the site's St. Clair MED box, as the rate chooser handed it back
    QString rateLocCode_;  // the location code that gblGenRateX and med_ belong to (a pick, the chooser's OK)
    bool picked_ = false;  // the last look-up found a site: it is the current row
};

}  // namespace vesk
