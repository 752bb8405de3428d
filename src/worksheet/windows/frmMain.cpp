// The main window.
#include "worksheet/windows/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>

#include "core/Globals.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/WindowHost.h"
#include "platform/widgets/WidgetServices.h"
#include "worksheet/AmountEntry.h"
#include "worksheet/ArchiveCommands.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/Commands.h"
#include "worksheet/SavedReturns.h"
#include "worksheet/ScreenFit.h"
#include "worksheet/WorksheetHooks.h"

namespace vesk {

namespace {
// Builds the main window and joins its buttons, menus, client pick list and sheet to the
// procedures that do the work, which receive the window as a MainView together with the open
// returns. Most commands first complete a client name still standing in the pick list, and go on
// only if that client's return was loaded. The same load runs when the list loses the focus. Flags
// for a running pick, a closing window and held commands keep that load from starting at the wrong
// moment. Sizes and positions are given in twips and converted to pixels when applied.
constexpr int kRowHeight = 330;
constexpr int kPictureWidth = 360;
constexpr int kCaptionWidth = 648;
}  // namespace

// The order of the steps matters: the widgets come first, then the menus, then the connections
// that need both, and last Form_Load, which fills the list and shows the template.
frmMain::frmMain(OpenReturns& returns, QWidget* owner) : QMainWindow(owner), returns_(returns), pickList_(nullptr) {
    setObjectName(QStringLiteral("frmMain"));
    // An accepted close deletes the window, so it has to be created with new; the destructor then
    // withdraws it as the main view.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("VESK TAX - IL    by RORUREZ Software Solutions -         Main Screen"));
    auto* central = new QWidget(this);
    setCentralWidget(central);

    // The first row: picture buttons with a tooltip, five with short captions.
    struct Row1 { const char* name; const char* caption; const char* tip; };
    static const Row1 row1[] = {
        {"buttNew", "N", "Do Return (start a new return)"}, {"buttOpen", "O", "Open previous return"},
        {"buttSave", "S", "Save return"}, {"buttPrintPreview", "Pv", "Print Preview"},
        {"buttPrint", "P", "Print return"}, {"buttTransmittal", "Tr", "Print Transmittal Letter to Client"},
        {"buttOnTimeOrLate", "OL", "On-time or Late return"}, {"buttDates", "D", "Change Liability Period"},
        {"buttFood", "Fd", "Food/Drug"}, {"buttGas", "G", "Gas Station"}, {"buttScripts", "Rx", "Prescriptions"},
        {"buttServicePerson", "SP", "SOT (Servicepersons)"}, {"buttHR", "HR", "'Other' Home Rule"},
        {"ButtBusDist", "BD", "Business District tax"}, {"buttPrepaid", "PP", "Prepaid Tax"},
        {"buttST14", "ST14", "ST-14 (Chic. Soft Drink tax)"}, {"buttST4", "ST-4", "ST-4 (MPEA tax)"},
        {"buttST8", "ST-8", "ST-8 (Tire tax)"}, {"buttE911", "E 911", "Prepaid wireless telecomm service surcharge"},
        {"buttClientSetup", "CS", "Setup/Edit Client"}, {"buttSettings", "Se", "Vesk Tax Settings (Prep Info, defaults)"},
        {"buttYTD", "YTD", "YTD Summary"}, {"buttPrintArchivedRet", "Ar", "Print archived (old) return"},
    };
    // These five get the wider button. With eighteen buttons of 360 and five of 648 the row is
    // 9720 twips long, just inside the window's 9735.
    static const QSet<QString> captioned{"buttST14", "buttST4", "buttST8", "buttE911", "buttYTD"};
    int left = 0;
    QList<QPushButton*> first;
    for (const Row1& b : row1) {
        const int width = captioned.contains(QLatin1String(b.name)) ? kCaptionWidth : kPictureWidth;
        first << addButton(b.name, b.caption, b.tip, left, 0, width);
        left += width;
    }
    int i = 0;
    // Pairs each member with the button made from the same position in row1. A button added to one
    // list must be added at the same place in the other, or the members after it point to the
    // wrong buttons.
    for (QPushButton** p : {&buttNew, &buttOpen, &buttSave, &buttPrintPreview, &buttPrint, &buttTransmittal,
                            &buttOnTimeOrLate, &buttDates, &buttFood, &buttGas, &buttScripts, &buttServicePerson,
                            &buttHR, &ButtBusDist, &buttPrepaid, &buttST14, &buttST4, &buttST8, &buttE911,
                            &buttClientSetup, &buttSettings, &buttYTD, &buttPrintArchivedRet})
        *p = first[i++];
    buttNew->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    buttOpen->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    buttSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // The icon takes the place of the letter; the tooltip still names the command.
    for (QPushButton* b : {buttNew, buttOpen, buttSave}) b->setText(QString());

    // The second row: the electronic filing tasks, and the amended return at the right end.
    butt_eFileThisNow = addButton("butt_eFileThisNow", "eFile Now", "eFile ST-1 now.", 0, 360, 1188);
    buttGetAcks = addButton("buttGetAcks", "Get Ack's", "Retrieve acknowledgments from IDOR.", 1188, 360, 1188);
    buttVoucherPrint = addButton("buttVoucherPrint", "Print Voucher", "Reprint Voucher for check payment.", 2376, 360, 1188);
    buttViewPending = addButton("buttViewPending", "View Pending",
                                "List eFiles pending acknowledgments and rejected eFiles.", 3564, 360, 1188);
    buttReprintCFM = addButton("buttReprintCFM", "Reprint Confirm", "Reprint a Confirmation for an eFiled return.",
                               4752, 360, 1188);
    buttST1X = addButton("buttST1X", "ST-1-X", "", 8535, 360, 960);

    auto label = [central](const char* name, const char* text, int l, int t, int w, int h) {
        auto* lb = new QLabel(QString::fromLatin1(text), central);
        lb->setObjectName(QString::fromLatin1(name));
        lb->setGeometry(twipsToPixels(l), twipsToPixels(t), twipsToPixels(w), twipsToPixels(h));
        return lb;
    };
    Label3 = label("Label3", "<- Electronic Filing Tasks", 6000, 480, 2295, 225);
    Label23 = label("Label23", "To Do Return -->", 1080, 960, 1695, 225);
    Label2 = label("Label2", "<- Click for Client List", 5640, 960, 2295, 225);

    fpCombo1 = new controls::PickCombo(central);
    fpCombo1->setObjectName(QStringLiteral("fpCombo1"));
    fpCombo1->setGeometry(twipsToPixels(2880), twipsToPixels(900), twipsToPixels(2655), twipsToPixels(315));
    // The adapter was built around a null control, as the list did not exist yet. It must hold the
    // real one before Form_Load fills it.
    pickList_ = PickComboClients(fpCombo1);

    F1Book1 = new book::BookView(central);
    F1Book1->setObjectName(QStringLiteral("F1Book1"));
    F1Book1->attach(&returns_.main().book(), false);
    // The cells the user types into are the return's amounts.
    F1Book1->setEntryTaker([this](int row, int col, const QString& entry) {
        return takeAmountEntry(*F1Book1->workbook(), row, col, entry, true);
    });
    F1Book1->setGeometry(twipsToPixels(120), twipsToPixels(1320), twipsToPixels(9495), twipsToPixels(5895));
    // Delivers the sheet's focus-out events to eventFilter, which runs the lost-focus step.
    F1Book1->installEventFilter(this);
    // A pick from the list sends a Tab, and this order makes the sheet the place where that Tab
    // lands.
    QWidget::setTabOrder(fpCombo1, F1Book1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);
    dateLabel_ = new QLabel(StatusBar1);
    timeLabel_ = new QLabel(StatusBar1);
    StatusBar1->addPermanentWidget(dateLabel_);
    StatusBar1->addPermanentWidget(timeLabel_);
    // Fills the labels at once; the timer's first tick comes only a second later.
    updateStatusBar();
    auto* clockTimer = new QTimer(this);
    connect(clockTimer, &QTimer::timeout, this, &frmMain::updateStatusBar);
    // The labels show whole minutes, but a tick each second lets a new minute appear promptly.
    clockTimer->start(1000);

    buildMenus();
    connectCommands();
    // The menus must be built by now, since the height of their bar is added to that of the
    // window.
    resize(twipsToPixels(9735), twipsToPixels(7635) + menuBar()->sizeHint().height() + twipsToPixels(330));
    centreOnScreen(this);
    setMainView(this);
    Form_Load();
}

frmMain::~frmMain() {
    // Clears the main view only while it is still this window, so that another one registered
    // since is left in place.
    if (mainView() == this) setMainView(nullptr);
}

// Takes left, top and width in twips; the height is the same for both rows. Focus by Tab only
// means that a click leaves the focus in the pick list, which is why commands have to finish a
// typed pick themselves. The central widget must be set before the first call.
QPushButton* frmMain::addButton(const char* name, const char* caption, const char* tip, int left, int top, int width) {
    auto* b = new QPushButton(QString::fromLatin1(caption), centralWidget());
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromLatin1(tip));
    b->setFocusPolicy(Qt::TabFocus);
    b->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(kRowHeight));
    return b;
}

