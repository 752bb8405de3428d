// The site setup window.
#include "clients/windows/frmSiteSetup.h"

#include <QCloseEvent>

#include "clients/ClientGlobals.h"
#include "clients/RateChooser.h"
#include "clients/SiteRecord.h"
#include "clients/windows/ClientWindows.h"
#include "clients/windows/frmMethodRate.h"
#include "core/Databases.h"
#include "core/Globals.h"
#include "core/SmallRoutines.h"
#include "dao/Recordset.h"
#include "clients/ClientSites.h"
#include "platform/IgnoreFailure.h"
#include "platform/MsgBox.h"
#include "platform/WindowHost.h"
#include "platform/widgets/WidgetServices.h"

namespace vesk {

namespace {

using K = controls::ControlKind;
// Runs the window in one of two modes, read from gblSiteSetupMode. In setup mode a name is typed
// and OK adds a site; otherwise a name picked in the combo makes that site the current row of
// rsClientSites, and OK and Delete act on that row. The rate chooser is shared state: a pick, a
// new record and the Method/Rate button load it, and its rate code in gblGenRateX belongs to the
// location kept in rateLocCode_. A save therefore settles the location first, then writes code,
// flag and location together. Each way out runs Cancel_Click, which unloads the chooser.
const QChar kSiteCR(u'\r');

// The combo shares the top line with lblNew and ctlSiteName; the constructor shows one or the
// other according to the mode. The row order is also the tab order, so moving a row changes where
// Enter and Tab go next. The names must match the look-ups in the constructor, because a name that
// is not found gives a null pointer there.
const controls::ControlSpec kSiteSetupControls[] = {
    {"fpCombo1", K::PickCombo, 120, 120, 5400, 315},
    {"lblEdit", K::Label, 120, 480, 8000, 255,
     "This is your name for this ST-2 Site.       (It does not print anywhere on returns.)"},
    {"lblNew", K::Label, 120, 140, 1700, 255, "New Site Name:"},
    {"ctlSiteName", K::Mask, 1860, 120, 3660, 300, "A&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&"},
    {"Label3", K::Label, 120, 880, 6000, 255, "Site Name and Address to show on ST-2 Form:"},
    {"Label8", K::Label, 120, 1200, 1600, 255, "Address Line 1:"},
    {"ctlAddr1", K::Text, 1800, 1180, 4200, 300},
    {"Label9", K::Label, 120, 1540, 1600, 255, "Address Line 2:"},
    {"ctlAddr2", K::Text, 1800, 1520, 4200, 300},
    {"Label10", K::Label, 120, 1880, 1600, 255, "Address Line 3:"},
    {"ctlAddr3", K::Text, 1800, 1860, 4200, 300},
    {"Label11", K::Label, 120, 2220, 1600, 255, "Address Line 4:"},
    {"ctlAddr4", K::Text, 1800, 2200, 4200, 300},
    {"Label4", K::Label, 120, 2620, 1600, 255, "Location Code:"},
    {"ctlLocCode", K::Mask, 1800, 2600, 1500, 300, "###-####-#"},
    {"Label1", K::Label, 3500, 2620, 1100, 255, "Site Code:"},
    {"ctlSiteCode", K::Mask, 4620, 2600, 700, 300, "###"},
    {"Label2", K::Label, 120, 2960, 1600, 255, "Location Name:"},
    {"ctlTownName", K::Text, 1800, 2940, 4200, 300},
    {"Label5", K::Label, 6200, 1180, 3200, 1200,
     "Site Name Note: Sites will print on the ST-2 in alphabetic order (numbers first). You can Control the order that "
     "sites print on the ST-2 by starting the site names you make up with 1, 2, 3, or A, B, C, etc.. "},
    {"Label6", K::Label, 6200, 2440, 3200, 1300,
     "Site Code Note: If there is only one sales site in a location code, use 001 for the site code. The second sales "
     "site in the same location code would be 002, the third 003, etc. Use the same site codes the state preprints on "
     "the taxpayer's ST-2 if possible."},
    {"Label7", K::Label, 120, 3800, 9300, 900,
     "General Note: The site name you make up for the site does not print on the ST-2. For each site on the ST-2, the "
     "Location Code, Site Code and Location Name will print on the first line. The next line will be Address Line 1, "
     "then Address Line 2, etc. Try to get the taxpayer's preprinted ST-2 and enter the address lines like the state "
     "preprints them."},
    {"ctlMethodRate", K::Button, 120, 3340, 3400, 400, "&Method, Rate, Location Code"},
    {"OK", K::Button, 120, 4800, 1700, 450, "&OK / Save"},
    {"Cancel", K::Button, 1900, 4800, 1700, 450, "&Cancel / Close"},
    {"DeleteSiteButt", K::Button, 3680, 4800, 1700, 450, "&Delete Site"},
};

}  // namespace

// The window flags ask for a title bar without a close button. The controls are built from the
// table first, then looked up, then connected, and only after that does the mode decide what is
// shown and which buttons are on.
frmSiteSetup::frmSiteSetup(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmSiteSetup"));
    setWindowTitle(QStringLiteral("Setup/Edit ST-2 Site"));
    set_ = controls::buildControls(this, kSiteSetupControls);
    controls::setClientSizeTwips(this, 9600, 5400);
    fpCombo1 = set_.get<controls::PickCombo>("fpCombo1");
    ctlSiteName = set_.get<controls::MaskEdit>("ctlSiteName");
    ctlLocCode = set_.get<controls::MaskEdit>("ctlLocCode");
    ctlSiteCode = set_.get<controls::MaskEdit>("ctlSiteCode");
    ctlAddr1 = set_.get<controls::TextEdit>("ctlAddr1");
    ctlAddr2 = set_.get<controls::TextEdit>("ctlAddr2");
    ctlAddr3 = set_.get<controls::TextEdit>("ctlAddr3");
    ctlAddr4 = set_.get<controls::TextEdit>("ctlAddr4");
    ctlTownName = set_.get<controls::TextEdit>("ctlTownName");
    lblEdit = set_.get<QLabel>("lblEdit");
    lblNew = set_.get<QLabel>("lblNew");
    OK = set_.get<QPushButton>("OK");
    Cancel = set_.get<QPushButton>("Cancel");
    ctlMethodRate = set_.get<QPushButton>("ctlMethodRate");
    DeleteSiteButt = set_.get<QPushButton>("DeleteSiteButt");
    for (const char* name : {"Label5", "Label6", "Label7"}) set_.get<QLabel>(QLatin1String(name))->setWordWrap(true);
    for (auto* m : {ctlSiteName, ctlSiteCode, ctlLocCode}) {
        m->setPromptChar(QLatin1Char('_'));
        m->setEnterMovesNext(true);
    }
    for (auto* t : {ctlAddr1, ctlAddr2, ctlAddr3, ctlAddr4, ctlTownName}) t->setEnterMovesNext(true);
    // No longer than the ST-2 page prints on the line of the site's amounts.
    for (auto* a : {ctlAddr1, ctlAddr2, ctlAddr3, ctlAddr4}) a->setMaxLength(clients::kSiteAddressWidth);
    fpCombo1->setEnterMovesNext(true);
    // A typed site name is picked when the list is left, as a row chosen in the list is.
    fpCombo1->setPicksTypedText(true);

    connect(fpCombo1, &controls::PickCombo::picked, this, &frmSiteSetup::fpCombo1_Pick);
    connect(OK, &QPushButton::clicked, this, &frmSiteSetup::OK_Click);
    connect(Cancel, &QPushButton::clicked, this, &frmSiteSetup::Cancel_Click);
    connect(DeleteSiteButt, &QPushButton::clicked, this, &frmSiteSetup::DeleteSiteButt_Click);
    connect(ctlMethodRate, &QPushButton::clicked, this, &frmSiteSetup::ctlMethodRate_Click);

    // Loading.
    centreOnScreen(this);
    // Both buttons start off because no site is open yet. In edit mode a successful pick turns
    // them on; in setup mode OK is turned on below, as there is no row to wait for.
    OK->setEnabled(false);
    DeleteSiteButt->setEnabled(false);
    if (!setupMode()) {
        fpCombo1->show();
        DeleteSiteButt->show();
        lblEdit->show();
        lblNew->hide();
        ctlSiteName->hide();
        FillSitePickList(this);
    } else {
        fpCombo1->hide();
        DeleteSiteButt->hide();
        lblEdit->hide();
        lblNew->show();
        ctlSiteName->show();
        // 001 is the first site code of a location. The user raises it by hand for a second site
        // in the same location.
        ctlSiteCode->setText(QStringLiteral("001"));
        OK->setEnabled(true);
        // A new site starts from nothing: the chooser may still hold the client or site shown before.
        LoadMethodRate()->model.startNewRecord(clients::Method::D);
    }
    setCaption();
}

frmSiteSetup::~frmSiteSetup() = default;

// Read from the global at each call, not stored at construction. Any value other than "Setup"
// counts as edit mode.
bool frmSiteSetup::setupMode() const { return clientGlobals().gblSiteSetupMode == QLatin1String("Setup"); }

// Replaces the plain title set in the constructor. It is called again on show and on activation,
// so the title follows gblClientName when the client changes while the window exists.
void frmSiteSetup::setCaption() {
    setWindowTitle(QStringLiteral("VESK TAX - IL   Setup/Edit ST-2 Sites for:   ") + gbl().gblClientName);
}

// Qt sends ActivationChange both when the window gains and when it loses the focus;
// isActiveWindow() keeps the title update to the gain.
void frmSiteSetup::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) setCaption();
    QDialog::changeEvent(event);
}

