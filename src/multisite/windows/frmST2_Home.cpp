// The ST-2 home window.
#include "multisite/windows/frmST2_Home.h"

#include <QShowEvent>
#include <QStyle>

#include "clients/ClientSites.h"
#include "controls/ControlTable.h"
#include "core/Globals.h"
#include "dao/DaoError.h"
#include "efile/EFileST2Command.h"
#include "multisite/Consolidate.h"
#include "multisite/SiteSave.h"
#include "multisite/windows/ST2WindowFrame.h"
#include "multisite/windows/frmST2_Calc_Site.h"
#include "platform/MsgBox.h"
#include "platform/WindowHost.h"
#include "platform/widgets/HeldControls.h"
#include "platform/widgets/WidgetServices.h"
#include "printing/TransmittalLetter.h"
#include "worksheet/Commands.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/WorksheetHooks.h"

namespace vesk {
namespace {

using K = controls::ControlKind;

// Each row gives a control's name, kind, left, top, width, height and caption. The constructor
// fetches the widgets by these names, so a renamed row needs the same change there. On the top row
// each button starts where the one before ends: Command6 at 480 is 600 wide, so Command21 starts
// at 1080. The lowest control ends at 900 + 420 = 1320, just short of the 1380 given to
// frame_.sheet.
const controls::ControlSpec kST2HomeControls[] = {
    {"Command17", K::Button, 0, 0, 480, 360, "Pv"},
    {"Command6", K::Button, 480, 0, 600, 360, "P"},
    {"Command21", K::Button, 1080, 0, 480, 360, "Tr"},
    {"Command22", K::Button, 1560, 0, 2700, 360, "Done with Return"},
    {"Command20", K::Button, 4260, 0, 480, 360, "PP"},
    {"buttPST2", K::Button, 4740, 0, 1100, 360, "PST-2"},
    {"Command19", K::Button, 5840, 0, 480, 360, "OL"},
    {"Command18", K::Button, 6320, 0, 480, 360, "D"},
    {"Label2", K::Label, 6960, 0, 4980, 480,
     "If you need to change liability period, do it BEFORE you Calc ST-2 Sites."},
    {"buttEFileThisNow", K::Button, 0, 480, 1800, 360, "eFile Now"},
    {"buttVoucherPrint", K::Button, 1800, 480, 2100, 360, "Print Voucher"},
    {"Label3", K::Label, 4020, 540, 3600, 255, "<- Electronic Filing Tasks"},
    {"Label23", K::Label, 4020, 960, 3600, 255, "Calc (or recalc) Site(s) -->"},
    {"Command7", K::Button, 7680, 900, 2900, 420, "Calc ST-2 Sites"},
};

const QString kCaption = QStringLiteral("VESK TAX - IL   Consolidated ST-1 for:   ");

// The home window as its e-file command sees it. While the e-files are sent the window stays on
// screen (its modal run would end if it were hidden) with its controls and menus out of reach.
class HomeEFileView : public efile::ST2HomeView {
public:
    explicit HomeEFileView(frmST2_Home& w) : w_(w) {}
    QObject* window() override { return &w_; }
    void setSending(bool sending) override {
        if (sending)
            held_.hold(w_);
        else
            held_.release();
    }
    void focusWorkbook() override { focusSheetAtD9(w_.F1Book1); }

private:
    frmST2_Home& w_;
    HeldControls held_;
};

}  // namespace

// CustomizeWindowHint with only the title and minimize hints leaves the title bar without a close
// button, so the way out is Command22_Click. The body first builds the controls, then the sheet,
// then the menus, and connects the signals last.
frmST2_Home::frmST2_Home(OpenReturns& returns, dao::Database& db, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint),
      frame_(this), returns_(returns), db_(db) {
    setObjectName(QStringLiteral("frmST2_Home"));
    setWindowTitle(QStringLiteral(
        "VESK TAX - IL    by RORUREZ Software Solutions -   Consolidated ST-1 (for ST-2 Type Client) "));
    const controls::ControlSet set = controls::buildControls(this, kST2HomeControls);
    Command17 = set.get<QPushButton>("Command17");
    Command6 = set.get<QPushButton>("Command6");
    Command21 = set.get<QPushButton>("Command21");
    Command22 = set.get<QPushButton>("Command22");
    Command20 = set.get<QPushButton>("Command20");
    buttPST2 = set.get<QPushButton>("buttPST2");
    Command19 = set.get<QPushButton>("Command19");
    Command18 = set.get<QPushButton>("Command18");
    buttEFileThisNow = set.get<QPushButton>("buttEFileThisNow");
    buttVoucherPrint = set.get<QPushButton>("buttVoucherPrint");
    Command7 = set.get<QPushButton>("Command7");
    Label2 = set.get<QLabel>("Label2");
    Label3 = set.get<QLabel>("Label3");
    Label23 = set.get<QLabel>("Label23");
    Label2->setWordWrap(true);
    const std::pair<QPushButton*, const char*> tips[] = {
        {Command17, "Print Preview"}, {Command6, "Print return"}, {Command21, "Print Transmittal Letter to Client"},
        {Command22, "Done with this ST-2 Multi-Site Return "}, {Command20, "Prepaid Tax"}, {buttPST2, "Enter PST-2 info."},
        {Command19, "On-time or Late return"}, {Command18, "Change Liability Period"},
        {buttVoucherPrint, "Print Voucher for check payment."}, {Command7, "Calculate or Recalculate ST-2 Sites"},
    };
    for (const auto& [button, tip] : tips) button->setToolTip(QString::fromLatin1(tip));
    Command6->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    for (QPushButton* b : {Command22, Command7}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }

    // The view is opened on the book held by returns_, the same one that RefreshConsolidatedReturn
    // sums the sites into, so the sums need no copying to the window.
    F1Book1 = frame_.sheet(returns_.st2Home().book(), 1380);

    // The buttons must exist by now, because every command entry of the menus is handed the
    // pointer of its button.
    buildMenus();
    StatusBar1 = frame_.finish(12000, 7335);

    connect(Command7, &QPushButton::clicked, this, &frmST2_Home::Command7_Click);
    connect(Command17, &QPushButton::clicked, this, &frmST2_Home::Command17_Click);
    connect(Command6, &QPushButton::clicked, this, &frmST2_Home::Command6_Click);
    connect(Command21, &QPushButton::clicked, this, &frmST2_Home::Command21_Click);
    connect(Command18, &QPushButton::clicked, this, &frmST2_Home::Command18_Click);
    connect(Command19, &QPushButton::clicked, this, [this] { taskWindow(QStringLiteral("frmOnTime")); });
    connect(Command20, &QPushButton::clicked, this, [this] { taskWindow(QStringLiteral("frmPrepaid")); });
    connect(buttPST2, &QPushButton::clicked, this, &frmST2_Home::buttPST2_Click);
    connect(buttVoucherPrint, &QPushButton::clicked, this, &frmST2_Home::buttVoucherPrint_Click);
    connect(buttEFileThisNow, &QPushButton::clicked, this, &frmST2_Home::buttEFileThisNow_Click);
    connect(Command22, &QPushButton::clicked, this, &frmST2_Home::Command22_Click);
    connect(F1Book1, &book::BookView::focusReceived, this, &frmST2_Home::F1Book1_GotFocus);

    // Load: the worksheet area of the return, its columns A to H in sight.
    showWorksheetArea(F1Book1);
    // The client was picked: its figures are typed next, as after a pick in the main window.
    focusSheetAtD9(F1Book1);
    centreOnScreen(this);
}

// A menu entry gets the button of its command instead of a handler of its own, so a command is
// written once, in the button's click handler. A new command therefore needs its button first.
void frmST2_Home::buildMenus() {
    ST2WindowFrame& f = frame_;
    QMenu* file = f.menu("mnuFile", "&File");
    f.press(file, "mnuFileCalcSites", "&Calc ST-2 Sites...", Command7);
    f.press(file, "mnuFilePrintPreview", "Print Pre&view...", Command17);
    f.press(file, "mnuFilePrintReturn", "&Print Return", Command6);
    f.press(file, "mnuFileTransPrint", "Print &Transmittal...", Command21);
    f.press(file, "mnuFileDoneWithST2", "&Done with ST-2", Command22);
    QMenu* efile = f.menu("mnueFile", "&eFile");
    f.press(efile, "mnueFileNow", "&eFile Now...", buttEFileThisNow);
    f.press(efile, "mnuPrintVoucher", "&Print Voucher", buttVoucherPrint);
    QMenu* dates = f.menu("mnuDates", "&Dates");
    f.press(dates, "mnuDatesOnTime", "&On Time or Late...", Command19);
    f.press(dates, "mnuDatesLiabilityPeriod", "&Liability Period...", Command18);
    QMenu* specials = f.menu("mnuSpecials", "&Specials");
    f.press(specials, "mnuSpecialsPrepaid", "&Prepaid Tax...", Command20);
    f.press(specials, "mnuPST2", "P&ST-2...", buttPST2);
    f.helpMenu([this] { focusWorkbook(); });
}

// Qt sends a show event each time the window is shown, not only the first time. shownOnce_ limits
// this refresh to the first; later ones come from afterDialog. It is set before the refresh
// because a message box in there runs its own event loop, in which another show event may arrive.
void frmST2_Home::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    RefreshConsolidatedReturn();
}