// Files the action under its object name, the key by which connectCommands finds it and from which
// holdCommands gathers the items to hold. An empty key sequence leaves the item without a
// shortcut.
QAction* frmMain::addItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& keys) {
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    if (!keys.isEmpty()) a->setShortcut(keys);
    menuItems_.insert(a->objectName(), a);
    return a;
}

// Creates the items without any behaviour. connectCommands finds them again by these names, so a
// name changed here must be changed there too, and the compiler will not notice a mismatch.
void frmMain::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    addItem(file, "mnuFileNew", "&New", QKeySequence(QStringLiteral("Ctrl+N")));
    addItem(file, "mnuFileOpen", "&Open...");
    file->addSeparator();
    addItem(file, "mnuFileSave", "&Save", QKeySequence(QStringLiteral("Ctrl+S")));
    file->addSeparator();
    // Ctrl+V opens the preview here and is not a paste. Two enabled items sharing one shortcut
    // would make it ambiguous in Qt, and neither would run.
    addItem(file, "mnuFilePrintPreview", "Print Pre&view...", QKeySequence(QStringLiteral("Ctrl+V")));
    addItem(file, "mnuFilePrintReturn", "&Print Return", QKeySequence(QStringLiteral("Ctrl+P")));
    addItem(file, "mnuFileTransPrint", "Print &Transmittal...", QKeySequence(QStringLiteral("Ctrl+T")));
    file->addSeparator();
    addItem(file, "mnuFileImport", "&Import DOS Clients...");
    file->addSeparator();
    addItem(file, "mnuFileClientEdit", "Setup/&Edit Clients...");
    file->addSeparator();
    addItem(file, "mnuFileSettings", "Settings/De&faults...");
    file->addSeparator();
    addItem(file, "mnuFileExit", "E&xit");

    QMenu* efile = menuBar()->addMenu(QStringLiteral("&eFile"));
    efile->setObjectName(QStringLiteral("mnueFile"));
    addItem(efile, "mnuEFileNow", "&EFile Now...");
    addItem(efile, "mnuGetAcks", "&Get Ack's...");
    addItem(efile, "mnuPrintVoucher", "&Print Voucher");
    addItem(efile, "mnuViewPending", "&View Pending...");
    addItem(efile, "mnuReprintConfirm", "&Reprint Confirm...");

    QMenu* dates = menuBar()->addMenu(QStringLiteral("&Dates"));
    dates->setObjectName(QStringLiteral("mnuDates"));
    // Ctrl+O belongs to this item, which is why Open in the File menu has no shortcut.
    addItem(dates, "mnuDatesOnTime", "&On Time or Late...", QKeySequence(QStringLiteral("Ctrl+O")));
    addItem(dates, "mnuDatesLiabilityPeriod", "&Liability Period...", QKeySequence(QStringLiteral("Ctrl+L")));

    QMenu* specials = menuBar()->addMenu(QStringLiteral("&Specials"));
    specials->setObjectName(QStringLiteral("mnuSpecials"));
    addItem(specials, "mnuSpecialsFood", "&Food and Drug...");
    addItem(specials, "mnuSpecialsGas", "&Gas Station...");
    addItem(specials, "mnuSpecialsScripts", "Presc&riptions...");
    addItem(specials, "mnuSpecialsServicePerson", "&Serviceperson...");
    addItem(specials, "mnuSpecialsHR", "&Home Rule (Other)...");
    addItem(specials, "mnuBusDist", "Business District...");
    addItem(specials, "mnuE911", "&E911 Surcharge...");
    addItem(specials, "mnuSpecialsPrepaid", "&Prepaid Tax...");
    addItem(specials, "mnuST1X", "ST-1-X...");
    specials->addSeparator();
    addItem(specials, "mnuSpecialsST14CSD", "ST-14 &CSD...");
    addItem(specials, "mnuSpecialsST4MPEA", "ST-4 &MPEA...");
    addItem(specials, "mnuSpecialsST8TireTax", "ST-8 &Tire Tax...");

    QMenu* history = menuBar()->addMenu(QStringLiteral("Histor&y"));
    history->setObjectName(QStringLiteral("mnuHistory"));
    addItem(history, "mnuHistoryYTD", "&YTD Summary...");
    addItem(history, "mnuHistoryArchived", "Print &Archived Return...");

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    addItem(help, "mnuHelpGetHelp", "&Help...");
    addItem(help, "mnuHelpAbout", "&About Vesk Tax...");
}