void frmSiteSetup::showEvent(QShowEvent* event) {
    setCaption();
    QDialog::showEvent(event);
}

void frmSiteSetup::closeEvent(QCloseEvent* event) {
    // The window manager's close box and Alt+F4 are Cancel; a close by the program itself is refused.
    event->ignore();
    // Ignoring the event does not keep the window open here: Cancel_Click ends the dialog through
    // done(). Letting Qt close it directly would skip unloading the rate chooser.
    if (event->spontaneous()) Cancel_Click();
}

// QDialog calls this for Esc. Cancel_Click must go on using done() and not reject(), or the two
// would call each other without end.
void frmSiteSetup::reject() { Cancel_Click(); }

// Looks the typed or chosen name up in the SiteName field and leaves the recordset on the row it
// finds. OK_Click and DeleteSiteButt_Click work on that current row, so nothing else may move it
// between a pick and a save.
void frmSiteSetup::fpCombo1_Pick() {
    const QString name = fpCombo1->text();
    // An empty box is no pick: the site shown before, its picked_ flag and the buttons stay as
    // they are.
    if (name.isEmpty()) return;
    dao::Recordset* rs = rsClientSites();
    // Cleared before the search, so after a name that is not found neither save nor delete goes
    // through, even if the buttons are still on from an earlier pick.
    picked_ = false;
    bool found = false;
    if (rs) {
        try {
            rs->findFirst(QStringLiteral("SiteName"), name);
            found = !rs->noMatch();
        } catch (const dao::DaoError& e) {
            pickFailed(e);
            return;
        }
    }
    if (!found) {
        MsgBox(QStringLiteral("Site not found!"), vbOKOnly);  // titled with the program's name
        return;
    }
    // Until the site is read whole no site is the window's: its save and delete stay off.
    OK->setEnabled(false);
    DeleteSiteButt->setEnabled(false);
    try {
        showPickedSite(*rs);
    } catch (const dao::DaoError& e) {
        pickFailed(e);
        return;
    }
    // Set only after each field was read without an error, so a half-loaded site can't be saved
    // over the stored one.
    picked_ = true;
    OK->setEnabled(true);
    DeleteSiteButt->setEnabled(true);
}

