// The site window.
#include "multisite/windows/frmST2_Calc_Site.h"

#include <QLineEdit>
#include <QShowEvent>

#include "clients/ClientSites.h"
#include "clients/windows/ClientWindows.h"
#include "controls/ControlTable.h"
#include "core/Globals.h"
#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "multisite/Consolidate.h"
#include "multisite/SiteLoad.h"
#include "multisite/SiteSave.h"
#include "multisite/windows/ST2WindowFrame.h"
#include "platform/MsgBox.h"
#include "platform/WindowHost.h"
#include "platform/widgets/WidgetServices.h"
#include "schedules/ScheduleFrame.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/LiabilityPeriod.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/WorksheetHooks.h"
#include "platform/IgnoreFailure.h"

namespace vesk {
namespace {

using K = controls::ControlKind;

const controls::ControlSpec kST2CalcSiteControls[] = {
    {"Label23", K::Label, 120, 180, 3000, 255, "To Calc/ReCalc Site -->"},
    {"fpCombo1", K::PickCombo, 3180, 120, 3600, 315},
    {"Label2", K::Label, 6900, 180, 3000, 255, "<- Click for Site List"},
    {"Command7", K::Button, 0, 540, 480, 360, "Fd"},
    {"Command8", K::Button, 480, 540, 480, 360, "Rx"},
    {"Command9", K::Button, 960, 540, 480, 360, "G"},
    {"Command10", K::Button, 1440, 540, 480, 360, "SP"},
    {"Command11", K::Button, 1920, 540, 840, 360, "ST14"},
    {"Command12", K::Button, 2760, 540, 840, 360, "ST-4"},
    {"Command13", K::Button, 3600, 540, 840, 360, "ST-8"},
    {"Command14", K::Button, 4440, 540, 480, 360, "HR"},
    {"ButtBusDist", K::Button, 4920, 540, 480, 360, "BD"},
    {"buttE911", K::Button, 5400, 540, 900, 360, "E 911"},
    {"buttPrint", K::Button, 6300, 540, 480, 360, "P"},
    {"Command5", K::Button, 6780, 540, 480, 360, "S"},
    {"Command22", K::Button, 7380, 540, 3900, 360, "Done Calculating Sites"},
};

const QString kTitle = QStringLiteral("VESK TAX - IL   Calculate ST-2 Sites for:   ");

// Lines 12a to 14b and 17 to 25 of a site's sheet are the template's own.
constexpr book::RangeRef kTaxOnPurchases{31, 6, 35, 8};  // F31:H35
constexpr book::RangeRef kPrepaidToDue{39, 8, 48, 8};    // H39:H48

}  // namespace

frmST2_Calc_Site::frmST2_Calc_Site(OpenReturns& returns, dao::Database& db, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), frame_(this), returns_(returns), db_(db) {
    setObjectName(QStringLiteral("frmST2_Calc_Site"));
    setWindowTitle(kTitle + gbl().gblClientName);
    const controls::ControlSet set = controls::buildControls(this, kST2CalcSiteControls);
    fpCombo1 = set.get<controls::PickCombo>("fpCombo1");
    Label2 = set.get<QLabel>("Label2");
    Label23 = set.get<QLabel>("Label23");
    Command7 = set.get<QPushButton>("Command7");
    Command8 = set.get<QPushButton>("Command8");
    Command9 = set.get<QPushButton>("Command9");
    Command10 = set.get<QPushButton>("Command10");
    Command11 = set.get<QPushButton>("Command11");
    Command12 = set.get<QPushButton>("Command12");
    Command13 = set.get<QPushButton>("Command13");
    Command14 = set.get<QPushButton>("Command14");
    ButtBusDist = set.get<QPushButton>("ButtBusDist");
    buttE911 = set.get<QPushButton>("buttE911");
    buttPrint = set.get<QPushButton>("buttPrint");
    Command5 = set.get<QPushButton>("Command5");
    Command22 = set.get<QPushButton>("Command22");
    fpCombo1->setToolTip(QStringLiteral("Pick ST-2 Site to Calculate"));
    const std::pair<QPushButton*, const char*> tips[] = {
        {Command7, "Food/Drug"}, {Command8, "Prescriptions"}, {Command9, "Gas Station"},
        {Command10, "SOT (Servicepersons)"}, {Command11, "ST-14 (Chic. Soft Drink tax)"}, {Command12, "ST-4 (MPEA tax)"},
        {Command13, "ST-8 (Tire tax)"}, {Command14, "'Other' Home Rule"}, {ButtBusDist, "Business District tax"},
        {buttE911, "Prepaid wireless telecomm service surcharge"}, {buttPrint, "Print ST-2 Site WrkSht"},
        {Command5, "Save return"}, {Command22, "Done calculating Sites, go back to Home Office to Print Return"},
    };
    for (const auto& [button, tip] : tips) button->setToolTip(QString::fromLatin1(tip));

    F1Book1 = frame_.sheet(returns_.st2Site().book(), 1020);
    buildMenus();
    StatusBar1 = frame_.finish(12000, 7035);

    const std::tuple<QPushButton*, const char*, bool> schedules[] = {
        {Command7, "frmFood", false},     {Command8, "frmPrescripts", false}, {Command9, "frmGas", false},
        {Command10, "frmServicePerson", false}, {Command11, "frmST14", false}, {Command12, "frmST4", false},
        {Command13, "frmST8", true},      {Command14, "frmHR", false},        {ButtBusDist, "frmBusDist", false},
        {buttE911, "frmE911", false},
    };
    for (const auto& [button, window, quarterly] : schedules) {
        const QString name = QString::fromLatin1(window);
        const bool q = quarterly;
        connect(button, &QPushButton::clicked, this, [this, name, q] { schedule(name, q); });
    }
    connect(Command5, &QPushButton::clicked, this, &frmST2_Calc_Site::Command5_Click);
    connect(buttPrint, &QPushButton::clicked, this, &frmST2_Calc_Site::buttPrint_Click);
    connect(Command22, &QPushButton::clicked, this, &frmST2_Calc_Site::Command22_Click);
    connect(fpCombo1, &controls::PickCombo::gotFocus, this, &frmST2_Calc_Site::fpCombo1_GotFocus);
    // A click on the list's arrow from the sheet drops the list down without the focus passing through
    // its text: the save offer comes all the same, before another site can be picked.
    // A figure still open in a cell is the site's work the offer is about.
    connect(fpCombo1, &controls::PickCombo::beforeDropDown, this, [this] {
        F1Book1->takeOpenEntry();
        if (!fpCombo1->lineEdit()->hasFocus()) fpCombo1_GotFocus();
    });
    connect(fpCombo1, &controls::PickCombo::lostFocus, this, &frmST2_Calc_Site::fpCombo1_LostFocus);
    // A menu or shortcut key chosen with a site's name typed and the focus still in the list acts on
    // that site, loaded first as leaving the list would.
    connect(fpCombo1, &controls::PickCombo::actionElsewhere, this, &frmST2_Calc_Site::fpCombo1_LostFocus);
    // A site is loaded when one was chosen in the list or its name typed, not whenever the list is left.
    connect(fpCombo1, &controls::PickCombo::picked, this, [this] {
        sitePicked_ = true;
        SendKeystroke(Keystroke::Tab, true);
        // A list dropped down from a button or the sheet never had the focus to lose: the pick loads the site.
        if (sitePicked_) fpCombo1_LostFocus();
    });
    connect(fpCombo1, &controls::PickCombo::keyPress, this, [this](std::int16_t&) { sitePicked_ = true; });
    connect(fpCombo1, &controls::PickCombo::listIndexChanged, this, [this](int row) { sitePicked_ = sitePicked_ || row >= 0; });
    connect(fpCombo1->lineEdit(), &QLineEdit::textEdited, this, [this] { sitePicked_ = true; });
    connect(F1Book1, &book::BookView::focusReceived, this, &frmST2_Calc_Site::F1Book1_GotFocus);

    // Load: an unfilled return in the worksheet area, nothing changed yet, the site list with no site
    // current. (A template that cannot be read is told when a site is picked.)
    ignoreFailure("the window starts empty; loading a site reads the template again and reports a missing one",
                  loadTemplate(returns_.st2Site().book()));
    showWorksheetArea(F1Book1);
    returns_.st2Site().book().setModified(false);
    refillSiteList();
    centreOnScreen(this);
}

void frmST2_Calc_Site::buildMenus() {
    ST2WindowFrame& f = frame_;
    QMenu* file = f.menu("mnuFile", "&File");
    connect(f.item(file, "mnuFileSave", "&Save", "Ctrl+S"), &QAction::triggered, this, &frmST2_Calc_Site::Command5_Click);
    f.press(file, "mnuFilePrint", "&Print Site WrkSht...", buttPrint, "Ctrl+P");
    f.press(file, "mnuFileDoneWithSites", "&Done with Sites", Command22, "Ctrl+D");
    QMenu* specials = f.menu("mnuSpecials", "&Specials");
    f.press(specials, "mnuSpecialsFood", "&Food and Drug...", Command7);
    f.press(specials, "mnuSpecialsGas", "&Gas Station...", Command9);
    f.press(specials, "mnuSpecialsScripts", "Presc&riptions...", Command8);
    f.press(specials, "mnuSpecialsServicePerson", "&Serviceperson...", Command10);
    f.press(specials, "mnuE911", "&E911 Surcharge...", buttE911);
    f.press(specials, "mnuSpecialsHR", "&Home Rule (Other)...", Command14);
    specials->addSeparator();
    f.press(specials, "mnuSpecialsST14CSD", "ST-14 &CSD...", Command11);
    f.press(specials, "mnuSpecialsST4MPEA", "ST-4 &MPEA...", Command12);
    f.press(specials, "mnuSpecialsST8TireTax", "ST-8 &Tire Tax...", Command13);
    f.helpMenu([this] { focusWorkbook(); });
}

void frmST2_Calc_Site::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    markSheet();
}

