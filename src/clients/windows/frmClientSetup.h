// The client setup window: entering new clients or picking, changing and deleting existing ones, with
// the rate chooser for a single-site client and the site windows for a multi-site client.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "clients/ClientRecord.h"
#include "dao/DaoError.h"
#include "clients/RateChooser.h"
#include "controls/CheckBox.h"
#include "controls/ControlTable.h"
#include "controls/MaskEdit.h"
#include "controls/PickCombo.h"
#include "controls/TextEdit.h"

namespace vesk {

namespace dao {
class Recordset;
}
class frmMethodRate;
class OpenReturns;

class frmClientSetup : public QDialog {
    Q_OBJECT
public:
    // Closing the window loads the template into returns.main(): no client stays picked.
    explicit frmClientSetup(OpenReturns& returns, QWidget* owner = nullptr);
    ~frmClientSetup() override;

    controls::PickCombo* fpCombo1;
    controls::MaskEdit *ctlClientName, *ctlIBTNo, *ctlClientPhone;
    controls::TextEdit *ctlAddr1, *ctlAddr2, *ctlAddr3, *ctlAddr4, *ctlAddr5;
    controls::TextEdit *ctlTransAddr1, *ctlTransAddr2, *ctlTransAddr3, *ctlTransAddr4, *ctlTransAddr5;
    controls::TextEdit *ctlOtherSvc, *ctlOther1, *ctlOther2;
    controls::TextEdit *ctl_eFileSignCode, *ctlTaxpayerSigner, *ctlBankRoutingNum, *ctlBankAcctNum, *ctlBankAcctName;
    controls::CheckBox* ctlDiffTrans;
    controls::OptionButton *ctlST_1, *ctlST_2, *ctlMo, *ctlQtr, *ctlYr;
    controls::OptionButton *ctlDefaultPrep, *ctlPrepDate, *ctlPrepOnly, *ctlPrepNothing;
    controls::OptionButton *ctl_eFile, *ctlPaperReturn, *ctlDebit, *ctlEFT, *ctlCheck, *ctlChecking, *ctlSavings;
    QPushButton *ctlMethodRate, *ctlSiteSetupEdit, *OK, *Cancel, *DeleteClientButt;
    QLabel *EditLabel1, *NewLabel1, *NewLabel2;

    void fpCombo1_Pick();      // loading a picked client
    bool OK_Click();           // the save; true when the row was stored
    void Cancel_Click();
    void DeleteClientButt_Click();
    void ctlST_1_Click();
    void ctlST_2_Click();
    void ctlSiteSetupEdit_Click();
    void ctlMethodRate_Click();
    void ctlDiffTrans_Click();
    // The check before a pick and before closing: true when the caller may go on.
    bool SiteCheck();

    // Esc: the steps of Cancel.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    OpenReturns& returns_;
    // A pick whose read failed: told, no client current, the window empty with OK and Delete off.
    void pickFailed(const dao::DaoError& error);
    // Puts the picked client's fields into the controls and the rate chooser (the pick's last steps).
    void showPickedClient(dao::Recordset& rs, frmMethodRate& chooser, bool multi);
    // Takes the chooser's choice for the client: its location code and MED box are what OK stores.
    void takeRate(const clients::RateChoice& choice) { rate_ = choice; }
    ClientSetupValues valuesFromWindow(const QString& name) const;
    void fillClientList();
    // A pick begins: the list is filled again when another workstation changed the client database.
    void refillListWhenChanged();
    void emptyForNoClient();
    void prepareNextClient();
    // An ST-2 client becoming a single-site client: the chooser is emptied, so that the save asks for
    // the client's location instead of storing whatever the chooser held.
    void askLocationForSingleSite();
    void closeClientSetup();
    void setSiteMode(bool multiSite);
    // Opens the client's site recordsets; a failure is told to the user.
    void openSitesOrSaySo();
    bool setupMode() const;
    controls::ControlSet set_;
    clients::RateChoice rate_;  // the client's location and rate, as the rate chooser handed them back
    long long listedVersion_ = -1;  // the client database's change count when the list was filled
    QList<controls::TextEdit*> addr_, trans_;
};

}  // namespace vesk