// Takes the window back to the state before any pick. The message comes first, then the flag, the
// current row, the fields and the buttons are reset.
void frmSiteSetup::pickFailed(const dao::DaoError& error) {
    ReportDataFileProblem(QStringLiteral("The site could not be read, so it is not open for changes."), error);
    picked_ = false;
    if (dao::Recordset* rs = rsClientSites()) {
        ignoreFailure<dao::DaoError>("a site list that cannot be read has no current site either way", [rs] {
            if (rs->hasCurrent()) {
                // Stepping back from the first row leaves the recordset before its start, with no
                // current row. hasCurrent() then stops a save or delete from reaching the site
                // that failed to load.
                rs->moveFirst();
                rs->movePrevious();
            }
        });
    }
    fpCombo1->setText(QString());
    emptySiteFields();
    OK->setEnabled(false);
    DeleteSiteButt->setEnabled(false);
}

// Field reads may throw DaoError halfway through the controls; the caller catches it and empties
// the window. The chooser's model is filled along with the boxes, so that its button opens on this
// site.
void frmSiteSetup::showPickedSite(dao::Recordset& site) {
    dao::Recordset* rs = &site;
    const QVariant stored = rs->value("LocCode");
    // One stored field holds location code, site code and town name together, and is split here
    // into three boxes. A null is treated as empty text.
    const clients::SiteLocParts parts = clients::splitSiteLocCode(stored.isNull() ? QString() : stored.toString());
    frmMethodRate* chooser = LoadMethodRate();
    if (databases().dbST25) chooser->model.checkStoredLocationCode(*databases().dbST25, parts.locCode);
    ctlMethodRate->setEnabled(true);
    ctlMethodRate->show();
    const auto text = [rs](const char* field) { return NzValue(rs->value(QLatin1String(field)), QString()).toString(); };
    ctlLocCode->setText(parts.locCode);
    ctlSiteCode->setText(parts.siteCode);
    ctlTownName->setText(parts.townName);
    ctlAddr1->setText(text("Addr1"));
    ctlAddr2->setText(text("Addr2"));
    ctlAddr3->setText(text("Addr3"));
    ctlAddr4->setText(text("Addr4"));
    ctlSiteName->setText(text("SiteName"));
    chooser->model.ctlClientName = text("SiteName");
    chooser->model.showStoredRecord(rs->value("StClairMEDFlag"), rs->value("GenRateX"));
    // The flag is taken back from the chooser after it has loaded the stored record, not straight
    // from the field, so window and chooser agree on it.
    med_ = chooser->choice().med;
    // Remembered so OK_Click can tell whether the location was typed over since the pick.
    rateLocCode_ = parts.locCode;
}