void frmST2_Calc_Site::markSheet() {
    setWindowTitle(kTitle + gbl().gblClientName);
    book::Workbook& wb = returns_.st2Site().book();
    const bool modified = wb.modified();
    wb.setSelection(kTaxOnPurchases);
    wb.addSelection(kPrepaidToDue);
    wb.setSelectionProtection(true, true);
    wb.setActiveCell(TotReceipts.row, TotReceipts.col);
    // Marking the template's own lines is no change of the site's figures.
    wb.setModified(modified);
}

void frmST2_Calc_Site::refillSiteList() {
    SitePickList* list = sitePickListOf(this);
    if (!list) return;
    try {
        FillSitePickList(*list);
    } catch (const dao::DaoError& e) {
        // A locked or unreadable database: the list stays short, the figures stay in the sheet and the
        // rows, and no site is current until one is picked again.
        MsgBox(QStringLiteral("The site list could not be read. Pick the site again once the client database "
                              "can be read.\r\r") +
                   e.description(),
               vbOKOnly + vbExclamation, QStringLiteral("ST-2 Sites"));
        ignoreFailure<dao::DaoError>("an unreadable site list: no site is current either way", [] {
            if (dao::Recordset* sites = rsClientSites(); sites && sites->hasCurrent()) {
                sites->moveFirst();
                sites->movePrevious();
            }
        });
    }
}