// Gives each button and menu item its action. Items with a matching button press it, while the
// others are connected directly, so a command shared by both is written once.
void frmMain::connectCommands() {
    // Every command first finishes a pick the user typed (see finishTypedPick); a pick that did not end
    // with its client's return ends the command.
    auto on = [this](QPushButton* b, auto&& f) {
        // The command is copied into the connection, and having the window as context ends the
        // connection with it. The references to the window held by the commands therefore cannot
        // outlast it.
        connect(b, &QPushButton::clicked, this, [this, f] {
            if (finishTypedPick()) f();
        });
    };
    MainView& v = *this;
    OpenReturns& r = returns_;
    OpenReturn& main = returns_.main();
    on(buttNew, [&v, &main] { newCommand(v, main, false); });
    on(buttOpen, [&v, &main] { OpenSavedReturn(v, main); });
    on(buttSave, [&v, &main] {
        // Without a client that passes the check nothing is saved, and the closing step is left
        // out as well.
        if (!clientCheck(v)) return;
        saveCommand(main);
        standardEnding(v);
    });
    on(buttPrintPreview, [&v, &main] { PrintPreviewReturn(v, main); });
    on(buttPrint, [&v, &r] { printCommand(v, r); });
    on(buttTransmittal, [&v, &r] { transmittalCommand(v, r); });
    on(buttDates, [&v] { datesCommand(v); });
    on(buttST8, [&v, &main] { st8Command(v, main); });
    const std::pair<QPushButton*, const char*> windows[] = {
        {buttOnTimeOrLate, "frmOnTime"}, {buttFood, "frmFood"}, {buttGas, "frmGas"}, {buttScripts, "frmPrescripts"},
        {buttServicePerson, "frmServicePerson"}, {buttHR, "frmHR"}, {ButtBusDist, "frmBusDist"},
        {buttPrepaid, "frmPrepaid"}, {buttST14, "frmST14"}, {buttST4, "frmST4"}, {buttE911, "frmE911"},
    };
    for (const auto& [button, name] : windows) {
        // The lambda needs its own copy of the name, as the click comes long after this loop has
        // ended.
        const QString window = QString::fromLatin1(name);
        on(button, [&v, window] { windowCommand(v, window); });
    }
    // The chooser's roads into client setup and the DOS import settle the open return's changes themselves,
    // once, when they replace it; its Cancel leaves the return as it is.
    on(buttClientSetup, [&v] { clientSetupCommand(v); });
    on(buttSettings, [&v] { windowCommand(v, QStringLiteral("frmSettings"), false); });
    on(buttYTD, [&v, &main] { ytdCommand(v, main); });
    on(buttPrintArchivedRet, [&v, &main] { PrintArchivedReturn(v, main); });
    on(butt_eFileThisNow, [&v, &r] {
        // An installed hook takes over the whole command. Without one the client check still comes
        // first, and only if it passes does the user read that filing is not available.
        if (worksheetHooks().eFileThisNow)
            worksheetHooks().eFileThisNow(r);
        else if (clientCheck(v))
            notYetAvailable(QStringLiteral("Electronic filing"));
    });
    // The cycle holds the window itself, whichever road led into it.
    on(buttGetAcks, [&v, &r] { GetAcknowledgments(v, r); });
    on(buttVoucherPrint, [&v, &r] { PrintVoucherIfCheck(v, r); });
    on(buttViewPending, [&v, &main] { ViewPendingEFiles(v, main); });
    on(buttReprintCFM, [&v, &main] { ReprintConfirmation(v, main); });
    on(buttST1X, [&v] { windowCommand(v, QStringLiteral("frmST1X"), false); });

    // Menu items that share a button's command press that button.
    const std::pair<const char*, QPushButton*> pressers[] = {
        {"mnuFilePrintPreview", buttPrintPreview}, {"mnuFilePrintReturn", buttPrint},
        {"mnuFileTransPrint", buttTransmittal}, {"mnuDatesOnTime", buttOnTimeOrLate},
        {"mnuDatesLiabilityPeriod", buttDates}, {"mnuSpecialsFood", buttFood}, {"mnuSpecialsGas", buttGas},
        {"mnuSpecialsScripts", buttScripts}, {"mnuSpecialsServicePerson", buttServicePerson},
        {"mnuSpecialsHR", buttHR}, {"mnuBusDist", ButtBusDist}, {"mnuSpecialsPrepaid", buttPrepaid},
        {"mnuSpecialsST14CSD", buttST14}, {"mnuSpecialsST4MPEA", buttST4}, {"mnuSpecialsST8TireTax", buttST8},
        {"mnuE911", buttE911}, {"mnuFileClientEdit", buttClientSetup}, {"mnuFileSettings", buttSettings},
        {"mnuHistoryYTD", buttYTD}, {"mnuHistoryArchived", buttPrintArchivedRet}, {"mnuEFileNow", butt_eFileThisNow},
        {"mnuGetAcks", buttGetAcks}, {"mnuPrintVoucher", buttVoucherPrint}, {"mnuViewPending", buttViewPending},
        {"mnuReprintConfirm", buttReprintCFM}, {"mnuST1X", buttST1X},
    };
    // Going through click() runs the typed-pick step once, inside the button's own handler. It
    // also does nothing while the button is disabled, so the item cannot get round a disabled
    // button.
    for (const auto& [item, button] : pressers)
        connect(menuItem(QString::fromLatin1(item)), &QAction::triggered, button, &QPushButton::click);

    // The counterpart of the button helper, for items whose command has no button or differs from
    // it: New, for instance, passes true here and false from its button.
    auto item = [this](const char* name, auto&& f) {
        connect(menuItem(QString::fromLatin1(name)), &QAction::triggered, this, [this, f] {
            if (finishTypedPick()) f();
        });
    };
    item("mnuFileNew", [&v, &main] { newCommand(v, main, true); });
    item("mnuFileOpen", [&v, &main] { OpenSavedReturn(v, main); });
    item("mnuFileSave", [&main] { saveCommand(main); });
    item("mnuFileImport", [&v, &r] {
        runOrNotYet(worksheetHooks().convertDosClients, r, QStringLiteral("Importing DOS clients"));
        clientSetupEnding(v);  // the import ends in client setup
    });
    // Exit acts on no client: a typed name is not loaded for it.
    connect(menuItem(QStringLiteral("mnuFileExit")), &QAction::triggered, this, [this] { mnuFileExit_Click(); });
    item("mnuHelpGetHelp", [this] {
        windowHost().showModal(QStringLiteral("frmHelp1"), this);
        // Help hands the focus back to the sheet after the modal window has closed; About leaves
        // it where it falls.
        focusWorkbook();
    });
    item("mnuHelpAbout", [this] { windowHost().showModal(QStringLiteral("frmAbout"), this); });

    // Choosing a row loads nothing by itself. The Tab moves the focus on to the sheet, and the
    // list's loss of focus then loads the client, so choosing and typing take the same road.
    connect(fpCombo1, &controls::PickCombo::picked, this, [] { SendKeystroke(Keystroke::Tab, true); });
    // The signal drops the returned result; only finishTypedPick makes use of it.
    connect(fpCombo1, &controls::PickCombo::lostFocus, this, &frmMain::fpCombo1_LostFocus);
    // Clients added or changed on another workstation are in the list when a pick begins.
    connect(fpCombo1, &controls::PickCombo::gotFocus, this, [this] { RefillClientPickListWhenChanged(pickList_); });
    connect(fpCombo1, &controls::PickCombo::beforeDropDown, this, [this] { RefillClientPickListWhenChanged(pickList_); });
    // The list may have kept the focus since the last pick: the first key typed into it begins one too.
    connect(fpCombo1, &controls::PickCombo::keyPress, this, [this](std::int16_t&) {
        // With text in the box or the list open, a pick is already under way and the rows are left
        // alone.
        if (fpCombo1->text().isEmpty() && !fpCombo1->isDroppedDown()) RefillClientPickListWhenChanged(pickList_);
    });
    // Only the arrival of the focus has a signal connected here; its loss comes through
    // eventFilter.
    connect(F1Book1, &book::BookView::focusReceived, this, &frmMain::F1Book1_GotFocus);
}