// Opens the chooser for the site, not the client, and takes over location, town and MED flag only
// if it was accepted. OK_Click also comes here when the location box is empty.
void frmSiteSetup::ctlMethodRate_Click() {
    clientGlobals().gblMethodRateForClient = false;
    frmMethodRate* chooser = LoadMethodRate();
    if (setupMode()) {
        // A new site has not been loaded into the chooser by a pick, so its name is handed over
        // here and the chooser redrawn. In edit mode showPickedSite has already given it the name.
        chooser->model.ctlClientName = ctlSiteName->text();
        chooser->showModel();
    }
    // The chooser writes the rate code as it is chosen: a chooser ended otherwise than by its OK leaves
    // the site's location, rate code and MED flag as they were.
    const QString codeBefore = gbl().gblGenRateX;
    const clients::RateChoice choice = chooser->choose();
    if (!choice.accepted) {
        gbl().gblGenRateX = codeBefore;
        return;
    }
    // Flag and location are stored as a pair with the rate code the chooser wrote; a save that
    // finds this location unchanged uses them as they are.
    med_ = choice.med;
    rateLocCode_ = choice.locCode;
    // The chosen location, and the first site code of it.
    ctlLocCode->setText(choice.locCode);
    ctlTownName->setText(choice.townName);
    ctlSiteCode->setText(QStringLiteral("001"));
}