bool frmST2_Calc_Site::siteIsCurrent() const {
    const dao::Recordset* sites = rsClientSites();
    return sites && sites->hasCurrent();
}

bool frmST2_Calc_Site::siteCheck() {
    if (siteIsCurrent()) return true;
    MsgBox(QStringLiteral("Have to pick a site before you can do this..."), vbOKOnly,
           QStringLiteral("No Current Site to Calc"));
    fpCombo1->lineEdit()->setFocus(Qt::OtherFocusReason);
    fpCombo1->setDroppedDown(true);
    return false;
}

void frmST2_Calc_Site::schedule(const QString& window, bool quarterly) {
    if (!siteCheck()) return;
    // The schedule windows keep their choices in the site's row: it must still be the picked site.
    if (!multisite::confirmLoadedSite(*rsClientSites())) {
        refillSiteList();
        return;
    }
    // The consolidated return's own period (the period window writes it there).
    if (quarterly && !returnIsQuarterEnd(returns_.st2Home().book())) {
        MsgBox(QStringLiteral("Can only do Tire Tax quarterly. If you\rwant to enter an ST-1 deduction now,\r"
                              "simply enter it on one of the 'Other'\rdeduction lines. It really would be\r"
                              "better to take the ST-1 deduction for\rthe whole 3 months when the taxpayer\r"
                              "actually pays the tax (quarterly)."),
               vbOKOnly, QStringLiteral("ST-8 is Quarterly Return Only"));
        focusWorkbook();
        return;
    }
    showTaskWindow(window, this);
    if (window == QLatin1String("frmE911")) gbl().gblReturnJustLoaded = false;
    markSheet();
    focusWorkbook();
}

void frmST2_Calc_Site::Command5_Click() {
    if (!siteCheck()) return;
    book::Workbook& wb = returns_.st2Site().book();
    wb.recalc();
    if (multisite::SaveSite(wb, db_, *rsClientSites(), [this] { refillSiteList(); }) ==
        multisite::SaveSiteOutcome::Saved)
        wb.setModified(false);
}

bool frmST2_Calc_Site::findLoadedSite() {
    dao::Recordset* sites = rsClientSites();
    bool found = false;
    ignoreFailure<dao::DaoError>("an unreadable site list reads as the site not found",
                                 [&] { found = sites && multisite::findSite(*sites, gbl().gblSiteName); });
    if (found) return true;
    MsgBox(QStringLiteral("Site not found!"));
    return false;
}