void frmMain::Form_Load() {
    FillClientPickList(pickList_);
    // Until a client is picked or a return opened, the window shows the return template.
    const Status s = showTemplate(*this, returns_.main());
    // A failed template is reported, but the window stays open and its commands remain connected.
    if (!s) MsgBox(s.message(), vbOKOnly + vbExclamation, QStringLiteral("Return Template"));
}

void frmMain::focusWorkbook() {
    // The focus-in step runs now: the focus may come only with the window's activation, which the
    // sheet takes for no focus of its own (book::BookView::focusReceived).
    F1Book1_GotFocus();
    // Skipped when the sheet has the focus already, since the step above has done what was needed.
    if (!F1Book1->hasFocus()) F1Book1->setFocus(Qt::OtherFocusReason);
}

void frmMain::focusPickList() { fpCombo1->lineEdit()->setFocus(Qt::OtherFocusReason); }

void frmMain::dropDownPickList() {
    // Right after a message box the window manager has not yet given the window back its activation:
    // a key sent now would reach no widget, and a list dropped now would close as it comes.
    if (isActiveWindow()) {
        fpCombo1->setDroppedDown(true);
        return;
    }
    // Set before activation is requested, so that changeEvent finds it even if the activation
    // arrives at once.
    dropDownOnActivation_ = true;
    activateWindow();
}