// Checks go from name or picked row to location, site code and typed location, and each failure
// returns with the window open and the input kept. Only when all have passed is the record built
// and saved.
void frmSiteSetup::OK_Click() {
    Globals& g = gbl();
    dao::Recordset* rs = rsClientSites();
    const bool setup = setupMode();
    if (setup && ctlSiteName->text().isEmpty()) {
        MsgBox(QStringLiteral("You must enter a name for this Site."), vbOKOnly, QStringLiteral("Need Site Name to Save"));
        ctlSiteName->setFocus();
        return;
    }
    // Edit mode needs both a successful last pick and a current row, since the save is handed the
    // recordset as it stands.
    if (!setup && (!picked_ || !rs || !rs->hasCurrent())) {
        MsgBox(QStringLiteral("Can't do a save right now.") + kSiteCR + kSiteCR + QStringLiteral("Select a Site or click Cancel/Close."),
               vbOKOnly);
        fpCombo1->setText(QString());
        return;
    }
    if (setup) {
        // CleanFileName changes the name in place. The result goes back into the box, so the user
        // sees the name under which the site is saved.
        QString name = ctlSiteName->text();
        CleanFileName(name);
        ctlSiteName->setText(name);
    }
    // An empty location opens the chooser instead of a message. The save ends here even if a
    // location is chosen, so OK has to be pressed again.
    if (ctlLocCode->text().isEmpty()) {
        ctlMethodRate_Click();
        return;
    }
    if (!clients::locationCodeComplete(ctlLocCode->text())) {
        clients::showIncompleteLocationCode();
        ctlLocCode->setFocus();
        return;
    }
    if (ctlSiteCode->text().size() != 3) {
        MsgBox(QStringLiteral("The Site Code must have three digits (001, 002 ...)."), vbOKOnly,
               QStringLiteral("Site Code Not Complete"));
        ctlSiteCode->setFocus();
        return;
    }
    if (!rs) return;
    frmMethodRate* chooser = LoadMethodRate();
    // A code typed into the window's own box is looked up as a pick is, and stored with its own location's
    // rate code and MED flag, never with those of the location chosen before.
    const QString typedCode = ctlLocCode->text();
    const QString codeBefore = g.gblGenRateX;
    if (typedCode != rateLocCode_) chooser->model.setMed(med_);  // the pick's rules start from the site's MED flag
    // Example: the pick had 001-0001-1 and the box now reads 001-0002-2. Taken brings that
    // location's town and flag, Unknown stops the save, and with 001-0001-1 still in the box the
    // result is Unchanged and the values at hand are used.
    switch (chooser->model.takeTypedLocationCode(databases().dbST25.get(), typedCode, rateLocCode_)) {
    case clients::TypedCode::Unknown:
        g.gblGenRateX = codeBefore;  // the site keeps the rate code of its own location
        clients::showUnknownLocationCode(typedCode);
        ctlLocCode->setFocus();
        return;
    case clients::TypedCode::Taken:
        ctlTownName->setText(chooser->model.ctlTownName);
        med_ = chooser->model.med();
        // Moving the remembered location along makes a second OK, say after a duplicate message,
        // see the code as unchanged.
        rateLocCode_ = typedCode;
        break;
    case clients::TypedCode::Unchanged: break;
    }
    clients::SiteIdentity site;
    site.SiteName = ctlSiteName->text();
    site.ClientName = g.gblClientName;
    site.Addr1 = ctlAddr1->text();
    site.Addr2 = ctlAddr2->text();
    site.Addr3 = ctlAddr3->text();
    site.Addr4 = ctlAddr4->text();
    site.LocCode = ctlLocCode->text();
    site.SiteCode = ctlSiteCode->text();
    site.TownName = ctlTownName->text();
    site.GenRateX = g.gblGenRateX;
    site.StClairMEDFlag = med_ ? 1 : 0;
    const clients::SiteSaveResult result = clients::saveSiteIdentity(*rs, site, setup);
    // A duplicate or a failed save leaves the window open with its fields filled, so the user can
    // correct them and press OK again.
    if (result.outcome == clients::SiteSaveOutcome::Duplicate) {
        clients::showDuplicateSiteMessage();
        return;
    }
    if (result.outcome == clients::SiteSaveOutcome::Failed) {
        MsgBox(QStringLiteral("The site could not be saved.") + kSiteCR + kSiteCR + result.message, vbOKOnly + vbExclamation,
               QStringLiteral("Site Not Saved"));
        return;
    }
    if (setup) {
        picked_ = true;
        if (MsgBox(QStringLiteral("New site was saved. Add another?"), vbYesNo + vbQuestion,
                   QStringLiteral("Successful Save")) == vbYes) {
            ctlSiteName->clear();
            ctlLocCode->clear();
            ctlTownName->clear();
            for (auto* a : {ctlAddr1, ctlAddr2, ctlAddr3, ctlAddr4}) a->clear();
            ctlSiteCode->setText(QStringLiteral("001"));
            // The next site starts from nothing: no location, rate code or MED flag of the one just saved.
            chooser->model.startNewRecord(clients::Method::D);
            med_ = false;
            rateLocCode_.clear();
            ctlSiteName->setFocus();
        } else {
            Cancel_Click();
        }
        return;
    }
    // After an edit the window stays open on the same site; the focus just moves on to the next
    // control.
    focusNextChild();
}