// The command has to block until its dialog is closed, since the refresh follows as soon as it
// returns. Nothing is summed once Command22_Click has set done_, as the window is then on its way
// out.
void frmST2_Home::afterDialog(const std::function<void()>& command) {
    command();
    if (!done_) RefreshConsolidatedReturn();
}

// Reopens the client's sites, sums them into the home book, then sets the caption and Command7
// from what was found. A failure is reported in a message box and does not stop the caption and
// the button from being updated.
void frmST2_Home::RefreshConsolidatedReturn() {
    // The message boxes below keep handling events, so a second call could arrive while this one
    // is waiting. It is dropped, not queued.
    if (refreshing_) return;
    refreshing_ = true;
    // Counted before any database work, so a refresh that fails counts as well.
    ++refreshes_;
    Globals& g = gbl();
    try {
        // Has to come first: the no-sites flag and rsClientSites() are read after it and must
        // describe the client as it is now. A DaoError thrown here or while summing ends in the
        // same handler below.
        OpenClientSites(&db_);
        if (!g.gblST2NoSites) {
            if (const Status s = multisite::ConsolidateSitesToST1(returns_.st2Home().book(), db_, rsClientSites()); !s)
                MsgBox(QStringLiteral("The sites could not be summed; the return shows the figures of the last "
                                      "summing.\r\r") + s.message(),
                       vbOKOnly + vbExclamation, QStringLiteral("ST-2 Sites"));
        }
    } catch (const dao::DaoError& e) {
        MsgBox(QStringLiteral("The client's sites could not be read.\r\r") + e.description(), vbOKOnly + vbExclamation,
               QStringLiteral("ST-2 Sites"));
    }
    setWindowTitle(kCaption + g.gblClientName);
    // Sites that could not be read are none: the site window would open on no client's sites.
    if (!rsClientSites()) {
        Command7->setEnabled(false);
    } else if (g.gblST2NoSites) {
        // The flag is cleared once it has been acted on. From here on the disabled Command7 is
        // what tells the window that there are no sites.
        g.gblMultiLocFlag = 0;
        g.gblST2NoSites = false;
        Command7->setEnabled(false);
    } else {
        Command7->setEnabled(true);
    }
    // No path between setting and clearing this flag returns early. A return added there must
    // clear it too, or every later refresh would be dropped at the top.
    refreshing_ = false;
}