void frmST2_Calc_Site::buttPrint_Click() {
    if (!loadedHere_) {
        siteCheck();
        return;
    }
    if (!findLoadedSite()) return;
    // The print goes on whatever the printer answers: the site's figures are not touched by it.
    if (worksheetHooks().printWorkbookArea)
        worksheetHooks().printWorkbookArea(returns_.st2Site().book(), QStringLiteral("$A$1:$H$53"));
    focusWorkbook();
}

multisite::SaveSiteOutcome frmST2_Calc_Site::saveOffered() {
    book::Workbook& wb = returns_.st2Site().book();
    wb.recalc();
    // After a save or a refresh of the home window no site is current: the loaded one is found again.
    if (!siteIsCurrent() && (!loadedHere_ || !findLoadedSite())) return multisite::SaveSiteOutcome::NoCurrentSite;
    const multisite::SaveSiteOutcome saved = multisite::SaveSite(wb, db_, *rsClientSites(), [this] { refillSiteList(); });
    if (saved == multisite::SaveSiteOutcome::Saved) wb.setModified(false);
    return saved;
}

void frmST2_Calc_Site::Command22_Click() {
    if (closing_) return;
    book::Workbook& wb = returns_.st2Site().book();
    // Yes, the default, keeps the site's work. A save refused for its figures (one that is no amount) or by the
    // database keeps the window open with the figures as typed, to be corrected or saved again; figures of a
    // site that is gone (told) have nowhere to go.
    if (wb.modified() && MsgBox(QStringLiteral("Changes for this site were not saved. Do you want to save your changes?"),
                                vbYesNo + vbQuestion + vbDefaultButton1) == vbYes) {
        const multisite::SaveSiteOutcome saved = saveOffered();
        if (saved == multisite::SaveSiteOutcome::BadFigure || saved == multisite::SaveSiteOutcome::Failed) return;
    }
    closing_ = true;
    accept();
    const Status s = multisite::ConsolidateSitesToST1(returns_.st2Home().book(), db_, rsClientSites());
    if (!s)
        MsgBox(QStringLiteral("The sites could not be summed.\r\r") + s.message(), vbOKOnly + vbExclamation,
               QStringLiteral("ST-2 Sites"));
}

void frmST2_Calc_Site::fpCombo1_GotFocus() {
    if (busy_ || closing_) return;
    if (!returns_.st2Site().book().modified()) return;
    busy_ = true;
    if (MsgBox(QStringLiteral("Changes for site you were working on were not saved. Do you want to save your changes?"),
               vbYesNo + vbQuestion + vbDefaultButton1) == vbYes)
        saveOffered();
    busy_ = false;
}

void frmST2_Calc_Site::fpCombo1_LostFocus() {
    if (busy_ || closing_ || !sitePicked_) return;
    const QString name = fpCombo1->text();
    if (name.isEmpty() || !rsClientSites()) return;
    busy_ = true;
    sitePicked_ = false;
    book::Workbook& wb = returns_.st2Site().book();
    // A refused site leaves none loaded: the sheet's figures belong to no site a save or print may find.
    loadedHere_ = false;
    try {
        if (multisite::LoadSite(wb, returns_.st2Home().book(), *rsClientSites(), name, returns_.main().book())) {
            loadedHere_ = true;
            markSheet();
            // The site's figures are typed next, as after a pick in the main window.
            focusWorkbook();
        }
    } catch (const dao::DaoError& e) {
        MsgBox(QStringLiteral("The site could not be read.\r\r") + e.description(), vbOKOnly + vbExclamation,
               QStringLiteral("ST-2 Sites"));
        // A site read in part is no site: the sheet's figures must not be saved into its row.
        gbl().gblSiteName.clear();
        ignoreFailure<dao::DaoError>("an unreadable site list: no site is current either way", [] {
            if (dao::Recordset* sites = rsClientSites(); sites && sites->hasCurrent()) {
                sites->moveFirst();
                sites->movePrevious();
            }
        });
        fpCombo1->setText(QString());
    }
    busy_ = false;
}

void frmST2_Calc_Site::focusWorkbook() { focusSheetAtD9(F1Book1); }

void frmST2_Calc_Site::F1Book1_GotFocus() {
    returns_.st2Site().book().setActiveCell(TotReceipts.row, TotReceipts.col);
}

void frmST2_Calc_Site::reject() {
    // No close box: Done is the way out; Escape does nothing.
}

}  // namespace vesk