// Clears the boxes and the remembered location, but not picked_, the combo or the buttons. The
// callers reset those themselves.
void frmSiteSetup::emptySiteFields() {
    rateLocCode_.clear();
    ctlSiteName->clear();
    ctlSiteCode->clear();
    ctlLocCode->clear();
    ctlTownName->clear();
    for (auto* a : {ctlAddr1, ctlAddr2, ctlAddr3, ctlAddr4}) a->clear();
}

void frmSiteSetup::DeleteSiteButt_Click() {
    dao::Recordset* rs = rsClientSites();
    if (!rs || !picked_ || !rs->hasCurrent()) return;
    long long count = 0;
    try {
        // The count is taken after a requery, so it comes from rows read afresh. The bookmark is
        // held across it because the question and the delete below work on the current row.
        const dao::Bookmark mark = rs->bookmark();
        rs->requery();
        count = rs->recordCount();
        rs->setBookmark(mark);
    } catch (const dao::DaoError&) {
        return;
    }
    // The last site can't be deleted: the program needs at least one, as the message says.
    if (count == 1) {
        MsgBox(QStringLiteral("Can't delete the only Site there is.") + kSiteCR + kSiteCR +
                   QStringLiteral("If you deleted the Sample ST-2 Client") + kSiteCR +
                   QStringLiteral("you will have to keep this one as there") + kSiteCR +
                   QStringLiteral("has to be at least one ST-2 site for Vesk") + kSiteCR + QStringLiteral("Tax to work correctly."),
               vbOKOnly, QStringLiteral("Trying to Delete Only ST-2 Site"));
        return;
    }
    // The question names the site it deletes: the one the last pick found.
    if (MsgBox(QStringLiteral("Are you sure you want to delete this Site?") + kSiteCR + kSiteCR +
                   NzValue(rs->value("SiteName"), QString()).toString(),
               vbYesNo + vbQuestion + vbDefaultButton2, windowTitle()) != vbYes)
        return;
    try {
        rs->deleteRow();
    } catch (const dao::DaoError& e) {
        MsgBox(QStringLiteral("The site could not be deleted.") + kSiteCR + kSiteCR + e.description(), vbOKOnly + vbExclamation,
               QStringLiteral("Site Not Deleted"));
        return;
    }
    // The deleted row is no longer a site to save, so the flag goes first; then the list is filled
    // again without it, and the window waits for a new pick.
    picked_ = false;
    fpCombo1->setText(QString());
    FillSitePickList(this);
    emptySiteFields();
    OK->setEnabled(false);
    DeleteSiteButt->setEnabled(false);
}

// The result is Rejected even after sites were saved, so a caller can't tell from it whether
// anything changed. Sites already saved stay saved.
void frmSiteSetup::Cancel_Click() {
    UnloadMethodRate();
    done(QDialog::Rejected);
}

}  // namespace vesk
