// The location code and rate chooser window.
#include "clients/windows/frmMethodRate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

#include "clients/ClientGlobals.h"
#include "clients/windows/ClientWindows.h"
#include "core/Databases.h"
#include "core/Links.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/MsgBox.h"
#include "platform/WindowHost.h"
#include "platform/widgets/CloseBox.h"
#include "platform/widgets/WidgetServices.h"

namespace vesk {

namespace {

using K = controls::ControlKind;
using clients::Method;
using clients::Region;

// Runs a modal window whose entries live in a model object: user actions write to the model, and
// the model's change callback repaints the controls through showModel(), with showing_ keeping the
// two from feeding each other. A location comes in through a pick, a name typed into the list or a
// code typed into the masked box, and picks and names are looked up in the recordsets that the
// constructor opens. OK_Click() checks the typed entries in order before it hides the window as
// accepted, and choose() then hands the model's choice to the caller.
const controls::ControlSpec kMethodRateControls[] = {
    {"Label2", K::Label, 120, 60, 8700, 480,
     "Click the down arrow on the combo box below to pick from list of all IL Municipalities and Counties. Vesk Tax "
     "will then fill in the Location Code,  Basic Rate and Total General Merchandise Rate."},
    {"fpCombo1", K::PickCombo, 120, 600, 8700, 315},
    {"lblLocCode", K::Label, 120, 1020, 1500, 255, "Location Code:"},
    {"ctlLocCode", K::Mask, 1680, 1000, 1500, 300, "###-####-#"},
    {"lblTownName", K::Label, 3300, 1020, 900, 255, "Location:"},
    {"ctlTownName", K::Text, 4260, 1000, 4560, 300},
    {"lblCounty", K::Label, 120, 1380, 1500, 255, "County:"},
    {"ctlCounty", K::Text, 1680, 1360, 2400, 300},
    {"lblFoodRate", K::Label, 4260, 1380, 1100, 255, "Food Rate:"},
    {"ctlFoodRate", K::Text, 5400, 1360, 900, 300},
    {"ctlGenRateIDORFile", K::Text, 1680, 1720, 900, 300},
    {"lblGenRateIDOR", K::Label, 2640, 1740, 3600, 255, "<- Gen. Merch. Rate per IDOR file"},
    {"lblClientName", K::Label, 120, 2100, 2200, 255, "Client (or Site) Name:"},
    {"ctlClientName", K::Text, 2400, 2080, 4000, 300},
    {"fraMethod", K::Frame, 120, 2460, 8700, 900, "Method for calculating ST-1"},
    {"ctlRT", K::Option, 120, 260, 8400, 255, "Receipts and force deductions per Tax Collected ", "fraMethod"},
    {"ctlRD", K::Option, 120, 560, 8400, 255, "Receipts and known Deductions", "fraMethod"},
    {"fraBasic", K::Frame, 120, 3420, 8700, 1860, "Basic Rates (not including Home Rule)"},
    {"ctlCook", K::Option, 120, 260, 8400, 255, "9.00% - Cook County (including Chicago)", "fraBasic"},
    {"ctlCookWater", K::Option, 120, 560, 8400, 255,
     "9.00% - Cook County in DuPage Water District (Cook Co. part of Bensenville, Roselle, Oak Brook, Hinsdale)", "fraBasic"},
    {"ctlRTA", K::Option, 120, 860, 8400, 255,
     "7.00% - RTA/MED counties (Lake, Kane, McHenry and Will, part of DuPage, Madison and St. Clair counties)", "fraBasic"},
    {"ctlWaterDist", K::Option, 120, 1160, 8400, 255,
     "7.00% - DuPage County Water District (Note: some municipalities in DuPage county are not in the Water Dist.)",
     "fraBasic"},
    {"ctlOther", K::Option, 120, 1460, 8400, 255, "6.25% - All other IL counties", "fraBasic"},
    {"ctlStClairMED", K::Check, 120, 5360, 3000, 255, "St. Clair Co. MED township"},
    {"ctlMEDHelp", K::Button, 3300, 5320, 1200, 340, "MED Help"},
    {"Label7", K::Label, 4700, 5360, 4100, 255, "Link to IDOR Sales Tax Rate Finder"},
    {"Label3", K::Label, 4700, 5640, 1200, 255},
    {"lblTotal", K::Label, 120, 5760, 4000, 255, "Total General Merchandise Rate Set To ->"},
    {"ctlTotalRate", K::Currency, 4200, 5740, 1000, 300, " 0.00"},
    {"lblTotal2", K::Label, 5300, 5760, 2000, 255, "(including Home Rule)"},
    {"lblRateBelow", K::Label, 120, 6100, 3000, 255, "(Rate below per IDOR File)"},
    {"Label1", K::Label, 120, 6400, 7200, 900,
     "Note: Verify that the Total General Merchandise Rate and Location Code match the client's preprinted ST-1. (You "
     "may need to change the Basic Rate to get the correct Total Gen. Merch. Rate.)                             Rate "
     "does not include any Business Dist. add-on (use Business District tax in Specials.)"},
    {"OK", K::Button, 7500, 6600, 1300, 450, "OK"},
    // Said when the state's file has no rate for the picked location (empty otherwise).
    {"lblRateNote", K::Label, 120, 7400, 8700, 720},
};

}  // namespace

frmMethodRate::frmMethodRate(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmMethodRate"));
    setWindowTitle(QStringLiteral("Method, Rate, Location Code"));
    // OK is the only way out: no close box, and the window manager offers no close.
    showWithoutCloseBox(this);
    // The controls are built from the table first, because each pointer below is fetched by its
    // name there. A name changed in the table must be changed in its lookup too.
    set_ = controls::buildControls(this, kMethodRateControls);
    // The size is in twips and must enclose the whole table: the lowest entry, lblRateNote, ends
    // at 7400 + 720 = 8120 of 8220, and the widest rows end at 120 + 8700 = 8820 of 9000.
    controls::setClientSizeTwips(this, 9000, 8220);
    fpCombo1 = set_.get<controls::PickCombo>("fpCombo1");
    ctlLocCode = set_.get<controls::MaskEdit>("ctlLocCode");
    ctlTownName = set_.get<controls::TextEdit>("ctlTownName");
    ctlCounty = set_.get<controls::TextEdit>("ctlCounty");
    ctlFoodRate = set_.get<controls::TextEdit>("ctlFoodRate");
    ctlGenRateIDORFile = set_.get<controls::TextEdit>("ctlGenRateIDORFile");
    ctlClientName = set_.get<controls::TextEdit>("ctlClientName");
    ctlTotalRate = set_.get<controls::CurrencyEdit>("ctlTotalRate");
    ctlRT = set_.get<controls::OptionButton>("ctlRT");
    ctlRD = set_.get<controls::OptionButton>("ctlRD");
    ctlCook = set_.get<controls::OptionButton>("ctlCook");
    ctlCookWater = set_.get<controls::OptionButton>("ctlCookWater");
    ctlRTA = set_.get<controls::OptionButton>("ctlRTA");
    ctlWaterDist = set_.get<controls::OptionButton>("ctlWaterDist");
    ctlOther = set_.get<controls::OptionButton>("ctlOther");
    ctlStClairMED = set_.get<controls::CheckBox>("ctlStClairMED");
    ctlMEDHelp = set_.get<QPushButton>("ctlMEDHelp");
    OK = set_.get<QPushButton>("OK");
    Label7 = set_.get<QLabel>("Label7");
    Label3 = set_.get<QLabel>("Label3");
    lblRateNote = set_.get<QLabel>("lblRateNote");
    for (auto* label : {set_.get<QLabel>("Label2"), set_.get<QLabel>("Label1"), lblRateNote}) label->setWordWrap(true);
    lblRateNote->setStyleSheet(QStringLiteral("color: #c00000;"));
    lblRateNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ctlTotalRate->setDecimalPlaces(2);

    ctlLocCode->setEnterMovesNext(true);
    fpCombo1->setEnterMovesNext(true);
    for (auto* option : {ctlRT, ctlRD, ctlCook, ctlCookWater, ctlRTA, ctlWaterDist, ctlOther}) option->setEnterMovesNext(true);
    ctlStClairMED->setEnterMovesNext(true);

    QFont link = Label7->font();
    link.setUnderline(true);
    Label7->setFont(link);
    Label7->setStyleSheet(QStringLiteral("color: #0000ff;"));
    Label7->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the link's click is caught in eventFilter() as a mouse
    // release. The filter on ctlLocCode below serves to notice when the code box loses the focus.
    Label7->installEventFilter(this);
    ctlLocCode->installEventFilter(this);

    // A change reported by the model repaints the whole window, so the handlers below only tell
    // the model what was clicked and leave the controls to showModel().
    model.onChanged = [this] { showModel(); };
    const struct {
        controls::OptionButton* button;
        Region region;
    } regions[] = {{ctlCook, Region::Cook}, {ctlCookWater, Region::CookWater}, {ctlRTA, Region::RTA},
                   {ctlWaterDist, Region::WaterDist}, {ctlOther, Region::Other}};
    for (const auto& r : regions) {
        // The handler keeps its own copy of the region, since the array it comes from is gone once
        // the constructor returns.
        const Region region = r.region;
        connect(r.button, &controls::OptionButton::clickEffect, this, [this, region] { model.setRegion(region, true); });
    }
    connect(ctlRD, &controls::OptionButton::clickEffect, this, [this] { model.setMethod(Method::D); });
    connect(ctlRT, &controls::OptionButton::clickEffect, this, [this] { model.setMethod(Method::T); });
    connect(ctlStClairMED, &controls::CheckBox::clickEffect, this, [this] { model.setMed(ctlStClairMED->value() == 1); });
    connect(fpCombo1, &controls::PickCombo::picked, this, &frmMethodRate::fpCombo1_Pick);
    connect(fpCombo1, &controls::PickCombo::lostFocus, this, [this] {
        // OK takes the typed location itself, so that a name that is no location keeps the chooser open.
        if (QApplication::focusWidget() != OK) takeTypedLocation();
    });
    // Anything else in the chooser that acts while the focus is still in the list (a shortcut, a click on a
    // control that takes no focus) acts on the typed location, taken or refused first as leaving the list does.
    connect(fpCombo1, &controls::PickCombo::actionElsewhere, this, [this] { takeTypedLocation(); });
    connect(ctlMEDHelp, &QPushButton::clicked, this, &frmMethodRate::ctlMEDHelp_Click);
    connect(OK, &QPushButton::clicked, this, &frmMethodRate::OK_Click);
    // What the user types into the fields is what the setup windows read.
    for (QLineEdit* edit : std::initializer_list<QLineEdit*>{ctlTownName, ctlCounty, ctlFoodRate, ctlGenRateIDORFile,
                                                             ctlClientName}) {
        // textEdited is sent for the user's typing but not for setText(), so values that
        // showModel() writes into these fields do not come back here as typed ones.
        connect(edit, &QLineEdit::textEdited, this, [this] { takeTyped(); });
    }
    connect(ctlLocCode, &controls::MaskEdit::changed, this, [this] { takeTyped(); });
    connect(ctlTotalRate, &controls::NumberEdit::changed, this, [this] { takeTyped(); });

    // Loading.
    centreOnScreen(this);
    // Without an open rate database, or when opening its tables throws, tables_ stays empty. The
    // window still opens: the list then has no rows and loadLocation() returns false.
    if (OpenDatabaseHandles& dbs = databases(); dbs.dbST25) {
        try {
            tables_ = clients::openRateTables(*dbs.dbST25);
        } catch (const dao::DaoError& e) {
            MsgBox(QStringLiteral("The rate database could not be read.\r\r") + e.description(), vbOKOnly + vbExclamation,
                   QStringLiteral("Rate Database"));
        }
    }
    // A new site starts on the known-deductions method; the site window gives the name when it shows the chooser.
    if (clientGlobals().gblSiteSetupMode == QLatin1String("Setup")) model.setMethod(Method::D);
    // This must follow the opening of the tables, as the rows are read from tables_.townList.
    // showModel() comes last so that the controls start out with what the model holds, including a
    // method set just above.
    FillTownList();
    showModel();
}

frmMethodRate::~frmMethodRate() = default;

// Replaces the tables with an empty set. From then on FillTownList() adds no rows and
// loadLocation() returns false, while the model keeps the values it has.
void frmMethodRate::closeRecordsets() { tables_ = {}; }

// The choice is copied from the model after the modal run ends, whatever the result was, so a
// caller has to test accepted before using it. The flag is set here from the dialog's result and
// replaces the one that came with the model's choice.
clients::RateChoice frmMethodRate::choose() {
    const int result = runModal(this);
    clients::RateChoice c = model.choice();
    c.accepted = result == QDialog::Accepted;
    return c;
}

// Clears the list and sets up its columns before any test of the tables, so the list has its
// headings even when no location can be read. It can be called again, as it starts from an empty
// list.
void frmMethodRate::FillTownList() {
    fpCombo1->Clear();
    fpCombo1->setColumns(6);
    fpCombo1->setColumnHeaderShow(true);
    // This column has no heading and no width: it carries the location's id, which loadLocation()
    // reads from the row to find the record. Moving it means changing that lookup as well.
    fpCombo1->setColumn(0, QString(), 0);
    fpCombo1->setColumn(1, QStringLiteral("Location Name"), 28);
    fpCombo1->setColumn(2, QStringLiteral("County"), 24);
    fpCombo1->setColumn(3, QStringLiteral("Location Code"), 15);
    fpCombo1->setColumn(4, QStringLiteral("Gen. Rate"), 12);
    fpCombo1->setColumn(5, QStringLiteral("Food Rate"), 12);
    setPickListStyle(fpCombo1, 7200, 1, 1);
    // Text left in the list would be taken for a typed location when the list loses the focus or
    // OK is pressed.
    fpCombo1->setText(QString());
    if (!tables_.townList) return;
    try {
        // If reading the rows throws, addRows() is not reached, so the list stays empty rather
        // than partly filled.
        fpCombo1->addRows(clients::townListRows(*tables_.townList));
    } catch (const dao::DaoError& e) {
        ReportDataFileProblem(QStringLiteral("The list of locations could not be read."), e);
    }
}

// When the row cannot be loaded, the focus and the text stay as they are. After a successful load
// the text is emptied, so that a later OK finds no typed name and does not load the location a
// second time.
void frmMethodRate::fpCombo1_Pick() {
    if (!loadLocation(fpCombo1->ListIndex())) return;
    ctlRD->setFocus();
    fpCombo1->setText(QString());
}

// Looks the row up by the id in its hidden column and hands the record to the model, which is left
// untouched on each path that returns false: no row (a negative index), no open table, a read
// error or an id that is not found.
bool frmMethodRate::loadLocation(int row) {
    if (row < 0 || !tables_.st25) return false;
    std::optional<clients::LocationRow> location;
    try {
        location = clients::findLocationById(*tables_.st25, fpCombo1->cellText(row, 0));
    } catch (const dao::DaoError& e) {
        // After this message location is still empty, so the test below returns false for a read
        // error just as for a missing record.
        ReportDataFileProblem(QStringLiteral("The location's rates could not be read."), e);
    }
    if (!location) return false;
    model.pickLocation(*location);
    return true;
}

// Empty text counts as success, which is the usual case after a pick because the pick empties the
// text. Otherwise the text is matched to a row, and a name without one keeps the preparer in the
// list.
bool frmMethodRate::takeTypedLocation() {
    const QString typed = fpCombo1->text().trimmed();
    if (typed.isEmpty()) return true;
    // The row the list chose while it was typed in (two places of one name are told apart by the arrow
    // keys), else the first of that name.
    const int column = fpCombo1->ColumnEdit();
    // The current row is trusted only if its name equals the typed text, ignoring case. With
    // "Springfield" chosen and "springfield" typed the row is kept; with "Peoria" typed it is
    // replaced by the search result, so a leftover choice is not loaded under another name.
    int row = fpCombo1->ListIndex();
    if (row < 0 || fpCombo1->cellText(row, column).compare(typed, Qt::CaseInsensitive) != 0)
        row = fpCombo1->search(typed, column, true);
    if (row < 0) {
        MsgBox(QStringLiteral("Location not found!") + QChar(u'\r') + QChar(u'\r') +
                   QStringLiteral("Pick the location from the list, or type its name as the list shows it."),
               vbOKOnly, QStringLiteral("Location Not Found"));
        // The whole text is selected after the focus returns, so the next key typed replaces the
        // name that was not found.
        fpCombo1->setFocus();
        fpCombo1->lineEdit()->selectAll();
        return false;
    }
    // The focus stays where the preparer took it.
    if (loadLocation(row)) fpCombo1->setText(QString());
    return true;
}

// The box is copied into the model first, so the lookup works on what is on the screen. The
// separate copy in typed keeps the entered text for the message, whatever the lookup does to the
// model's field.
bool frmMethodRate::takeTypedLocationCode() {
    takeTyped();
    const QString typed = model.ctlLocCode;
    // Only Unknown is a refusal; any other outcome lets the caller go on.
    if (model.takeTypedLocationCode(databases().dbST25.get(), typed, model.derivedLocCode()) != clients::TypedCode::Unknown) return true;
    clients::showUnknownLocationCode(typed);
    ctlLocCode->setFocus();
    return false;
}

// Copies the text fields and the total rate into the model. Region, method and the MED box are not
// copied, because their click handlers have already told the model. During showModel() it must do
// nothing: the controls are then partly old, and copying them would overwrite model values not yet
// shown.
void frmMethodRate::takeTyped() {
    if (showing_) return;
    model.ctlLocCode = ctlLocCode->text();
    model.ctlTownName = ctlTownName->text();
    model.ctlCounty = ctlCounty->text();
    model.ctlFoodRate = ctlFoodRate->text();
    model.ctlGenRateIDORFile = ctlGenRateIDORFile->text();
    model.ctlClientName = ctlClientName->text();
    model.ctlTotalRate = ctlTotalRate->value();
}

// Region::None has no button and gives a null pointer. showModel() uses the result without a test,
// which holds because it asks only for the five real regions.
controls::OptionButton* frmMethodRate::optionOf(Region region) const {
    switch (region) {
    case Region::RTA: return ctlRTA;
    case Region::Cook: return ctlCook;
    case Region::CookWater: return ctlCookWater;
    case Region::WaterDist: return ctlWaterDist;
    case Region::Other: return ctlOther;
    case Region::None: break;
    }
    return nullptr;
}

// Writes the model into the controls with their signals blocked, so that painting is not mistaken
// for user input. showing_ covers the whole run: a nested call returns at once, and takeTyped()
// does not read half-painted fields.
void frmMethodRate::showModel() {
    if (showing_) return;
    showing_ = true;
    const auto put = [](QLineEdit* edit, const QString& text) {
        const QSignalBlocker block(edit);
        // Equal text is left alone because setText() moves the cursor to the end and drops the
        // selection and undo history. A repaint while the user types in the middle of a field
        // would otherwise throw the cursor to its end.
        if (edit->text() != text) edit->setText(text);
    };
    put(ctlTownName, model.ctlTownName);
    put(ctlCounty, model.ctlCounty);
    put(ctlFoodRate, model.ctlFoodRate);
    put(ctlGenRateIDORFile, model.ctlGenRateIDORFile);
    put(ctlClientName, model.ctlClientName);
    {
        const QSignalBlocker block(ctlLocCode);
        if (ctlLocCode->text() != model.ctlLocCode) ctlLocCode->setText(model.ctlLocCode);
    }
    {
        const QSignalBlocker block(ctlTotalRate);
        if (ctlTotalRate->value() != model.ctlTotalRate) ctlTotalRate->setValue(model.ctlTotalRate);
    }
    // Qt refuses to uncheck the checked button of an exclusive group. If Cook was shown and the
    // model's region is now None, Cook would stay checked; with exclusivity off, all five region
    // buttons can be cleared.
    for (auto* option : {ctlCook, ctlCookWater, ctlRTA, ctlWaterDist, ctlOther, ctlRD, ctlRT}) {
        const QSignalBlocker block(option);
        option->setAutoExclusive(false);
    }
    for (Region r : {Region::Cook, Region::CookWater, Region::RTA, Region::WaterDist, Region::Other}) {
        controls::OptionButton* option = optionOf(r);
        const QSignalBlocker block(option);
        option->setChecked(model.region() == r);
    }
    {
        const QSignalBlocker b1(ctlRD), b2(ctlRT);
        // Each button is set from its own comparison, so a method that is neither D nor T leaves
        // both unchecked.
        ctlRD->setChecked(model.method() == Method::D);
        ctlRT->setChecked(model.method() == Method::T);
    }
    // Exclusivity must come back after the states are set, so that the user's next click again
    // clears the other buttons. Qt groups such buttons by parent, and the two frames therefore
    // keep the method and the region independent.
    for (auto* option : {ctlCook, ctlCookWater, ctlRTA, ctlWaterDist, ctlOther, ctlRD, ctlRT}) option->setAutoExclusive(true);
    {
        const QSignalBlocker block(ctlStClairMED);
        ctlStClairMED->setChecked(model.med());
    }
    lblRateNote->setText(model.rateNote);
    showing_ = false;
}

void frmMethodRate::ctlMEDHelp_Click() { windowHost().showModal(QStringLiteral("frmMEDHelp"), this); }

// Label3 has no caption in the control table, so it stays blank until a page fails to open and
// "Error" appears under the link.
void frmMethodRate::OpenRateFinderPage() {
    // The hidden link window is the parent of the browser's start, as the shell expects.
    windowHost().find(QStringLiteral("frmUpdateHyperlink"));
    if (!OpenWebPage(QString::fromLatin1(kRateFinderAddress))) Label3->setText(QStringLiteral("Error"));
}

// Handles the link's click and the code box's loss of focus. A code is not checked when another
// window or a popup takes the focus, since the user may come back to finish it, nor when the
// chooser is no longer visible. The check is queued to run after the focus change is complete,
// because it may show a message and put the focus back into the box. The focus event itself is
// passed on, so the box still handles it.
bool frmMethodRate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label7 && event->type() == QEvent::MouseButtonRelease) {
        OpenRateFinderPage();
        return true;
    }
    // OK takes the typed code itself, so that a code that is no location keeps the chooser open.
    if (watched == ctlLocCode && event->type() == QEvent::FocusOut && isVisible() && QApplication::focusWidget() != OK &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        QMetaObject::invokeMethod(this, [this] { takeTypedLocationCode(); }, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

// OK_Click() leaves through hide(), which sends no close event, so refusing close events here does
// not hold it up.
void frmMethodRate::closeEvent(QCloseEvent* event) {
    // OK is the only way out: the title bar's close does nothing.
    event->ignore();
}

void frmMethodRate::keyPressEvent(QKeyEvent* event) {
    // OK is the only way out: Esc does nothing. (A dialog takes Esc for a Cancel the chooser does not
    // have, and the rate code and MED flag it wrote while they were chosen would stay with the old
    // location.)
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Returning here keeps the key from QDialog::keyPressEvent(), which would call reject()
        // and close the chooser. Esc with a modifier and other keys still go there.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmMethodRate::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each showing starts in the location list, whatever had the focus when the chooser was last hidden
    // (its OK, say, which Enter would press at once).
    fpCombo1->setFocus(Qt::OtherFocusReason);
}

// The order matters: a typed name is loaded first because it can replace the code and rates, then
// the fields are copied, the code is checked, and the rates are compared last, on the values that
// will be handed back. A check that fails returns with the window still open.
void frmMethodRate::OK_Click() {
    if (!takeTypedLocation()) return;
    takeTyped();
    // An incomplete code is caught before the lookup, so the user is told that it is unfinished
    // rather than that it is unknown.
    if (!clients::locationCodeComplete(model.ctlLocCode)) {
        clients::showIncompleteLocationCode();
        ctlLocCode->setFocus();
        return;
    }
    // A typed code is stored only with the rate code and MED flag of its own location.
    if (!takeTypedLocationCode()) return;
    if (clients::rateNeedsFixQuestion(model.ctlTotalRate, model.ctlGenRateIDORFile)) {
        const QChar cr(u'\r');
        const QString text =
            QStringLiteral("The 'Gen. Merch. Rate per IDOR file' does not") + cr +
            QStringLiteral("match the 'Total General Merchandise Rate") + cr +
            QStringLiteral("Set To' rate. These two rates need to match") + cr +
            QStringLiteral("(except for parts of Madison and St. Clair") + cr + QStringLiteral("counties).") + cr + cr +
            QStringLiteral("To correct the rate: Click Yes, then Click on") + cr +
            QStringLiteral("a different Basic Rate button to make the two") + cr + QStringLiteral("rates match.") + cr + cr +
            QStringLiteral("Click Yes to fix, No to continue without fixing") + cr + QStringLiteral("the rate.");
        // Yes returns to the open chooser with the entries unchanged, so that another basic rate
        // can be clicked. No accepts two rates that differ, which the message allows for parts of
        // two counties.
        if (MsgBox(text, vbYesNo + vbQuestion, QStringLiteral("Fix Rate Problem?")) == vbYes) return;
    }
    // The window is hidden, not destroyed, so its model still holds the entries when choose()
    // reads them. The result must be Accepted, since choose() derives its accepted flag from it.
    hide();
    setResult(QDialog::Accepted);
}

}  // namespace vesk
