// The settings window's load and OK.
#include "core/SettingsApply.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "core/DataFolder.h"
#include "core/Databases.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "platform/WindowHost.h"

namespace vesk {
namespace {

// Turns the setting variables into plain fields for the settings window and carries the edited
// fields back. SettingsLoad only reads. ApplySettings works in a fixed order: it checks the e-file
// fields, has unsaved work settled, changes the data folder, then updates each variable together
// with its store entry, and writes the settings file last. Until the first setting is stored, a
// step can still end OK with StayOpen; after that the run goes through to Close or Restart, even
// when the password could not be stored. The restart flag in the shared globals decides between
// those two.
bool wrongLength(const QString& text, int needed) { return !text.isEmpty() && text.size() < needed; }

// `what` completes the sentence "You must enter a ...", so callers pass it without an article.
void tellWrongLength(const QString& what) {
    MsgBox(QStringLiteral("You must enter a %1.\r(Or delete everyting in this field.)").arg(what), vbOKOnly,
           QStringLiteral("Wrong number of characters in field"));
}

// Writes to the store only when the flag differs from the variable. The variable must change as
// well, since SaveSettingsFile writes the file from the variables.
void storeFlag(Byte& var, bool checked, const char* key) {
    const Byte value = checked ? 1 : 0;
    if (value == var) return;
    var = value;
    SaveSetting(QLatin1String(key), QString::number(value));
}

// The text counterpart of storeFlag. The comparison is exact, so a caller that wants case ignored
// converts the text first, as is done for EFIN and ETIN.
void storeText(QString& var, const QString& text, const char* key) {
    if (text == var) return;
    var = text;
    SaveSetting(QLatin1String(key), text);
}

// Step 5 of OK: false when the window must stay open (the field is then set back).
bool changeDataFolder(SettingsFields& f) {
    Globals& g = gbl();
    // An emptied path means "keep the current folder": the field is filled again and OK goes on.
    if (f.dataPath.isEmpty()) {
        f.dataPath = g.gblDataPath;
        return true;
    }
    if (QDir::isRelativePath(f.dataPath)) {
        // A relative path would name another folder from every working folder the program starts in.
        MsgBox(QStringLiteral("The Data Path must be a full path, beginning with /:\r") + f.dataPath, vbOKOnly + vbExclamation,
               QStringLiteral("Set Data Path"));
        f.dataPath = g.gblDataPath;
        return false;
    }
    // The separator has to be there before the database file name is appended directly to the path
    // below.
    f.dataPath = withTrailingSeparator(f.dataPath);
    // The same folder written another way ("//", "/./", a symbolic link) is no change; folders that differ by
    // case are different folders here.
    if (isCurrentDataFolder(f.dataPath)) {
        // The spelling already in use goes back into the field, so one folder does not end up
        // under two spellings.
        f.dataPath = g.gblDataPath;
        return true;
    }
    // The client database file decides the route: without it the present data is moved to the new
    // folder, with it the folder already holds data and the append window takes over.
    if (!QFileInfo(f.dataPath + QLatin1String(kClientDatabaseFile)).isFile()) {
        // The second button, No, is the default, so pressing Enter by habit does not move the
        // data.
        const int answer = MsgBox(QStringLiteral("No Data Files Found in new path. Create this Path if needed and copy Data Files to it?"),
                                  vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Set Data Path"));
        if (answer != vbYes) {
            f.dataPath = g.gblDataPath;
            return false;
        }
        const Status moved = MoveDataToNewFolder(f.dataPath);
        if (!moved) {
            MsgBox(moved.message());
            f.dataPath = g.gblDataPath;
            return false;
        }
        return true;
    }
    // Cleared before the window opens because it is read right after: a value left by an earlier
    // cancelled append would count as a refusal now. The target also has to be set before the
    // window is shown.
    g.gblDataAppendCancelled = false;
    setDataAppendTarget(f.dataPath);
    windowHost().showModal(QStringLiteral("frmDataAppend"));
    if (g.gblDataAppendCancelled) {
        f.dataPath = g.gblDataPath;
        return false;
    }
    return true;
}

}  // namespace

// Cuts the digit groups out by position: in "(312)555-1234" they start at 1, 5 and 9, which gives
// "3125551234". Blanks are removed only to count; with fewer than ten characters left the result
// is ten blanks, so a stored phone keeps its width.
QString phoneDigits(const QString& masked) {
    const QString digits = masked.mid(1, 3) + masked.mid(5, 3) + masked.mid(9, 4);
    QString trimmed = digits;
    trimmed.remove(QLatin1Char(' '));
    return trimmed.size() < 10 ? QString(10, QLatin1Char(' ')) : digits;
}

// Only digits count, not the mask's literals: "(312)555-    " has six and is refused, while an
// untouched mask has none and passes.
bool phoneTypedInPart(const QString& masked) {
    const auto digits = std::count_if(masked.cbegin(), masked.cend(), [](QChar c) { return c.isDigit(); });
    return digits != 0 && digits != 10;
}

SettingsFields SettingsLoad() {
    const Globals& g = gbl();
    SettingsFields f;
    f.dataPath = g.gblDataPath;
    f.printer = g.gblPrinterName;
    f.softFonts = g.gblSoftFonts == 1;
    f.pausePrint = g.gblPausePrint == 1;
    f.prep1 = g.gblPrep1;
    f.prep2 = g.gblPrep2;
    f.prepTrans1 = g.gblPrepTrans1;
    f.prepTrans2 = g.gblPrepTrans2;
    f.prepTrans3 = g.gblPrepTrans3;
    f.proForma = g.gblProForma == 1;
    f.preparerName = g.gblEFilePreparerName;
    const QString& phone = g.gblEFilePreparerPhone;
    // Rebuilds the mask that phoneDigits takes apart. Ten stored blanks give "(   )   -    ",
    // which reads as no phone on the next OK.
    f.preparerPhone = QLatin1Char('(') + phone.mid(0, 3) + QLatin1Char(')') + phone.mid(3, 3) + QLatin1Char('-') + phone.mid(6, 4);
    f.efin = g.gblEFIN;
    // Any text other than the two tested, an empty one included, loads as PrepNothing.
    f.etin = g.gblETIN;
    f.password = g.gblEFilePassword;
    f.prepInfo = g.gblPrepOnForms == QLatin1String("PrepDate")   ? SettingsFields::PrepInfo::PrepDate
                 : g.gblPrepOnForms == QLatin1String("PrepOnly") ? SettingsFields::PrepInfo::PrepOnly
                                                                  : SettingsFields::PrepInfo::PrepNothing;
    f.copies = g.gblCopies;
    // Compared as a number because the variable is text and may carry blanks: " 1 " counts as 1,
    // and text that is no number gives 0.
    f.noPreview = g.gblNoPreview.trimmed().toDouble() == 1;
    f.noHardCopy = false;  // never loaded: the next OK stores it cleared
    f.pclPrint = g.gblPrintMethod == QLatin1String("PCL");
    return f;
}

ApplyOutcome ApplySettings(SettingsFields& f) {
    using Next = ApplyOutcome::Next;
    using Focus = ApplyOutcome::Focus;
    Globals& g = gbl();
    // A phone typed in part would be kept as blanks: the preparer is told, as client setup tells of a
    // client's phone.
    if (phoneTypedInPart(f.preparerPhone)) {
        MsgBox(QStringLiteral("You must enter the 10 digits of the Preparer Phone for eFile,\r"
                              "area code first, or leave the Phone number empty."),
               vbOKOnly, QStringLiteral("Phone Number Not Complete"));
        return {Next::StayOpen, Focus::Phone};
    }
    // An empty field passes, since these entries are optional; "12345" as EFIN is refused for
    // being one short. The result names the field that should get the focus.
    if (wrongLength(f.efin, 6)) { tellWrongLength(QStringLiteral("6 character eFile EFIN")); return {Next::StayOpen, Focus::EFIN}; }
    if (wrongLength(f.etin, 5)) { tellWrongLength(QStringLiteral("5 character eFile ETIN")); return {Next::StayOpen, Focus::ETIN}; }
    if (wrongLength(f.password, 6)) {
        tellWrongLength(QStringLiteral("6 character eFile Password"));
        return {Next::StayOpen, Focus::Password};
    }
    // A new data folder or print method restarts the program, which discards the open return: its
    // unsaved changes are settled first, before anything is changed.
    const bool folderChanges = !f.dataPath.isEmpty() && withTrailingSeparator(f.dataPath) != g.gblDataPath;
    const bool methodChanges = f.pclPrint != (g.gblPrintMethod == QLatin1String("PCL"));
    // With no hook set there is nothing to settle and OK continues. The empty result is StayOpen
    // with no focus, by the defaults of ApplyOutcome.
    if ((folderChanges || methodChanges) && startupHooks().settleBeforeRestart && !startupHooks().settleBeforeRestart())
        return {};
    // Reset before the folder step, not after it, so that a restart asked for during that step
    // still counts at the end.
    g.gblRestartNeeded = false;
    if (!changeDataFolder(f)) return {};

    const QString prepOn = f.prepInfo == SettingsFields::PrepInfo::PrepDate   ? QStringLiteral("PrepDate")
                           : f.prepInfo == SettingsFields::PrepInfo::PrepOnly ? QStringLiteral("PrepOnly")
                                                                               : QStringLiteral("PrepNothing");
    g.gblPrepOnForms = prepOn;
    SaveSetting(QStringLiteral("PrepOnForms"), prepOn);

    // Must run before gblPrintMethod is overwritten below, since it compares the old method with
    // the new choice: "PCL" stored and the box cleared means a restart.
    if ((f.pclPrint && g.gblPrintMethod == QLatin1String("PDF")) || (!f.pclPrint && g.gblPrintMethod == QLatin1String("PCL")))
        g.gblRestartNeeded = true;
    g.gblPrintMethod = f.pclPrint ? QStringLiteral("PCL") : QStringLiteral("PDF");
    SaveSetting(QStringLiteral("PrintMethod"), g.gblPrintMethod);

    if (f.printer != g.gblPrinterName) {
        g.gblPrinterName = f.printer;
        SaveSetting(QStringLiteral("VeskPrinter"), f.printer);
        // Tests the field, not the variable, which still holds the old choice until storeFlag runs
        // below.
        if (f.softFonts)
            MsgBox(QStringLiteral("You selected a New Printer for Vesk Tax AND Download Soft Fonts.\r"
                                  "Quit Vesk Tax and start again so fonts download to the new printer."));
    }
    storeFlag(g.gblSoftFonts, f.softFonts, "SoftFonts");
    storeFlag(g.gblPausePrint, f.pausePrint, "PausePrint");
    if (f.copies != g.gblCopies) {
        // Outside 1 to 9 the count falls back to 1, so 12 becomes 1, and the caller sees it in the
        // field. The check also comes before the narrowing to 16 bits.
        if (f.copies < 1 || f.copies > 9) f.copies = 1;
        g.gblCopies = static_cast<std::int16_t>(f.copies);
        SaveSetting(QStringLiteral("Copies"), QString::number(f.copies));
    }
    storeText(g.gblPrep1, f.prep1, "Prep1");
    storeText(g.gblPrep2, f.prep2, "Prep2");
    storeText(g.gblPrepTrans1, f.prepTrans1, "PrepTrans1");
    storeText(g.gblPrepTrans2, f.prepTrans2, "PrepTrans2");
    storeText(g.gblPrepTrans3, f.prepTrans3, "PrepTrans3");
    storeFlag(g.gblProForma, f.proForma, "ProForma");
    if (f.preparerName != g.gblEFilePreparerName) {
        // Kept at exactly 30 characters: a name of 3 letters gets 27 blanks, a longer one is cut.
        g.gblEFilePreparerName = exactWidth(f.preparerName, 30);
        SaveSetting(QStringLiteral("eFilePreparerName"), g.gblEFilePreparerName);
    }
    g.gblEFilePreparerPhone = phoneDigits(f.preparerPhone);
    SaveSetting(QStringLiteral("eFilePreparerPhone"), g.gblEFilePreparerPhone);
    // Converted before the comparison, so retyping the same code in small letters is no change.
    storeText(g.gblEFIN, f.efin.toUpper(), "EFIN");
    storeText(g.gblETIN, f.etin.toUpper(), "ETIN");
    // The variable is set before the store is tried, so the password serves this session even when
    // storing fails.
    if (f.password.toUpper() != g.gblEFilePassword) {
        g.gblEFilePassword = f.password.toUpper();
        // Kept protected, never in the clear; a password not kept must not pass for kept.
        if (!StoreEFilePassword(g.gblEFilePassword)) {
            MsgBox(QStringLiteral("The eFile password could not be stored on this computer: it is used only until the "
                                  "program ends.\rCheck that your settings folder (%1) can be written to, then enter the "
                                  "password again in Settings.")
                       .arg(fixedPaths().configFolder),
                   vbExclamation, QStringLiteral("eFile Password"));
        }
    }
    const QString noPreview = f.noPreview ? QStringLiteral("1") : QStringLiteral("0");
    if ((g.gblNoPreview.trimmed().toDouble() == 1) != f.noPreview) {
        g.gblNoPreview = noPreview;
        SaveSetting(QStringLiteral("NoPreview"), noPreview);
    }
    storeFlag(g.gblNoHardCopy, f.noHardCopy, "NoHardCopy");
    // Has to come last: the file is written from the variables, and at the next start it wins over
    // the store. Left out, the old file would undo the changes just made.
    SaveSettingsFile();
    return {g.gblRestartNeeded ? Next::Restart : Next::Close, Focus::None};
}

}  // namespace vesk