// Relies on the state Command7 was given by the last refresh instead of asking the database again,
// so Command7 must not be disabled for any other reason.
bool frmST2_Home::haveSites() {
    if (Command7->isEnabled()) return true;
    MsgBox(QStringLiteral("ST-2 Client has no sites. Set up at least 2 sites."), vbOKOnly,
           QStringLiteral("ST-2 Client Setup"));
    return false;
}

void frmST2_Home::focusWorkbook() { focusSheetAtD9(F1Book1); }

void frmST2_Home::F1Book1_GotFocus() {
    // Whenever the sheet receives the focus, the active cell goes back to the total receipts cell,
    // wherever it was before.
    returns_.st2Home().book().setActiveCell(TotReceipts.row, TotReceipts.col);
}

// The handler is public and can be called without a click, so it checks the button's state itself.
// The offer to clear the amounts comes before the site window is built, so that window opens on
// the amounts as the user left them. The sums are made again when it closes.
void frmST2_Home::Command7_Click() {
    if (!Command7->isEnabled()) return;
    afterDialog([this] {
        multisite::offerToClearSiteAmounts(db_, rsClientSites());
        frmST2_Calc_Site site(returns_, db_, this);
        site.exec();
    });
}

void frmST2_Home::Command17_Click() {
    if (!haveSites()) return;
    // With PDF as the print method the preview is refused before any dialog opens, so there is no
    // refresh on this path, only the focus going back to the sheet.
    if (gbl().gblPrintMethod == QLatin1String("PDF")) {
        MsgBox(QStringLiteral("Use Print Button or File | Print for Preview and Printing"), vbOKOnly,
               QStringLiteral("PDF selected for Preview/Print"));
        focusWorkbook();
        return;
    }
    afterDialog([this] {
        // The preview runs with rows 1 to 600 and columns 1 to 100 in the shown area. The normal
        // area is put back as soon as the preview closes, before afterDialog refreshes.
        F1Book1->setShownArea(1, 1, 600, 100);
        showTaskWindow(QStringLiteral("frmPrintPreview"), this);
        F1Book1->setShownArea(kShownArea.top, kShownArea.left, kShownArea.bottom, kShownArea.right);
    });
    gbl().gblReturnJustLoaded = false;
    focusWorkbook();
}