// Holding closes the list, notes the focus and then disables the commands. Releasing goes the
// other way round: the widgets are enabled before the focus is given back, because a disabled
// widget cannot take it.
void frmMain::holdCommands(bool held) {
    if (held) {
        // A drop-down still waiting for activation is cancelled, or it would be carried out after
        // the commands are released.
        dropDownOnActivation_ = false;
        fpCombo1->setDroppedDown(false);
        // Must be read before the hold, as disabling the focused widget moves the focus away from
        // it.
        focusBeforeHold_ = focusWidget();
        // The pick list losing the focus as it is disabled is no pick (fpCombo1_LostFocus).
        held_.hold(*this, menuItems_.values());
    } else {
        held_.release();
        // The focus is restored only if the window is active. The remembered widget is forgotten
        // either way, so a later release cannot return to an old one.
        if (focusBeforeHold_ && isActiveWindow()) focusBeforeHold_->setFocus(Qt::OtherFocusReason);
        focusBeforeHold_ = nullptr;
    }
}

void frmMain::setShownArea(const book::RangeRef& a) { F1Book1->setShownArea(a.top, a.left, a.bottom, a.right); }

void frmMain::F1Book1_GotFocus() { workbookGotFocus(*this, returns_.main()); }
void frmMain::F1Book1_LostFocus() { workbookLostFocus(*this, returns_.main()); }

