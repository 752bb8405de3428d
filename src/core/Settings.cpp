// LoadSettings and SaveSettingsFile.
#include "core/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>

#include "core/Globals.h"
#include "platform/AnsiText.h"
#include "platform/DataProtection.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "platform/ModuleState.h"
#include "platform/IgnoreFailure.h"

namespace vesk {
namespace {

// A decimal text as a whole number in [lo, hi], rounded as the original's conversions did
// (half to even); nothing when it is not a number or out of range.
std::optional<int> wholeNumber(const QString& text, int lo, int hi) {
    // The trimming lets the blanks that settingsNumberText puts around a number be read back.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    // The range is tested after the rounding: with hi 255, "255.4" becomes 255 and passes, while
    // "255.5" becomes 256 and is refused. "2.5" gives 2 and "3.5" gives 4.
    const double r = std::nearbyint(v);  // the default rounding mode rounds half to even
    if (r < lo || r > hi) return std::nullopt;
    return static_cast<int>(r);
}

void setByte(Byte& var, const QString& text) {
    // Text that wholeNumber refuses, such as "abc" or "256", leaves the variable as it was, so the
    // value from an earlier step of the loading stands.
    if (auto v = wholeNumber(text, 0, 255)) var = static_cast<Byte>(*v);
}

void setInt16(std::int16_t& var, const QString& text) {
    // Refused text leaves the variable unchanged, as in setByte: "40000" does not alter the number
    // of copies.
    if (auto v = wholeNumber(text, -32768, 32767)) var = static_cast<std::int16_t>(*v);
}

// Line 18 and 19 of the file: empty, not a number, or above 1 counts as "0".
QString onOffText(const QString& line) {
    bool ok = false;
    const double v = line.trimmed().toDouble(&ok);
    // The number serves only for the test; a line that passes is returned as text, with its
    // blanks, so " 1 " stays " 1 ".
    if (line.trimmed().isEmpty() || !ok || v > 1) return QStringLiteral("0");
    return line;
}

// The data folder always ends in the separator; an empty one is the default data folder, never
// the root of the file system.
QString dataFolderOf(const QString& text) {
    if (text.trimmed().isEmpty()) return fixedPaths().defaultDataFolder;
    return withTrailingSeparator(text);
}

// Keeps the message of readStoredPassword to one showing a run, however often the settings are
// loaded.
bool gPasswordUnreadableTold = false;

// The stored password, unprotected. A value that cannot be unprotected is not a password: the
// user is asked to enter it again, and the variable is left empty.
void readStoredPassword() {
    const QString stored = GetSetting(QStringLiteral("ePassword"), QString());
    const Unprotected u = unprotectForUser(stored);
    if (!u.ok()) {
        gbl().gblEFilePassword.clear();
        if (!gPasswordUnreadableTold) {
            gPasswordUnreadableTold = true;
            MsgBox(QStringLiteral("The stored eFile password can no longer be read on this computer.\r"
                                  "Please enter it again in Settings."),
                   vbExclamation, QStringLiteral("eFile Password"));
        }
        return;
    }
    // Upper case is applied to the variable only. The store keeps the password as it was entered,
    // and each load converts it again.
    gbl().gblEFilePassword = u.text.toUpper();
    // Storing it again puts the protected form in place of the clear one. The test for empty keeps
    // a missing password from being written back as a setting.
    if (u.kind == Unprotected::Kind::Clear && !stored.isEmpty()) StoreEFilePassword(u.text);  // an older clear value
}

// Carries the file into the variables and from there into the settings store. LoadSettings then
// reads the store back, so a value in the file wins over the stored one. When the file cannot be
// read, the store stays as it is.
void readSettingsFile(const QString& path) {
    QStringList lines;
    if (!readAnsiLines(path, lines)) return;
    Globals& g = gbl();
    QString clearPassword;
    // One reader a line, in the file's order. A line the file does not have leaves that variable
    // and every later one as they were.
    const std::function<void(const QString&)> readers[] = {
        [&](const QString& t) { g.gblDataPath = dataFolderOf(t); },
        [&](const QString& t) { g.gblPrepOnForms = t; },
        [&](const QString& t) { g.gblPrinterName = t; },
        [&](const QString& t) { setByte(g.gblSoftFonts, t); },
        [&](const QString& t) { setByte(g.gblPausePrint, t); },
        [&](const QString& t) { setByte(g.gblProForma, t); },
        [&](const QString& t) { setInt16(g.gblCopies, t); },
        [&](const QString& t) { g.gblPrep1 = t; },
        [&](const QString& t) { g.gblPrep2 = t; },
        [&](const QString& t) { g.gblPrepTrans1 = t; },
        [&](const QString& t) { g.gblPrepTrans2 = t; },
        [&](const QString& t) { g.gblPrepTrans3 = t; },
        [&](const QString& t) { g.gblEFilePreparerName = t; },
        [&](const QString& t) { g.gblEFilePreparerPhone = t; },
        [&](const QString& t) { g.gblETIN = t; },
        [&](const QString& t) { clearPassword = t; },
        [&](const QString& t) { g.gblEFIN = t; },
        [&](const QString& t) { g.gblNoPreview = onOffText(t); },
        [&](const QString& t) { setByte(g.gblNoHardCopy, onOffText(t)); },
        [&](const QString& t) { g.gblPrintMethod = t; },
    };
    // The shorter of the two lengths: lines beyond the last reader are ignored, and a file of 15
    // lines fills the variables up to gblETIN and leaves those from gblEFIN on.
    const qsizetype count = std::min<qsizetype>(lines.size(), std::size(readers));
    for (qsizetype i = 0; i < count; ++i) readers[i](lines.at(i));
    if (g.gblPrintMethod.isEmpty()) g.gblPrintMethod = QStringLiteral("PCL");

    // Each variable is saved, also one whose line the file lacks; the store then gets what the
    // variable held before.
    SaveSetting(QStringLiteral("DataPath"), g.gblDataPath);
    SaveSetting(QStringLiteral("PrepOnForms"), g.gblPrepOnForms);
    SaveSetting(QStringLiteral("VeskPrinter"), g.gblPrinterName);
    SaveSetting(QStringLiteral("SoftFonts"), QString::number(g.gblSoftFonts));
    SaveSetting(QStringLiteral("PausePrint"), QString::number(g.gblPausePrint));
    SaveSetting(QStringLiteral("ProForma"), QString::number(g.gblProForma));
    SaveSetting(QStringLiteral("Copies"), QString::number(g.gblCopies));
    SaveSetting(QStringLiteral("Prep1"), g.gblPrep1);
    SaveSetting(QStringLiteral("Prep2"), g.gblPrep2);
    SaveSetting(QStringLiteral("PrepTrans1"), g.gblPrepTrans1);
    SaveSetting(QStringLiteral("PrepTrans2"), g.gblPrepTrans2);
    SaveSetting(QStringLiteral("PrepTrans3"), g.gblPrepTrans3);
    SaveSetting(QStringLiteral("eFilePreparerName"), g.gblEFilePreparerName);
    SaveSetting(QStringLiteral("eFilePreparerPhone"), g.gblEFilePreparerPhone);
    SaveSetting(QStringLiteral("ETIN"), g.gblETIN);
    // The file never carries the password; a non-empty line is an older file's clear value.
    if (!clearPassword.isEmpty()) {
        // The password goes to the store and not to gblEFilePassword; readStoredPassword fetches
        // it from there later in the same load. One that cannot be unprotected leaves the stored
        // password alone.
        const Unprotected u = unprotectForUser(clearPassword);
        if (u.ok()) StoreEFilePassword(u.text);
    }
    SaveSetting(QStringLiteral("EFIN"), g.gblEFIN);
    SaveSetting(QStringLiteral("NoPreview"), g.gblNoPreview);
    SaveSetting(QStringLiteral("NoHardCopy"), QString::number(g.gblNoHardCopy));
    SaveSetting(QStringLiteral("PrintMethod"), g.gblPrintMethod);
}

QString defaultPrinter() {
    // The hook may be unset; the printer name is then empty, and LoadSettings loads no soft fonts
    // for it.
    return settingsHooks().defaultPrinterName ? settingsHooks().defaultPrinterName() : QString();
}

}  // namespace

SettingsHooks& settingsHooks() {
    static SettingsHooks hooks;
    return hooks;
}

namespace {
// Runs with the other state resets: the hooks are unset again, and the message about an unreadable
// password can be shown once more.
[[maybe_unused]] const bool kSettingsResetRegistered = registerStateReset([] {
    settingsHooks() = SettingsHooks();
    gPasswordUnreadableTold = false;
});
}  // namespace

// The sign or a blank stands in front and a blank behind: 3 gives " 3 " and -3 gives "-3 ".
QString settingsNumberText(int value) {
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(std::abs(value)) + QLatin1Char(' ');
}

QString exactWidth(const QString& text, int width) {
    // The last argument cuts longer text, so the result has the width in both directions: at width
    // 5, "Ann" gets two blanks and "Annabel" becomes "Annab".
    return text.leftJustified(width, QLatin1Char(' '), true);
}

bool StoreEFilePassword(const QString& password) {
    // An empty password is stored as empty text without protection, because below an empty result
    // of protectForUser means that it failed.
    if (password.isEmpty()) return SaveSetting(QStringLiteral("ePassword"), QString());
    Status status;
    const QString stored = protectForUser(password, &status);
    // Returning before the save leaves the password stored earlier in place.
    if (stored.isEmpty()) return false;
    return SaveSetting(QStringLiteral("ePassword"), stored);
}

// Works in two passes: the settings file, if there is one, is copied into the store, then the
// variables are filled from the store with defaults for what is missing. The archive folders are
// not rebuilt here, so setTaxYearValues or rebuildArchivePaths has to follow once the data path is
// known.
void LoadSettings() {
    Globals& g = gbl();
    const QString file = findFileNoCase(programFolder(), QLatin1String(kSettingsFileName));
    if (!file.isEmpty() && QFileInfo(file).isFile()) readSettingsFile(file);

    // The default printer is saved as soon as it is chosen, so a later change of the system's
    // default does not change the program's printer. If there is no default either, the setting
    // stays empty and the next load asks again.
    if (GetSetting(QStringLiteral("VeskPrinter"), QString()).isEmpty()) {
        const QString printer = defaultPrinter();
        SaveSetting(QStringLiteral("VeskPrinter"), printer);
        g.gblPrinterName = printer;
    }

    // The default given to GetSetting serves a missing setting; dataFolderOf also catches one that
    // is there but blank, and adds the separator that other code relies on when it appends file
    // names.
    g.gblDataPath = dataFolderOf(GetSetting(QStringLiteral("DataPath"), fixedPaths().defaultDataFolder));
    if (QDir::isRelativePath(g.gblDataPath)) {
        // A relative path names another folder from every working folder the program starts in: another
        // client list. Refused as the settings window refuses it; the default folder serves until it is set.
        MsgBox(QStringLiteral("The Data Path must be a full path, beginning with /:\r%1\r\rThe default Data Path %2 is "
                              "used. Set the Data Path in Settings.")
                   .arg(g.gblDataPath, fixedPaths().defaultDataFolder),
               vbOKOnly + vbExclamation, QStringLiteral("Set Data Path"));
        // Only the variable is replaced. The refused path stays in the store, so the message comes
        // again at the next load unless another path has been saved by then.
        g.gblDataPath = fixedPaths().defaultDataFolder;
    }
    g.gblPrepOnForms = GetSetting(QStringLiteral("PrepOnForms"), QStringLiteral("PrepDate"));
    g.gblPrinterName = GetSetting(QStringLiteral("VeskPrinter"), defaultPrinter());
    setByte(g.gblSoftFonts, GetSetting(QStringLiteral("SoftFonts"), QStringLiteral("1")));
    setByte(g.gblPausePrint, GetSetting(QStringLiteral("PausePrint"), QStringLiteral("1")));
    setByte(g.gblProForma, GetSetting(QStringLiteral("ProForma"), QStringLiteral("1")));
    setInt16(g.gblCopies, GetSetting(QStringLiteral("Copies"), QStringLiteral("1")));
    g.gblPrep1 = GetSetting(QStringLiteral("Prep1"), QString());
    g.gblPrep2 = GetSetting(QStringLiteral("Prep2"), QString());
    g.gblPrepTrans1 = GetSetting(QStringLiteral("PrepTrans1"), QString());
    g.gblPrepTrans2 = GetSetting(QStringLiteral("PrepTrans2"), QString());
    g.gblPrepTrans3 = GetSetting(QStringLiteral("PrepTrans3"), QString());
    // The fixed widths are made here and not in readSettingsFile, so they hold whether the value
    // came from the file or from the store. A missing name becomes 30 blanks, not empty text.
    g.gblEFilePreparerName = exactWidth(GetSetting(QStringLiteral("eFilePreparerName"), QString()), 30);
    g.gblEFilePreparerPhone = exactWidth(GetSetting(QStringLiteral("eFilePreparerPhone"), QString()), 10);
    g.gblETIN = GetSetting(QStringLiteral("ETIN"), QString()).toUpper();
    // Must come after readSettingsFile, which may just have stored a password taken from an older
    // file.
    readStoredPassword();
    g.gblEFIN = GetSetting(QStringLiteral("EFIN"), QString()).toUpper();
    g.gblNoPreview = GetSetting(QStringLiteral("NoPreview"), QStringLiteral("0"));
    setByte(g.gblNoHardCopy, GetSetting(QStringLiteral("NoHardCopy"), QStringLiteral("0")));
    g.gblPrintMethod = GetSetting(QStringLiteral("PrintMethod"), QStringLiteral("PCL"));
    // Catches a setting that is present but empty, for which the default above does not serve.
    if (g.gblPrintMethod.isEmpty()) g.gblPrintMethod = QStringLiteral("PCL");

    g.gblAttachedSchedules.clear();

    // Stands last because it needs the final printer name and font setting. Only the value 1 loads
    // the fonts, and an unset hook skips the step.
    if (g.gblSoftFonts == 1 && !g.gblPrinterName.isEmpty() && settingsHooks().loadSoftFonts)
        settingsHooks().loadSoftFonts(g.gblPrinterName, programFile(QStringLiteral("T_fonts.dat")));
}

// The next LoadSettings lets this file win over the store, so a setting changed in the store alone
// would be undone at the next start; OpenDatabases therefore saves a new data path in both. The
// data path is also put right in the variable itself, not just in the written line.
void SaveSettingsFile() {
    Globals& g = gbl();
    g.gblDataPath = dataFolderOf(g.gblDataPath);
    // The file has no keys: a line's place is its meaning, so this list and the readers in
    // readSettingsFile must keep the same order. The empty password line holds the 16th place;
    // without it gblEFIN would be read as a password and each later value would move up by one.
    const QStringList lines = {
        g.gblDataPath,
        g.gblPrepOnForms,
        g.gblPrinterName,
        settingsNumberText(g.gblSoftFonts),
        settingsNumberText(g.gblPausePrint),
        settingsNumberText(g.gblProForma),
        settingsNumberText(g.gblCopies),
        g.gblPrep1,
        g.gblPrep2,
        g.gblPrepTrans1,
        g.gblPrepTrans2,
        g.gblPrepTrans3,
        g.gblEFilePreparerName,
        g.gblEFilePreparerPhone,
        g.gblETIN.toUpper(),
        QString(),  // the password is never written to the file
        g.gblEFIN.toUpper(),
        g.gblNoPreview,
        settingsNumberText(g.gblNoHardCopy),
        g.gblPrintMethod,
    };
    ignoreFailure("a program folder that cannot be written leaves the file as it was; the start says so",
                  writeAnsiLines(programFile(QLatin1String(kSettingsFileName)), lines));
}

}  // namespace vesk