void frmST2_Home::Command6_Click() {
    if (!haveSites()) return;
    afterDialog([this] {
        // Recalculated first so that the printed figures follow from the cells as they stand. The
        // e-file flag is turned off before the print hook runs, so the hook finds it off.
        returns_.st2Home().book().recalc();
        gbl().gblEFileNow = false;
        runOrNotYet(worksheetHooks().printReturn, returns_, QStringLiteral("Printing returns"));
    });
    gbl().gblReturnJustLoaded = false;
    focusWorkbook();
}

void frmST2_Home::Command21_Click() {
    if (!haveSites()) return;
    afterDialog([this] { printing::PrintST2Transmittal(returns_.st2Home()); });
    gbl().gblReturnJustLoaded = false;
    focusWorkbook();
}

// Unlike the print commands this one does not ask for sites, so the period can be changed for a
// client that has none yet. gblReturnForm is set before frmDates opens, so that it already names
// this window by then.
void frmST2_Home::Command18_Click() {
    afterDialog([this] {
        gbl().gblReturnForm = this;
        showTaskWindow(QStringLiteral("frmDates"), this);
    });
    gbl().gblReturnJustLoaded = false;
    focusWorkbook();
}

void frmST2_Home::taskWindow(const QString& name) {
    // The name is captured by value, so the command does not depend on the caller's string.
    afterDialog([this, name] { showTaskWindow(name, this); });
    gbl().gblReturnJustLoaded = false;
    focusWorkbook();
}

void frmST2_Home::buttPST2_Click() {
    MsgBox(QStringLiteral("Enter the PST-2 info as the last step before printing or eFiling\r"
                          "this return.  If you leave this return and come back, you will\r"
                          "have to enter the PST-2 info again before printing or eFiling.\r\r"
                          "If filing a paper return, you only need to enter the PST-2 gallons."));
    afterDialog([this] { showTaskWindow(QStringLiteral("frmPST2"), this); });
    focusWorkbook();
}

void frmST2_Home::buttVoucherPrint_Click() {
    // The sites are checked first, so voucherPaymentAllowed() is not asked for a client without
    // any. The focus returns to the sheet whether or not a voucher was printed.
    if (haveSites() && voucherPaymentAllowed())
        afterDialog([this] {
            runOrNotYet(worksheetHooks().printPaymentVoucher, returns_, QStringLiteral("Printing the payment voucher"));
        });
    focusWorkbook();
}

void frmST2_Home::buttEFileThisNow_Click() {
    if (!haveSites()) return;
    // The view lives on this stack frame and is captured by reference. That holds because
    // afterDialog runs the command before it returns; a command put off until later would use a
    // dead view.
    HomeEFileView view(*this);
    afterDialog([this, &view] { efile::EFileST2Return(returns_, view); });
}

void frmST2_Home::Command22_Click() {
    // Set before the window closes, so that a command still finishing in afterDialog does not sum
    // the sites again.
    done_ = true;
    gbl().gblMultiLocFlag = 0;
    accept();
}

// QDialog also calls this when the window is asked to close, for example from the keyboard, and
// ignores the request if the dialog is still visible afterwards. Command22_Click leaves through
// accept() and is not held back by it.
void frmST2_Home::reject() {
    // No close box: "Done with Return" is the way out; Escape does nothing.
}

}  // namespace vesk