bool frmMain::fpCombo1_LostFocus() {
    // True here means that nothing stands in the way of the caller. During a running pick, a close
    // or a hold, a focus change is not the user's choice of a client and must load nothing.
    if (picking_ || closing_ || held_.held()) return true;
    // Covers the whole load: if the focus leaves the list again while ClientPicked is working, the
    // nested call returns at the test above.
    picking_ = true;
    const bool loaded = ClientPicked(*this, returns_);
    picking_ = false;
    return loaded;
}

bool frmMain::finishTypedPick() {
    // The task buttons take no focus on a click and a menu gives it back, so the pick list keeps it
    // and would load the typed client only after the command had acted on the return shown before.
    if (fpCombo1->text().isEmpty()) return true;
    return fpCombo1_LostFocus();
}

void frmMain::FitMainWindowToScreen() {
    // Minimized is tested first because Qt can report a window as minimized and maximized at the
    // same time.
    const WindowState state = isMinimized() ? WindowState::Minimized
                              : isMaximized() ? WindowState::Maximized
                                              : WindowState::Normal;
    const auto placement = bookPlacementFor(state, screenHeightTwips());
    // No placement for this state means that the sheet keeps its present geometry and scale.
    if (!placement) return;
    // The top stays at 1320 twips, below the button rows and the pick list; left, width and height
    // come from the placement. The height is scaled here directly, and the conversion to int cuts
    // off any fraction of a pixel.
    F1Book1->setGeometry(twipsToPixels(placement->left), twipsToPixels(1320), twipsToPixels(placement->width),
                         int(placement->height * twipsScale() / kTwipsPerPixel));
    F1Book1->setViewScale(placement->viewScale);
}

