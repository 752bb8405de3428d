// The client setup window.
#include "clients/windows/frmClientSetup.h"

#include <QCloseEvent>
#include <QFocusEvent>

#include "book/Workbook.h"
#include "clients/ClientGlobals.h"
#include "clients/ClientSave.h"
#include "clients/RateChooser.h"
#include "clients/ScratchWorkbook.h"
#include "clients/windows/ClientWindows.h"
#include "clients/windows/frmMethodRate.h"
#include "core/Databases.h"
#include "core/Globals.h"
#include "core/SmallRoutines.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "clients/ClientSites.h"
#include "platform/IgnoreFailure.h"
#include "platform/MsgBox.h"
#include "platform/WindowHost.h"
#include "platform/widgets/WidgetServices.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/SavedReturns.h"

namespace vesk {

namespace {

using K = controls::ControlKind;
const QChar kCR(u'\r');

// Each row gives name, kind, left, top, width and height in twips, then the caption or input mask,
// and last the frame that holds the control. A position inside a frame counts from that frame:
// ctlST_1 stands at 120, 260 within fraType. The names are the keys by which the constructor
// fetches the controls, so a rename has to be made in both places. EditLabel1 and NewLabel1 share
// one spot because the constructor shows only one of them.
const controls::ControlSpec kClientSetupControls[] = {
    {"EditLabel1", K::Label, 120, 80, 3000, 255, "Type or Pick Client to Edit"},
    {"fpCombo1", K::PickCombo, 120, 340, 5400, 315},
    {"NewLabel1", K::Label, 120, 80, 2000, 255, "New Client Name:"},
    {"ctlClientName", K::Mask, 2160, 60, 3360, 300, "A&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&"},
    {"NewLabel2", K::Label, 2160, 380, 3360, 255, "(This is your name for the client)"},
    {"lblIBT", K::Label, 5700, 80, 1200, 255, "IBT Number:"},
    {"ctlIBTNo", K::Mask, 6960, 60, 1300, 300, "####-####"},
    {"lblPhone", K::Label, 8400, 80, 1400, 255, "Phone number:"},
    {"ctlClientPhone", K::Mask, 9840, 60, 1600, 300, "(###)###-####"},
    {"lblAddrGroup", K::Label, 120, 760, 5400, 255, "Client Name and Address for Returns:"},
    {"lblAddr1", K::Label, 120, 1040, 1500, 255, "Business Name:"},
    {"ctlAddr1", K::Text, 1680, 1020, 3840, 300},
    {"lblAddr2", K::Label, 120, 1380, 1500, 255, "Address Line 1:"},
    {"ctlAddr2", K::Text, 1680, 1360, 3840, 300},
    {"lblAddr3", K::Label, 120, 1720, 1500, 255, "Address Line 2:"},
    {"ctlAddr3", K::Text, 1680, 1700, 3840, 300},
    {"lblAddr4", K::Label, 120, 2060, 1500, 255, "Address Line 3:"},
    {"ctlAddr4", K::Text, 1680, 2040, 3840, 300},
    {"lblAddr5", K::Label, 120, 2400, 1500, 255, "Address Line 4:"},
    {"ctlAddr5", K::Text, 1680, 2380, 3840, 300},
    {"lblSvc", K::Label, 120, 2800, 2600, 255, "Service text - a15:"},
    {"ctlOtherSvc", K::Text, 2760, 2780, 2760, 300},
    {"lblOther1", K::Label, 120, 3140, 2600, 255, "'Other' deduct text - a16:"},
    {"ctlOther1", K::Text, 2760, 3120, 2760, 300},
    {"lblOther2", K::Label, 120, 3480, 2600, 255, "'Other' deduct text (continued):"},
    {"ctlOther2", K::Text, 2760, 3460, 2760, 300},
    {"ctlDiffTrans", K::Check, 5700, 760, 4000, 255, "Enter Different Transmittal Address:"},
    {"lblTransGroup", K::Label, 5700, 1040, 5000, 255, "Client Name and Address for Transmittal:"},
    {"ctlTransAddr1", K::Text, 5700, 1360, 5700, 300},
    {"ctlTransAddr2", K::Text, 5700, 1700, 5700, 300},
    {"ctlTransAddr3", K::Text, 5700, 2040, 5700, 300},
    {"ctlTransAddr4", K::Text, 5700, 2380, 5700, 300},
    {"ctlTransAddr5", K::Text, 5700, 2720, 5700, 300},
    {"fraType", K::Frame, 120, 3900, 2600, 900, "Type of Return"},
    {"ctlST_1", K::Option, 120, 260, 2300, 255, "ST-1", "fraType"},
    {"ctlST_2", K::Option, 120, 560, 2300, 255, "ST-2 (Multi-Location)", "fraType"},
    {"fraFile", K::Frame, 2820, 3900, 2700, 1200, "Required to File:"},
    {"ctlMo", K::Option, 120, 260, 2400, 255, "Monthly", "fraFile"},
    {"ctlQtr", K::Option, 120, 560, 2400, 255, "Quarterly", "fraFile"},
    {"ctlYr", K::Option, 120, 860, 2400, 255, "Annually", "fraFile"},
    {"fraPrep", K::Frame, 120, 5160, 5400, 900, "Preparer Info on Returns"},
    {"ctlDefaultPrep", K::Option, 120, 260, 2600, 255, "Use Default in Settings", "fraPrep"},
    {"ctlPrepDate", K::Option, 2760, 260, 2500, 255, "Preparer and Date", "fraPrep"},
    {"ctlPrepOnly", K::Option, 120, 560, 2600, 255, "Preparer Only", "fraPrep"},
    {"ctlPrepNothing", K::Option, 2760, 560, 2500, 255, "Nothing", "fraPrep"},
    {"fraEFile", K::Frame, 5700, 3120, 5700, 4200, "Electronic Filing Info (eFile)"},
    {"lblMust", K::Label, 120, 260, 5400, 255, "Taxpayer MUST file form IL-8633-B before eFiling!", "fraEFile"},
    {"fraFiling", K::Frame, 120, 540, 2600, 900, "Type of Filing", "fraEFile"},
    {"ctl_eFile", K::Option, 120, 260, 2300, 255, "eFile Return", "fraFiling"},
    {"ctlPaperReturn", K::Option, 120, 560, 2300, 255, "Paper Return", "fraFiling"},
    {"lblSign", K::Label, 2820, 600, 2700, 255, "eFile Signature Code:", "fraEFile"},
    {"ctl_eFileSignCode", K::Text, 2820, 860, 1200, 300, "", "fraEFile"},
    {"lblSigner", K::Label, 120, 1520, 2400, 255, "Taxpayer Signer Name:", "fraEFile"},
    {"ctlTaxpayerSigner", K::Text, 2520, 1500, 3000, 300, "", "fraEFile"},
    {"fraPmt", K::Frame, 120, 1860, 5400, 1200, "Payment Method", "fraEFile"},
    {"ctlDebit", K::Option, 120, 260, 5100, 255, "Debit with eFile (Fill in Banking Info Below)", "fraPmt"},
    {"ctlEFT", K::Option, 120, 560, 5100, 255, "EFT on IDOR Web Site", "fraPmt"},
    {"ctlCheck", K::Option, 120, 860, 5100, 255, "Paper Check", "fraPmt"},
    {"lblRouting", K::Label, 120, 3140, 2400, 255, "Bank Routing Number:", "fraEFile"},
    {"ctlBankRoutingNum", K::Text, 2520, 3120, 1600, 300, "", "fraEFile"},
    {"lblAcct", K::Label, 120, 3480, 2400, 255, "Bank Account Number:", "fraEFile"},
    {"ctlBankAcctNum", K::Text, 2520, 3460, 2200, 300, "", "fraEFile"},
    {"lblAcctName", K::Label, 120, 3820, 2400, 255, "Name on Bank Account:", "fraEFile"},
    {"ctlBankAcctName", K::Text, 2520, 3800, 3000, 300, "", "fraEFile"},
    {"fraAcctType", K::Frame, 5700, 7380, 3000, 600, "Bank Account Type"},
    {"ctlChecking", K::Option, 120, 260, 1300, 255, "Checking", "fraAcctType"},
    {"ctlSavings", K::Option, 1500, 260, 1300, 255, "Savings", "fraAcctType"},
    {"ctlMethodRate", K::Button, 120, 6200, 3400, 420, "&Method, Rate, Location Code"},
    {"ctlSiteSetupEdit", K::Button, 120, 6700, 3400, 420, "&ST-2 Sites Setup/Edit"},
    {"OK", K::Button, 120, 7400, 1700, 450, "&OK / Save"},
    {"Cancel", K::Button, 1900, 7400, 1700, 450, "&Cancel / Close"},
    {"DeleteClientButt", K::Button, 3680, 7400, 1700, 450, "&Delete Client"},
};

dao::Database* dbClients() { return databases().dbClients.get(); }
dao::Recordset* rsClient() { return databases().rsClient.get(); }

// A Null field reads as an empty string, so callers can put the result straight into a text box.
QString textField(const dao::Recordset& rs, const char* field) {
    const QVariant v = NzValue(rs.value(QLatin1String(field)), QString());
    return v.toString();
}

}  // namespace

frmClientSetup::frmClientSetup(OpenReturns& returns, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), returns_(returns) {
    setObjectName(QStringLiteral("frmClientSetup"));
    setWindowTitle(QStringLiteral("Setup/Edit Client"));
    set_ = controls::buildControls(this, kClientSetupControls);
    controls::setClientSizeTwips(this, 11600, 8100);
    controls::fitWithinScreen(this);  // a large font on a small screen: the window scrolls
    fpCombo1 = set_.get<controls::PickCombo>("fpCombo1");
    ctlClientName = set_.get<controls::MaskEdit>("ctlClientName");
    ctlIBTNo = set_.get<controls::MaskEdit>("ctlIBTNo");
    ctlClientPhone = set_.get<controls::MaskEdit>("ctlClientPhone");
    // Index i - 1 of addr_ and trans_ is the same line number in both blocks. The copying of
    // address lines into transmittal lines relies on this pairing.
    for (int i = 1; i <= 5; ++i) {
        addr_ << set_.get<controls::TextEdit>(QStringLiteral("ctlAddr%1").arg(i));
        trans_ << set_.get<controls::TextEdit>(QStringLiteral("ctlTransAddr%1").arg(i));
    }
    ctlAddr1 = addr_[0], ctlAddr2 = addr_[1], ctlAddr3 = addr_[2], ctlAddr4 = addr_[3], ctlAddr5 = addr_[4];
    ctlTransAddr1 = trans_[0], ctlTransAddr2 = trans_[1], ctlTransAddr3 = trans_[2], ctlTransAddr4 = trans_[3],
    ctlTransAddr5 = trans_[4];
    ctlOtherSvc = set_.get<controls::TextEdit>("ctlOtherSvc");
    ctlOther1 = set_.get<controls::TextEdit>("ctlOther1");
    ctlOther2 = set_.get<controls::TextEdit>("ctlOther2");
    ctl_eFileSignCode = set_.get<controls::TextEdit>("ctl_eFileSignCode");
    ctlTaxpayerSigner = set_.get<controls::TextEdit>("ctlTaxpayerSigner");
    ctlBankRoutingNum = set_.get<controls::TextEdit>("ctlBankRoutingNum");
    ctlBankAcctNum = set_.get<controls::TextEdit>("ctlBankAcctNum");
    ctlBankAcctName = set_.get<controls::TextEdit>("ctlBankAcctName");
    ctlDiffTrans = set_.get<controls::CheckBox>("ctlDiffTrans");
    const auto option = [this](const char* name) { return set_.get<controls::OptionButton>(QLatin1String(name)); };
    ctlST_1 = option("ctlST_1"), ctlST_2 = option("ctlST_2");
    ctlMo = option("ctlMo"), ctlQtr = option("ctlQtr"), ctlYr = option("ctlYr");
    ctlDefaultPrep = option("ctlDefaultPrep"), ctlPrepDate = option("ctlPrepDate"), ctlPrepOnly = option("ctlPrepOnly"),
    ctlPrepNothing = option("ctlPrepNothing");
    ctl_eFile = option("ctl_eFile"), ctlPaperReturn = option("ctlPaperReturn");
    ctlDebit = option("ctlDebit"), ctlEFT = option("ctlEFT"), ctlCheck = option("ctlCheck");
    ctlChecking = option("ctlChecking"), ctlSavings = option("ctlSavings");
    ctlMethodRate = set_.get<QPushButton>("ctlMethodRate");
    ctlSiteSetupEdit = set_.get<QPushButton>("ctlSiteSetupEdit");
    OK = set_.get<QPushButton>("OK");
    Cancel = set_.get<QPushButton>("Cancel");
    DeleteClientButt = set_.get<QPushButton>("DeleteClientButt");
    EditLabel1 = set_.get<QLabel>("EditLabel1");
    NewLabel1 = set_.get<QLabel>("NewLabel1");
    NewLabel2 = set_.get<QLabel>("NewLabel2");
    ctl_eFileSignCode->setPasswordMode(true);

    // Enter moves on in every box, the pick list, the filing and preparer options and the check box.
    for (auto* edit : {ctlClientName, ctlIBTNo, ctlClientPhone}) edit->setEnterMovesNext(true);
    for (auto* t : addr_ + trans_) t->setEnterMovesNext(true);
    for (auto* t : {ctlOtherSvc, ctlOther1, ctlOther2, ctl_eFileSignCode, ctlTaxpayerSigner, ctlBankRoutingNum, ctlBankAcctNum,
                    ctlBankAcctName})
        t->setEnterMovesNext(true);
    fpCombo1->setEnterMovesNext(true);
    // A typed client name is picked when the list is left, as a row chosen in the list is.
    fpCombo1->setPicksTypedText(true);
    for (auto* o : {ctlMo, ctlQtr, ctlYr, ctlDefaultPrep, ctlPrepDate, ctlPrepOnly, ctlPrepNothing}) o->setEnterMovesNext(true);
    ctlDiffTrans->setEnterMovesNext(true);

    // As designed: ST-1, Paper Check and Paper Return; the transmittal lines follow the address.
    ctlST_1->setChecked(true);
    ctlCheck->setChecked(true);
    ctlPaperReturn->setChecked(true);
    for (auto* t : trans_) t->setEnabled(false);

    connect(fpCombo1, &controls::PickCombo::beforePick, this, [this] { SiteCheck(); });
    connect(fpCombo1, &controls::PickCombo::picked, this, &frmClientSetup::fpCombo1_Pick);
    // Clients added or changed on another workstation are in the list when a pick begins.
    connect(fpCombo1, &controls::PickCombo::gotFocus, this, [this] { refillListWhenChanged(); });
    connect(fpCombo1, &controls::PickCombo::beforeDropDown, this, [this] { refillListWhenChanged(); });
    // The list may have kept the focus since the last pick: the first key typed into it begins one too.
    connect(fpCombo1, &controls::PickCombo::keyPress, this, [this](std::int16_t&) {
        // Only a key typed into an empty, closed list counts as the start of a pick. A refill
        // during typing or with the list open would rebuild the rows under the user's hands.
        if (fpCombo1->text().isEmpty() && !fpCombo1->isDroppedDown()) refillListWhenChanged();
    });
    connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(Cancel, &QPushButton::clicked, this, &frmClientSetup::Cancel_Click);
    connect(DeleteClientButt, &QPushButton::clicked, this, &frmClientSetup::DeleteClientButt_Click);
    connect(ctlST_1, &controls::OptionButton::clickEffect, this, &frmClientSetup::ctlST_1_Click);
    connect(ctlST_2, &controls::OptionButton::clickEffect, this, &frmClientSetup::ctlST_2_Click);
    connect(ctlSiteSetupEdit, &QPushButton::clicked, this, &frmClientSetup::ctlSiteSetupEdit_Click);
    connect(ctlMethodRate, &QPushButton::clicked, this, &frmClientSetup::ctlMethodRate_Click);
    connect(ctlDiffTrans, &controls::CheckBox::clickEffect, this, &frmClientSetup::ctlDiffTrans_Click);
    for (int i = 0; i < 5; ++i) {
        // While ctlDiffTrans is unchecked, each transmittal line follows its address line at every
        // change, whether typed or set by code. Code that fills both blocks must therefore set the
        // address lines first.
        connect(addr_[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
            if (ctlDiffTrans->value() == 0) trans_[i]->setText(text);
        });
    }
    ctlIBTNo->installEventFilter(this);
    // When the IBT number is refused, the focus goes back to the control noted in
    // gblLastActiveControl, which eventFilter sets to ctlIBTNo as that box gains the focus. If the
    // noted control is gone or is no widget, the cast gives null and the focus stays where it is.
    connect(ctlIBTNo, &controls::MaskEdit::invalidData, this, [] {
        if (auto* w = qobject_cast<QWidget*>(clientGlobals().gblLastActiveControl.data())) w->setFocus();
    });

    // Loading.
    centreOnScreen(this);
    ClientGlobals& cg = clientGlobals();
    // In Edit mode no client is picked yet, so save, delete and the rate button stay off until
    // fpCombo1_Pick has read one completely. In Setup mode there is nothing to pick: the name box
    // takes the list's place and saving is possible at once.
    if (!setupMode()) {
        EditLabel1->show();
        fpCombo1->show();
        DeleteClientButt->show();
        NewLabel1->hide();
        NewLabel2->hide();
        ctlClientName->hide();
        OK->setEnabled(false);
        DeleteClientButt->setEnabled(false);
        ctlMethodRate->setEnabled(false);
    } else {
        OK->setEnabled(true);
        EditLabel1->hide();
        fpCombo1->hide();
        DeleteClientButt->hide();
        NewLabel1->show();
        NewLabel2->show();
        ctlClientName->show();
        ctlMo->setValue(true);
        ctlDefaultPrep->setValue(true);
        ctlST_1->setValue(true);
        ctlChecking->setValue(true);
        gbl().gblMultiLocFlag = 0;
    }
    ctlSiteSetupEdit->setEnabled(false);
    ctlSiteSetupEdit->hide();
    cg.gblSuppressAddAnother = false;
    fillClientList();
}

frmClientSetup::~frmClientSetup() = default;

// The mode is read from the global at each call, not kept in the window, so gblClientSetupMode
// must not change while this window is open.
bool frmClientSetup::setupMode() const { return clientGlobals().gblClientSetupMode == QLatin1String("Setup"); }

bool frmClientSetup::eventFilter(QObject* watched, QEvent* event) {
    // Only noted here, not consumed: the event still goes on to the base class and the box gains
    // the focus as usual.
    if (watched == ctlIBTNo && event->type() == QEvent::FocusIn) clientGlobals().gblLastActiveControl = ctlIBTNo;
    return QDialog::eventFilter(watched, event);
}

void frmClientSetup::closeEvent(QCloseEvent* event) {
    // Every way out is Cancel's (the window manager's close box, Alt+F4): the site check may keep the
    // window open, and closing refills the main window. A close by the program itself is refused.
    event->ignore();
    if (event->spontaneous()) Cancel_Click();
}

// Esc arrives here, and goes through the site check like the Cancel button. Cancel_Click must end
// the dialog with done(), since calling reject() there would come back to this method.
void frmClientSetup::reject() { Cancel_Click(); }

void frmClientSetup::fillClientList() {
    fpCombo1->Clear();
    fpCombo1->setColumns(4);
    fpCombo1->setColumnHeaderShow(true);
    fpCombo1->setColumn(0, QStringLiteral("Client Name"), 30);
    fpCombo1->setColumn(1, QStringLiteral("IBT Number"), 12);
    fpCombo1->setColumn(2, QStringLiteral("Files by"), 8);
    fpCombo1->setColumn(3, QStringLiteral("Last Filed For"), 14);
    setPickListStyle(fpCombo1, 0, 0, 0);
    fpCombo1->setText(QString());
    // The version is taken before the rows are read. A change that another workstation makes
    // during the read then leaves the count different from listedVersion_, and the next pick
    // refills the list; taken afterwards, that change could go unnoticed.
    listedVersion_ = clientDataVersion();
    if (dao::Recordset* list = databases().rsClientList.get()) {
        try {
            fpCombo1->addRows(clientListRows(*list));
        } catch (const dao::DaoError& e) {
            MsgBox(QStringLiteral("The client list could not be read.\r\r") + e.description(), vbOKOnly + vbExclamation,
                   QStringLiteral("Data File Problem"));
        }
    }
    fpCombo1->setText(QString());
}

void frmClientSetup::refillListWhenChanged() {
    // A count that cannot be read now keeps the rows shown: a refill would fail as well.
    const long long now = clientDataVersion();
    if (now == -1 || now == listedVersion_) return;
    // fillClientList empties the text of the combo, so what the user has already typed is kept and
    // put back.
    const QString typed = fpCombo1->text();
    fillClientList();
    if (!typed.isEmpty()) fpCombo1->setText(typed);
}

// The failure is reported and goes no further: OK_Click calls this after the client row has been
// stored, and a problem with the sites does not turn that save into a failed one.
void frmClientSetup::openSitesOrSaySo() {
    try {
        OpenClientSites();
    } catch (const dao::DaoError& e) {
        MsgBox(QStringLiteral("The client's sites could not be read.\r\r") + e.description(), vbOKOnly + vbExclamation,
               QStringLiteral("ST-2 Client Setup"));
    }
}

// The two buttons exclude each other. A multi-site client gets the button for its sites, since
// each site has its own location and rate; a single-site client gets the button for the chooser.
void frmClientSetup::setSiteMode(bool multiSite) {
    ctlSiteSetupEdit->setEnabled(multiSite);
    ctlSiteSetupEdit->setVisible(multiSite);
    ctlMethodRate->setEnabled(!multiSite);
    ctlMethodRate->setVisible(!multiSite);
}

// FindClient makes the picked client the current row of rsClient, and everything after it reads
// that row. The flag, the site recordset and the chooser's location come first, then
// showPickedClient fills the window, and only then are OK and Delete switched on. A read error at
// any of these steps ends in pickFailed, which leaves the window with no client.
void frmClientSetup::fpCombo1_Pick() {
    ClientGlobals& cg = clientGlobals();
    Globals& g = gbl();
    cg.gblSuppressAddAnother = false;
    const QString name = fpCombo1->text();
    if (name.isEmpty()) return;
    dao::Recordset* rs = rsClient();
    bool found = false;
    try {
        found = rs && FindClient(*rs, name);
    } catch (const dao::DaoError& e) {
        pickFailed(e);
        return;
    }
    if (!found) {
        MsgBox(QStringLiteral("Client not found!"));
        return;
    }
    // Until the picked client is read whole, no client is the window's: its save and delete stay off.
    OK->setEnabled(false);
    DeleteClientButt->setEnabled(false);
    frmMethodRate* chooser = LoadMethodRate();
    try {
        const bool multi = NzValue(rs->value("MultiLoc"), 0).toInt() != 0;
        if (multi) {
            // The flag has to match the client before showPickedClient switches the ST-1 or ST-2
            // option, because ctlST_1_Click looks at it. With 0 that handler merely swaps the
            // buttons; with 1 left over from the client before, it would count sites and could ask
            // to delete them.
            g.gblMultiLocFlag = 1;
            g.gblClientName = textField(*rs, "ClientName");
            OpenClientSites();
            setSiteMode(true);
        } else {
            g.gblMultiLocFlag = 0;
            if (databases().dbST25) chooser->model.checkStoredLocationCode(*databases().dbST25, textField(*rs, "LocCode"));
            setSiteMode(false);
        }
        // While the record is being shown, setting the chooser's options must not rebuild the rate
        // code, or the stored code would give way to one made from the options. The flag is
        // dropped again after a finished pick and after a failed one; left on, it would also hold
        // back the rebuild for the user's own clicks.
        cg.gblSuppressRateCode = true;
        showPickedClient(*rs, *chooser, multi);
    } catch (const dao::DaoError& e) {
        // Fields left from the previous client would be saved into this one's row: nothing is kept.
        cg.gblSuppressRateCode = false;
        pickFailed(e);
        return;
    }
    OK->setEnabled(true);
    DeleteClientButt->setEnabled(true);
    ctlMethodRate->setEnabled(true);
    // The stored location and rate, as the chooser now shows them.
    takeRate(chooser->choice());
    // A multi-site client puts no record onto the chooser: its options rebuild the code again (for a
    // site added next, or the next client of this window).
    cg.gblSuppressRateCode = false;
}

// Brings the window back to where it stands before the first pick. The globals are cleared along
// with the fields, so a later SiteCheck sees a flag of 0 and does not question the user about the
// sites of a client that was never opened.
void frmClientSetup::pickFailed(const dao::DaoError& error) {
    ReportDataFileProblem(QStringLiteral("The client could not be read, so it is not open for changes."), error);
    // With the database held elsewhere the table cannot be moved off its row either: OK and Delete,
    // off below, are what keep that row from being written.
    if (dao::Recordset* rs = rsClient())
        ignoreFailure<dao::DaoError>("OK and Delete are off until the next pick", [rs] { SetNoCurrentClient(*rs); });
    fpCombo1->setText(QString());
    emptyForNoClient();
    setSiteMode(false);
    gbl().gblMultiLocFlag = 0;
    gbl().gblClientName.clear();
    OK->setEnabled(false);
    DeleteClientButt->setEnabled(false);
    ctlMethodRate->setEnabled(false);
}

// Copies the current row into the window. The order matters in two places: address lines go before
// transmittal lines, and for a single-site client the chooser's stored rate record goes last. A
// multi-site client leaves the chooser's rate fields alone, because its rates belong to its sites.
void frmClientSetup::showPickedClient(dao::Recordset& rsPicked, frmMethodRate& rateChooser, bool multi) {
    dao::Recordset* rs = &rsPicked;
    frmMethodRate* chooser = &rateChooser;
    Globals& g = gbl();
    const QByteArray key = dbClients() ? DataFolderKey(*dbClients()) : QByteArray();
    const ClientSetupValues v = ReadClientFields(*rs, key);
    const QVariant medFlag = rs->value("StClairMEDFlag");
    const QVariant rateCode = rs->value("GenRateX");
    ctlIBTNo->setText(v.IBTNo);
    const QString* addresses[] = {&v.Addr1, &v.Addr2, &v.Addr3, &v.Addr4, &v.Addr5};
    for (int i = 0; i < 5; ++i) addr_[i]->setText(*addresses[i]);
    ctlOtherSvc->setText(v.ServiceDed.trimmed());
    ctlOther1->setText(v.OtherDed1.trimmed());
    ctlOther2->setText(v.OtherDed2.trimmed());
    ctlClientPhone->setText(v.ClientPhone);
    const QString* transmittal[] = {&v.TransAddr1, &v.TransAddr2, &v.TransAddr3, &v.TransAddr4, &v.TransAddr5};
    // These come after the address lines because, with ctlDiffTrans unchecked, every change of an
    // address line is copied into the transmittal line beside it. Set earlier, the stored
    // transmittal address would be overwritten by the copy.
    for (int i = 0; i < 5; ++i) trans_[i]->setText(*transmittal[i]);
    if (!multi) chooser->model.setMed(NzValue(medFlag, 0).toInt() != 0);
    ctlClientName->setText(v.ClientName);
    chooser->model.ctlClientName = v.ClientName;
    chooser->showModel();
    ctl_eFileSignCode->setText(v.eFileSignCode);
    ctlTaxpayerSigner->setText(textField(*rs, "TaxPayerSigner"));
    ctlBankRoutingNum->setText(textField(*rs, "BankRoutingNum"));
    ctlBankAcctNum->setText(textField(*rs, "BankAcctNum"));
    ctlBankAcctName->setText(textField(*rs, "BankAcctName"));
    // Each of these groups ends in a default for an empty or unfamiliar stored value: annual
    // filing here, then no preparer information, payment by check and a savings account. Saving
    // the client afterwards writes that default into the row.
    if (v.MoQtrYrPayer == QLatin1String("Mo")) ctlMo->setValue(true);
    else if (v.MoQtrYrPayer == QLatin1String("Qtr")) ctlQtr->setValue(true);
    else ctlYr->setValue(true);
    if (v.PrepFlag == QLatin1String("UseDefault")) ctlDefaultPrep->setValue(true);
    else if (v.PrepFlag == QLatin1String("PrepDate")) ctlPrepDate->setValue(true);
    else if (v.PrepFlag == QLatin1String("PrepOnly")) ctlPrepOnly->setValue(true);
    else ctlPrepNothing->setValue(true);
    if (v.TypeOfPmt == QLatin1String("Debit")) ctlDebit->setValue(true);
    else if (v.TypeOfPmt == QLatin1String("EFT")) ctlEFT->setValue(true);
    else ctlCheck->setValue(true);
    if (v.FilingType == QLatin1String("Paper")) ctlPaperReturn->setValue(true);
    else if (v.FilingType == QLatin1String("eFile")) ctl_eFile->setValue(true);
    if (v.BankAcctType == QLatin1String("C")) ctlChecking->setValue(true);
    else ctlSavings->setValue(true);
    if (g.gblMultiLocFlag == 1) ctlST_2->setValue(true);
    else ctlST_1->setValue(true);

    if (!multi) {
        // The MED box was set above with its effect; the stored code and options come last.
        chooser->model.showStoredRecord(medFlag, rateCode);
    }
}

// Collects the row to be stored from three sources: the boxes of the window, the last choice taken
// from the chooser (rate_), and the globals for the multi-site flag and the rate code. The caller
// passes the name, because in Edit mode it comes from the row and not from the hidden name box.
ClientSetupValues frmClientSetup::valuesFromWindow(const QString& name) const {
    ClientSetupValues v;
    v.ClientName = name;
    v.IBTNo = ctlIBTNo->text();
    v.Addr1 = ctlAddr1->text(), v.Addr2 = ctlAddr2->text(), v.Addr3 = ctlAddr3->text(), v.Addr4 = ctlAddr4->text(),
    v.Addr5 = ctlAddr5->text();
    v.TransAddr1 = ctlTransAddr1->text(), v.TransAddr2 = ctlTransAddr2->text(), v.TransAddr3 = ctlTransAddr3->text(),
    v.TransAddr4 = ctlTransAddr4->text(), v.TransAddr5 = ctlTransAddr5->text();
    v.ClientPhone = ctlClientPhone->text();
    // The flag decides this, not the ST-1 and ST-2 options, so OK_Click brings the flag into line
    // with the options before it calls this method.
    v.MultiLoc = gbl().gblMultiLocFlag == 1 ? 1 : 0;
    v.LocCode = rate_.locCode;
    v.StClairMEDFlag = rate_.med ? 1 : 0;
    v.GenRateX = gbl().gblGenRateX;
    v.MoQtrYrPayer = ctlMo->isChecked() ? QStringLiteral("Mo") : ctlQtr->isChecked() ? QStringLiteral("Qtr") : QStringLiteral("Yr");
    if (ctlDefaultPrep->isChecked()) v.PrepFlag = QStringLiteral("UseDefault");
    else if (ctlPrepDate->isChecked()) v.PrepFlag = QStringLiteral("PrepDate");
    else if (ctlPrepOnly->isChecked()) v.PrepFlag = QStringLiteral("PrepOnly");
    else if (ctlPrepNothing->isChecked()) v.PrepFlag = QStringLiteral("PrepNothing");
    v.FilingType = ctl_eFile->isChecked() ? QStringLiteral("eFile") : QStringLiteral("Paper");
    v.eFileSignCode = ctl_eFileSignCode->text();
    v.TaxPayerSigner = ctlTaxpayerSigner->text();
    if (ctlDebit->isChecked()) v.TypeOfPmt = QStringLiteral("Debit");
    else if (ctlEFT->isChecked()) v.TypeOfPmt = QStringLiteral("EFT");
    else if (ctlCheck->isChecked()) v.TypeOfPmt = QStringLiteral("Check");
    v.BankRoutingNum = ctlBankRoutingNum->text();
    v.BankAcctNum = ctlBankAcctNum->text();
    v.BankAcctName = ctlBankAcctName->text();
    v.BankAcctType = ctlChecking->isChecked() ? QStringLiteral("C") : QStringLiteral("S");
    v.ServiceDed = ctlOtherSvc->text().trimmed();
    v.OtherDed1 = ctlOther1->text().trimmed();
    v.OtherDed2 = ctlOther2->text().trimmed();
    return v;
}

// Checks, stores and then decides how the window goes on. The result tells ctlST_1_Click and
// ctlST_2_Click whether the row was stored; on false they do not complete the change of return
// type. Each refusal comes before saveClientRow, so a false return from a check has written
// nothing, though the flag and the chosen rate may already have changed.
bool frmClientSetup::OK_Click() {
    ClientGlobals& cg = clientGlobals();
    Globals& g = gbl();
    dao::Database* db = dbClients();
    dao::Recordset* rs = rsClient();
    if (!db || !rs) {
        RequireClientDatabase();
        return false;
    }
    clients::SaveCheckInput in;
    in.setupMode = setupMode();
    in.name = ctlClientName->text();
    in.ibt = ctlIBTNo->text();
    in.phone = ctlClientPhone->text();
    in.eFile = ctl_eFile->isChecked();
    in.paperReturn = ctlPaperReturn->isChecked();
    in.debit = ctlDebit->isChecked();
    in.signCode = ctl_eFileSignCode->text();
    in.signer = ctlTaxpayerSigner->text();
    // An empty name is refused before the name is cleaned. The dereference below counts on
    // checkClientSave reporting a failure for an empty name in Setup mode; if that rule is ever
    // changed, this branch must change with it.
    if (in.setupMode && in.name.isEmpty()) {
        clients::showSaveCheckFailure(*clients::checkClientSave(in));
        ctlClientName->setFocus();
        return false;
    }
    QString name;
    if (in.setupMode) {
        name = ctlClientName->text();
        // The cleaned name goes through the box and is read back, so the name that is checked and
        // stored is exactly the one the user sees, including whatever the box's mask makes of it.
        CleanFileName(name);
        ctlClientName->setText(name);
        name = ctlClientName->text();
        in.name = name;
    } else {
        // An existing client is saved under the name in its own row. Without a current row there
        // is neither a name nor a row to change, so the save stops here.
        if (!rs->hasCurrent()) {
            MsgBox(QStringLiteral("Pick a client before you save."), vbOKOnly, QStringLiteral("No Client Picked"));
            return false;
        }
        name = rs->value("ClientName").toString();
    }
    if (const auto failure = clients::checkClientSave(in)) {
        clients::showSaveCheckFailure(*failure);
        // The failed check also says which control is to blame, and the user is taken straight
        // there.
        switch (failure->focus) {
        case clients::SaveFocus::Name: ctlClientName->setFocus(); break;
        case clients::SaveFocus::Phone: ctlClientPhone->setFocus(); break;
        case clients::SaveFocus::SignCode: ctl_eFileSignCode->setFocus(); break;
        case clients::SaveFocus::Signer: ctlTaxpayerSigner->setFocus(); break;
        case clients::SaveFocus::Debit: ctlDebit->setFocus(); break;
        case clients::SaveFocus::None: break;
        }
        return false;
    }

    if (ctlST_1->isChecked()) {
        g.gblMultiLocFlag = 0;
        // A total rate of 0 stands for no rate chosen, so the save itself opens the chooser.
        // askLocationForSingleSite and prepareNextClient rely on this: they empty the rate and
        // leave the asking to the next save. A multi-site client skips it.
        if (rate_.totalRate == 0) {
            frmMethodRate* chooser = LoadMethodRate();
            cg.gblMethodRateForClient = true;
            chooser->model.ctlClientName = ctlClientName->text();
            chooser->showModel();
            takeRate(chooser->choose());
        }
    } else if (ctlST_2->isChecked()) {
        g.gblMultiLocFlag = 1;
    }

    // Two checks are needed because locationCodeComplete accepts an empty code as well as a whole
    // one. "016-00" is stopped here as incomplete; "" passes here and is stopped by the next
    // check, which asks for a location. The choice from the chooser is tested too, since closing
    // it need not have brought a code.
    if (g.gblMultiLocFlag == 0 && !clients::locationCodeComplete(rate_.locCode)) {
        clients::showIncompleteLocationCode();
        return false;
    }
    if (g.gblMultiLocFlag == 0 && rate_.locCode.trimmed().isEmpty()) {
        // Without a location the return would be figured at a rate nobody chose.
        clients::showMissingLocationCode();
        ctlMethodRate->setFocus();
        return false;
    }
    // In Setup mode the new client's row exists once it was saved as a multi-site client: every later save
    // changes that row, the one that makes it a single-site client again too.
    const bool addRow = in.setupMode && !g.gblST2ClientSaved;
    const clients::SaveResult result = clients::saveClientRow(*db, *rs, valuesFromWindow(name), addRow);
    // Everything below runs only for a stored row, so gblST2ClientSaved cannot claim a client that
    // is not in the table.
    if (result.outcome != clients::SaveOutcome::Saved) return false;

    if (in.setupMode && g.gblMultiLocFlag == 0 && g.gblST2ClientSaved) {
        // The new client went back to ST-1: it is a new single-site client, saved, and the next may follow.
        g.gblST2ClientSaved = false;
        cg.gblSuppressAddAnother = false;
    }

    // The first save of a new multi-site client sets this flag, and from then on OK changes that
    // row instead of adding a second one. It also tells SiteCheck that the client was made in this
    // window and may be removed again.
    if (g.gblMultiLocFlag == 1 && in.setupMode && !g.gblST2ClientSaved) {
        g.gblST2ClientSaved = true;
        cg.gblSuppressAddAnother = true;
    }
    // The name is read back from the row just stored, since the site recordset and the later site
    // counts go by gblClientName.
    if (g.gblMultiLocFlag == 1) {
        g.gblClientName = rs->value("ClientName").toString();
        openSitesOrSaySo();
    }
    // A new ST-1 client leaves gblST2ClientSaved false and gets the question. A new ST-2 client
    // has just set it to true and does not, because its sites are still to be entered. When that
    // client goes back to ST-1, the block above has cleared both flags, and the question comes
    // after all.
    if (in.setupMode && !g.gblST2ClientSaved && !cg.gblSuppressAddAnother) {
        if (MsgBox(QStringLiteral("New client was saved. Add another?"), vbYesNo + vbQuestion,
                   QStringLiteral("Successful Save")) == vbYes) {
            prepareNextClient();
        } else {
            Cancel_Click();
            // The window may already be closed here, so nothing below is to touch its focus. The
            // result is still true, because the client was stored.
            return true;
        }
    }
    if (in.setupMode && !g.gblST2ClientSaved) ctlClientName->setFocus();
    // The suppression covers one save only; the next save of a new client may ask again.
    cg.gblSuppressAddAnother = false;
    return true;
}

// Puts the window back to an empty new client after a save, with the same defaults the constructor
// sets for Setup mode. The chooser is emptied along with the boxes, because its location and rate
// would otherwise be stored with the next client.
void frmClientSetup::prepareNextClient() {
    ctlClientName->clear();
    ctlClientName->setEnabled(true);  // disabled while a new multi-site client was in the window
    ctlIBTNo->clear();
    frmMethodRate* chooser = LoadMethodRate();
    // The next client starts from nothing: no location, rate, option or MED flag of the one just saved.
    chooser->model.startNewRecord(clients::Method::None);
    for (auto* a : addr_) a->clear();
    for (auto* t : trans_) t->clear();
    ctlClientPhone->clear();
    ctlMo->setValue(true);
    ctlDefaultPrep->setValue(true);
    ctlOtherSvc->clear();
    ctlOther1->clear();
    ctlOther2->clear();
    // The multi-site flag is 0 whenever OK_Click gets here, so the click effect of this option
    // does no more than swap the two buttons.
    ctlST_1->setValue(true);
    chooser->model.ctlClientName.clear();
    chooser->showModel();
    // An empty choice carries a total rate of 0, which makes the next OK open the chooser for the
    // new client.
    takeRate({});
    ctlPaperReturn->setValue(true);
    ctl_eFileSignCode->clear();
    ctlTaxpayerSigner->clear();
    ctlCheck->setValue(true);
    ctlBankRoutingNum->clear();
    ctlBankAcctNum->clear();
    ctlBankAcctName->clear();
    ctlChecking->setValue(true);
    ctlClientName->setFocus();
}

// Empties the boxes when no client is open: after a failed pick, after a delete and after a new
// multi-site client was given up. It touches neither the buttons nor the globals; the callers set
// those, as each case needs different ones.
void frmClientSetup::emptyForNoClient() {
    ctlIBTNo->clear();
    for (auto* a : addr_) a->clear();
    ctlOtherSvc->clear();
    ctlOther1->clear();
    ctlOther2->clear();
    ctlClientPhone->clear();
    for (auto* t : trans_) t->clear();
    ctlClientName->clear();
    ctl_eFileSignCode->clear();
    ctlTaxpayerSigner->clear();
    ctlBankRoutingNum->clear();
    ctlBankAcctNum->clear();
    ctlBankAcctName->clear();
    ctlMo->setValue(true);
    ctlDefaultPrep->setValue(true);
    ctlPaperReturn->setValue(true);
    ctlCheck->setValue(true);
    ctlChecking->setValue(true);
    // Unchecking copies the address lines into the transmittal lines and disables them. The
    // address lines are empty by now, so the transmittal lines stay empty too.
    ctlDiffTrans->setValue(0);
}

// Returns true when the user may leave the client and false when they choose to go on with its
// sites. Single-site clients pass at once, and so do multi-site clients with two or more sites.
// With fewer, the user is asked: for 1 site, Yes gives false, while No gives true and removes the
// client only if it was added in this window.
bool frmClientSetup::SiteCheck() {
    Globals& g = gbl();
    if (g.gblMultiLocFlag != 1 || !dbClients()) return true;
    long long sites = 0;
    try {
        if (dao::Recordset* sitesRs = rsClientSites()) sitesRs->requery();
        sites = clients::countClientSites(*dbClients(), g.gblClientName);
    } catch (const dao::DaoError&) {
        // Sites that cannot be counted must not hold the user in the window, so a read error lets
        // them leave.
        return true;
    }
    if (sites >= 2) return true;
    // Only a client added in this window can be removed here; an existing client is never deleted by
    // declining to go on with its sites.
    const bool newClient = setupMode() && g.gblST2ClientSaved;
    const QString text = QStringLiteral("You need to have at least two sales sites") + kCR +
                         QStringLiteral("set up for an ST-2 type client.") + kCR + kCR +
                         QStringLiteral("Click Yes to Continue setting up sites.") + kCR +
                         (newClient ? QStringLiteral("Click No to cancel/delete this ST-2 Client.")
                                    : QStringLiteral("Click No to leave this ST-2 Client as it is."));
    if (MsgBox(text, vbYesNo + vbQuestion, QStringLiteral("Continue with ST-2 Setup?")) == vbYes) return false;
    if (!newClient) return true;
    // deleteCurrentClient removes the current row, so the recordset is first moved to the client
    // by name. If the delete is refused, the flags stay as they are, because the client is still
    // in the table.
    if (dao::Recordset* rs = rsClient(); rs && FindClient(*rs, g.gblClientName)) {
        if (!clients::deleteCurrentClient(*dbClients(), *rs)) return true;
    }
    g.gblST2ClientSaved = false;
    emptyForNoClient();
    setSiteMode(false);
    // ctlST_2_Click had locked the name when the client was stored as multi-site. With that client
    // gone, the box is open for a new name.
    ctlClientName->setEnabled(true);
    g.gblMultiLocFlag = 0;
    return true;
}

void frmClientSetup::Cancel_Click() {
    if (!SiteCheck()) return;
    closeClientSetup();
    // done() closes the dialog without passing through reject(), which would call this method
    // again.
    done(QDialog::Rejected);
}

// Undoes what opening client setup did: the chooser and the scratch workbook are dropped and the
// shared flags cleared, then the main window gets a fresh client list, no current client and an
// empty return.
void frmClientSetup::closeClientSetup() {
    Globals& g = gbl();
    UnloadMethodRate();
    clients::UnloadProgVarScratchWorkbook();
    // Left on, this flag would make the first save of the next Setup session change a row instead
    // of adding one.
    g.gblST2ClientSaved = false;
    clientGlobals().gblSuppressRateCode = false;
    MainView* view = mainView();
    if (view) FillClientPickList(view->pickList());
    g.gblReturnJustLoaded = false;
    clientGlobals().gblSuppressAddAnother = false;
    if (view) view->pickList().setText(QString());
    if (dao::Recordset* rs = rsClient()) SetNoCurrentClient(*rs);
    // The open return's unsaved changes were settled before client setup opened.
    book::Workbook& main = returns_.main().book();
    const Status s = loadTemplate(main);
    if (!s) MsgBox(s.message(), vbOKOnly + vbExclamation, QStringLiteral("Return Template"));
    // Must follow the loading of the template, so that the fresh return does not count as one with
    // unsaved changes.
    markReturnUnchanged(main);
    if (view) {
        view->focusWorkbook();
        view->fitToScreen();
    }
}

void frmClientSetup::DeleteClientButt_Click() {
    if (setupMode()) return;
    dao::Database* db = dbClients();
    dao::Recordset* rs = rsClient();
    if (!db || !rs || !rs->hasCurrent()) return;
    try {
        if (rs->recordCount() == 1) {
            MsgBox(QStringLiteral("Can't delete the only Client there is. Who you 'gonna do returns for?"), vbOKOnly,
                   QStringLiteral("Trying to Delete Only Client"));
            return;
        }
        if (gbl().gblMultiLocFlag != 0) {
            const long long mine = clients::countClientSites(*db, rs->value("ClientName").toString());
            const long long all = databases().rsST2Sites ? databases().rsST2Sites->recordCount() : 0;
            // The client owns every site there is when its own count equals the table's: 3 of 3 is
            // refused, 3 of 5 goes on to the question.
            if (mine == all) {
                MsgBox(QStringLiteral("This would delete the only ST-2 site(s), can't do it."), vbOKOnly,
                       QStringLiteral("Trying to Delete Only ST-2 Site(s)"));
                ctlST_2->setValue(true);
                return;
            }
        }
    } catch (const dao::DaoError& e) {
        // Without the counts the delete could take the last sites: nothing is deleted.
        ReportDataFileProblem(QStringLiteral("The client's sites could not be counted."), e);
        return;
    }
    // The question names the client it deletes: the one the last pick found.
    if (MsgBox(QStringLiteral("Are you sure you want to delete this client?") + kCR +
                   QStringLiteral("(and if ST-2 type client, also delete all related sales sites?)") + kCR + kCR +
                   rs->value("ClientName").toString(),
               vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Delete Client?")) != vbYes) {
        return;
    }
    if (!clients::deleteCurrentClient(*db, *rs)) return;
    // The deleted client must no longer be offered or saved: the list is read again, the boxes are
    // emptied and OK and Delete wait for the next pick.
    fpCombo1->setText(QString());
    fillClientList();
    emptyForNoClient();
    OK->setEnabled(false);
    DeleteClientButt->setEnabled(false);
}

// Turns a multi-site client into a single-site one. With the flag at 0, or without a database,
// there is nothing to convert and only the buttons change. Otherwise the site counts decide: with
// 0 sites the client is saved at once, with all the sites of the table the change is refused, and
// with 3 of 8 the user is asked first, since the 3 would be deleted.
void frmClientSetup::ctlST_1_Click() {
    Globals& g = gbl();
    dao::Database* db = dbClients();
    if (g.gblMultiLocFlag != 0 && db) {
        long long mine = 0, all = 0;
        try {
            if (dao::Recordset* sites = rsClientSites()) sites->requery();
            mine = clients::countClientSites(*db, g.gblClientName);
            all = databases().rsST2Sites ? databases().rsST2Sites->recordCount() : 0;
        } catch (const dao::DaoError& e) {
            // Without the counts the client stays as it is.
            ReportDataFileProblem(QStringLiteral("The client's sites could not be counted."), e);
            // The signals are blocked so that putting the option back does not run ctlST_2_Click,
            // which would start a save. The same holds for the other two blockers in this method.
            const QSignalBlocker block(ctlST_2);
            ctlST_2->setChecked(true);
            return;
        }
        if (mine == 0) {
            // No site would be lost, so no question is needed. Emptying the rate makes OK_Click
            // open the chooser for the client's own location, and OK_Click also sets the flag to
            // 0, as ctlST_1 is the option now on.
            setSiteMode(false);
            askLocationForSingleSite();
            if (!OK_Click()) {
                // Not stored: the client stays a multi-site client.
                const QSignalBlocker block(ctlST_2);
                ctlST_2->setChecked(true);
                // OK_Click has set the flag to 0 even though nothing was stored, so flag and
                // buttons are both put back to multi-site.
                g.gblMultiLocFlag = 1;
                setSiteMode(true);
            }
            return;
        }
        if (mine == all) {
            MsgBox(QStringLiteral("This would delete the only ST-2 site(s), can't do it."), vbOKOnly,
                   QStringLiteral("Trying to Delete Only ST-2 Site(s)"));
            ctlST_2->setValue(true);
            return;
        }
        // No is the default button, so pressing Enter by habit does not give up the sites.
        if (MsgBox(QStringLiteral("Switching to standard ST-1 will delete all ST-2 Sites") + kCR +
                       QStringLiteral("that were set up for an ST-2 type return.") + kCR +
                       QStringLiteral("Are you sure you want to make this change?"),
                   vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Changing Return Type")) != vbYes) {
            ctlST_2->setValue(true);
            return;
        }
        // Copied before the save, so the delete at the end goes by the client the question was
        // about, whatever the save does to the globals.
        const QString name = g.gblClientName;
        g.gblMultiLocFlag = 0;
        askLocationForSingleSite();
        // The sites go only once the client has been stored as a single-site client.
        if (!OK_Click()) {
            const QSignalBlocker block(ctlST_2);
            // Unlike the case without sites, the buttons need no restoring here:
            // setSiteMode(false) comes only at the very end and has not run yet.
            ctlST_2->setChecked(true);
            g.gblMultiLocFlag = 1;
            return;
        }
        clients::deleteClientSites(*db, name);
    }
    setSiteMode(false);
}

void frmClientSetup::askLocationForSingleSite() {
    // The chooser still holds the location of the single-site client shown before (or none): the
    // client's own location is asked for by the save, which opens the chooser while no rate is set.
    frmMethodRate* chooser = LoadMethodRate();
    chooser->model.startNewRecord(clients::Method::None);
    chooser->model.ctlClientName = ctlClientName->text();
    chooser->showModel();
    // The window's own copy of the choice has to be emptied as well as the chooser, because
    // OK_Click looks at rate_ to see whether a location must be asked for.
    takeRate({});
}

// The client is stored before its sites can be entered: the sites button appears only after a
// successful save, which also sets gblClientName and opens the site recordset.
void frmClientSetup::ctlST_2_Click() {
    gbl().gblMultiLocFlag = 1;
    if (!OK_Click()) return;
    // Site rows carry the client's name, and later saves change the row stored under it, so the
    // name of a new client is fixed from here on.
    if (setupMode()) ctlClientName->setEnabled(false);
    setSiteMode(true);
}

void frmClientSetup::ctlSiteSetupEdit_Click() {
    // In Setup mode, the next save after the sites window should not ask whether to add another
    // client.
    clientGlobals().gblSuppressAddAnother = true;
    windowHost().showModal(QStringLiteral("frmSiteNewOrEdit"), this);
}

void frmClientSetup::ctlMethodRate_Click() {
    clientGlobals().gblMethodRateForClient = true;
    frmMethodRate* chooser = LoadMethodRate();
    // In Edit mode the pick has already given the chooser the client's name; in Setup mode it is
    // whatever the name box holds at this moment.
    if (setupMode()) {
        chooser->model.ctlClientName = ctlClientName->text();
        chooser->showModel();
    }
    takeRate(chooser->choose());
}

// Checking the box empties the five transmittal lines and opens them for a separate address.
// Unchecking it locks them and copies the address lines over whatever was typed, after which they
// follow the address again.
void frmClientSetup::ctlDiffTrans_Click() {
    const bool checked = ctlDiffTrans->value() == 1;
    for (int i = 0; i < 5; ++i) {
        trans_[i]->setEnabled(checked);
        trans_[i]->setText(checked ? QString() : addr_[i]->text());
    }
}

}  // namespace vesk