void frmMain::mnuFileExit_Click() {
    if (!queryExit(returns_.main())) return;
    // Set before close(), so that closeEvent does not ask a second time and the pick list losing
    // its focus loads no client.
    closing_ = true;
    close();
}

// Three roads lead here. Exit has set closing_ and passes straight through. A close from the
// window system is refused while commands are held, without any question, and otherwise depends on
// queryExit. A close() made by the program is not spontaneous and passes unasked.
void frmMain::closeEvent(QCloseEvent* event) {
    // The user closing the window is asked about unsaved changes like Exit; a close by the program
    // (a restart) has asked already.
    if (!closing_ && event->spontaneous() && (held_.held() || !queryExit(returns_.main()))) {
        event->ignore();  // while its commands are held, a task under way still needs the window
        return;
    }
    // Set for the other roads too, before the remaining windows are unloaded, so that focus
    // changes on the way start no pick.
    closing_ = true;
    // The other open windows go with the main one. Its own name is left out because it is already
    // closing.
    for (const QString& name : windowHost().openWindows())
        if (name != objectName()) windowHost().unload(name);
    event->accept();
}

void frmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) FitMainWindowToScreen();
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && dropDownOnActivation_) {
        // Cleared first, so one request opens the list at most once. If the list is disabled by
        // then, the request lapses.
        dropDownOnActivation_ = false;
        if (fpCombo1->isEnabled()) fpCombo1->setDroppedDown(true);
    }
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FitMainWindowToScreen();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    // Runs before the sheet handles the event itself. The event is then passed to the base class
    // and not swallowed, so the sheet still sees its loss of focus.
    if (watched == F1Book1 && event->type() == QEvent::FocusOut) F1Book1_LostFocus();
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::updateStatusBar() {
    // Read once for both labels, so that date and time belong to the same moment even at midnight.
    const QDateTime t = now();
    dateLabel_->setText(t.date().toString(QStringLiteral("M/d/yyyy")));
    timeLabel_->setText(t.time().toString(QStringLiteral("h:mm AP")));
}

}  // namespace vesk
