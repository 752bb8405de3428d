// Reading and writing the twenty settings: the settings file, the store, defaults and the password.
#include <gtest/gtest.h>

#include <QFile>

#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/AnsiText.h"
#include "platform/DataProtection.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "support/Fakes.h"
#include "support/Golden.h"
#include "support/TestFolder.h"

using namespace vesk;

namespace {

// Covers how settings travel between VeskSettings.ini in the program folder, the keyed settings
// store and the globals. LoadSettings() prefers a line of the file to the stored value, copies
// what it read into the store and falls back to defaults at a first start; SaveSettingsFile()
// writes the globals back as twenty lines. The password is the exception: it is kept protected in
// the store, and its line in the file is written empty. Tests prepare the file or the keys first,
// then load, then compare globals and store.
struct SettingsFixture : ::testing::Test {
    test::TestFolder folder;
    QStringList fontLoads;
    SettingsFixture() {
        settingsHooks().defaultPrinterName = [] { return QStringLiteral("HP_LaserJet"); };
        // Records each font load as "printer|file". It captures the fixture, so the destructor has
        // to take the hooks out before the object is gone.
        settingsHooks().loadSoftFonts = [this](const QString& printer, const QString& file) {
            fontLoads << printer + "|" + file;
        };
    }
    ~SettingsFixture() override { settingsHooks() = SettingsHooks(); }

    void writeFile(const QStringList& lines) {
        ASSERT_TRUE(writeAnsiLines(programFile(QStringLiteral("VeskSettings.ini")), lines));
    }
    QStringList fullFile() const {
        return {"/srv/data", "PrepOnly", "Office", " 1 ", " 0 ", " 1 ", " 2 ", "P1", "P2", "T1", "T2", "T3",
                "Name", "3125551234", "etin1", "", "efin1", " 1 ", " 0 ", "PDF"};
    }
};

}  // namespace

TEST_F(SettingsFixture, FirstStartWithoutFileOrKeysGivesTheDefaults) {
    LoadSettings();
    const Globals& g = gbl();
    EXPECT_EQ(g.gblDataPath, fixedPaths().defaultDataFolder);
    EXPECT_EQ(g.gblPrepOnForms, "PrepDate");
    EXPECT_EQ(g.gblPrinterName, "HP_LaserJet");
    // The printer found at the first start is stored as well, so later starts do not depend on
    // what the default printer is then.
    EXPECT_EQ(GetSetting("VeskPrinter"), "HP_LaserJet");
    EXPECT_EQ(g.gblSoftFonts, 1);
    EXPECT_EQ(g.gblPausePrint, 1);
    EXPECT_EQ(g.gblProForma, 1);
    EXPECT_EQ(g.gblCopies, 1);
    EXPECT_EQ(g.gblEFilePreparerName, QString(30, ' '));
    EXPECT_EQ(g.gblEFilePreparerPhone, QString(10, ' '));
    EXPECT_EQ(g.gblNoPreview, "0");
    EXPECT_EQ(g.gblPrintMethod, "PCL");
    EXPECT_EQ(fontLoads, QStringList({"HP_LaserJet|" + programFile("T_fonts.dat")}));
}

TEST_F(SettingsFixture, FileWinsAndIsCopiedIntoTheStore) {
    writeFile(fullFile());
    // This value has no line in the file; it is filled here to show that a load clears it.
    gbl().gblAttachedSchedules = "Food";
    LoadSettings();
    const Globals& g = gbl();
    EXPECT_EQ(g.gblDataPath, "/srv/data/");
    EXPECT_EQ(g.gblSoftFonts, 1);
    EXPECT_EQ(g.gblPausePrint, 0);
    EXPECT_EQ(g.gblProForma, 1);
    EXPECT_EQ(g.gblCopies, 2);
    EXPECT_EQ(g.gblETIN, "ETIN1");
    EXPECT_EQ(g.gblEFIN, "EFIN1");
    // The preview switch is kept as the text read, blanks included, whereas the numeric settings
    // are converted and stored without blanks.
    EXPECT_EQ(g.gblNoPreview, " 1 ");
    EXPECT_EQ(g.gblPrintMethod, "PDF");
    EXPECT_EQ(g.gblEFilePreparerName, "Name" + QString(26, ' '));
    EXPECT_TRUE(g.gblAttachedSchedules.isEmpty());
    EXPECT_EQ(GetSetting("SoftFonts"), "1");
    EXPECT_EQ(GetSetting("PausePrint"), "0");
    EXPECT_EQ(GetSetting("Copies"), "2");
    EXPECT_EQ(GetSetting("DataPath"), "/srv/data/");
    EXPECT_EQ(GetSetting("ePassword", "none"), "none");  // an empty line 16 leaves the password alone
}

TEST_F(SettingsFixture, OnOffLinesAndBadNumbers) {
    struct Case { QString line18, line4; QString noPreview; int softFonts; };
    const Case cases[] = {
        {"2", " 1 ", "0", 1}, {"x", "", "0", 0}, {"", "300", "0", 0}, {" 1 ", "abc", " 1 ", 0}, {"1", " 0 ", "1", 0},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the file and stored values of the one before from
        // deciding the result.
        test::TestFolder local;
        resetGlobals();
        QStringList lines = fullFile();
        lines[17] = c.line18;
        lines[3] = c.line4;
        writeFile(lines);
        LoadSettings();
        EXPECT_EQ(gbl().gblNoPreview, c.noPreview) << c.line18.toStdString();
        EXPECT_EQ(gbl().gblSoftFonts, c.softFonts) << c.line4.toStdString();
    }
}

TEST_F(SettingsFixture, ShortFileAtFirstStartAndAtRestart) {
    // Ten lines end at "T1". The rest take their defaults, and these are written to the store too.
    writeFile(fullFile().mid(0, 10));
    LoadSettings();
    EXPECT_EQ(gbl().gblPrepTrans1, "T1");
    EXPECT_EQ(gbl().gblPrintMethod, "PCL");
    EXPECT_EQ(GetSetting("NoHardCopy", "x"), "0");
    EXPECT_EQ(GetSetting("PrepTrans2", "x"), "");

    // At a restart the unread lines keep what the run had.
    SaveSetting("PrintMethod", "PDF");
    gbl().gblPrintMethod = "PDF";
    // The first load stored PrepTrans2 as an empty text, so finding "kept" after the second shows
    // that the value in memory is left alone and not read from the store again.
    gbl().gblPrepTrans2 = "kept";
    LoadSettings();
    EXPECT_EQ(gbl().gblPrintMethod, "PDF");
    EXPECT_EQ(gbl().gblPrepTrans2, "kept");
}

TEST_F(SettingsFixture, EmptyDataPathIsTheDefaultFolderNeverTheRoot) {
    SaveSetting("DataPath", "");
    LoadSettings();
    // A slash is added to the end of the data path; added to an empty one it would give "/", so
    // the empty case has to be caught first.
    EXPECT_EQ(gbl().gblDataPath, fixedPaths().defaultDataFolder);
    SaveSetting("DataPath", "/srv/x");
    LoadSettings();
    EXPECT_EQ(gbl().gblDataPath, "/srv/x/");
}

TEST_F(SettingsFixture, ARelativeDataPathIsRefusedAtStart) {
    // From the settings file (which wins) and from the store alike: relative, it would name another folder
    // from every folder the program is started in.
    struct Case { const char* trace; QString fileLine, stored; };
    const Case cases[] = {
        {"file", "My VeskTaxIL Data", "/srv/x"},
        {"store", "", "./data"},
        {"store, home shorthand", "", "~/data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        // A file left by the case before would win over the store, and the store cases would never
        // be tested.
        QFile::remove(programFile(kSettingsFileName));
        if (!c.fileLine.isEmpty()) writeFile({c.fileLine});
        SaveSetting("DataPath", c.stored);
        test::ScriptedMessageBoxes boxes;
        boxes.answer(vbOK);
        LoadSettings();
        EXPECT_EQ(gbl().gblDataPath, fixedPaths().defaultDataFolder);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].title, "Set Data Path");
        // In the first case the store holds the valid "/srv/x", yet the default folder is used: a
        // refused line in the file does not fall back to the store. The message shows the path
        // with its slash already added, so "./data" appears as "./data/".
        const QString relative = c.fileLine.isEmpty() ? c.stored : c.fileLine;
        EXPECT_EQ(boxes.shown()[0].text, "The Data Path must be a full path, beginning with /:\r" + relative +
                                             "/\r\rThe default Data Path " + fixedPaths().defaultDataFolder +
                                             " is used. Set the Data Path in Settings.");
    }
}

TEST_F(SettingsFixture, PasswordIsStoredProtectedAndNeverWrittenToTheFile) {
    QStringList lines = fullFile();
    lines[15] = "oldclear";  // an older file's clear password
    writeFile(lines);
    LoadSettings();
    EXPECT_EQ(gbl().gblEFilePassword, "OLDCLEAR");
    const QString stored = GetSetting("ePassword");
    EXPECT_TRUE(isProtectedText(stored));
    EXPECT_FALSE(stored.contains("oldclear", Qt::CaseInsensitive));

    SaveSettingsFile();
    QStringList written;
    ASSERT_TRUE(readAnsiLines(programFile(QStringLiteral("VeskSettings.ini")), written));
    ASSERT_EQ(written.size(), 20);
    EXPECT_EQ(written[15], "");

    // The next start reads the file with its empty line 16: the password stays.
    resetGlobals();
    LoadSettings();
    EXPECT_EQ(gbl().gblEFilePassword, "OLDCLEAR");
}

TEST_F(SettingsFixture, ClearStoredPasswordIsProtectedAndAnUnreadableOneIsNotUsed) {
    SaveSetting("ePassword", "secret");
    LoadSettings();
    EXPECT_EQ(gbl().gblEFilePassword, "SECRET");
    EXPECT_TRUE(isProtectedText(GetSetting("ePassword")));

    // The key file is lost: the stored value is refused and the user told, once.
    QFile::remove(fixedPaths().configFolder + "/protection.key");
    test::ScriptedMessageBoxes boxes;
    boxes.answer(vbOK);
    LoadSettings();
    // The first load had left SECRET in the global. It must be cleared, or the program would go on
    // using a password it can no longer read.
    EXPECT_TRUE(gbl().gblEFilePassword.isEmpty());
    EXPECT_TRUE(isProtectedText(GetSetting("ePassword")));  // not overwritten
    ASSERT_EQ(boxes.shown().size(), 1);
}

TEST_F(SettingsFixture, SettingsFileLines) {
    Globals& g = gbl();
    g.gblDataPath = "/srv/data";
    g.gblPrepOnForms = "PrepOnly";
    g.gblPrinterName = "Office";
    g.gblSoftFonts = 1;
    g.gblPausePrint = 0;
    g.gblProForma = 1;
    // A negative number shows the format: a minus sign takes the place of the leading blank,
    // giving "-2 " beside " 1 ", and the blank after the number stays.
    g.gblCopies = -2;
    g.gblETIN = "etin";
    g.gblEFilePassword = "SECRET";
    g.gblNoPreview = "0";
    g.gblPrintMethod = "PCL";
    SaveSettingsFile();
    EXPECT_EQ(g.gblDataPath, "/srv/data/");
    const QByteArray expected =
        "/srv/data/\r\nPrepOnly\r\nOffice\r\n 1 \r\n 0 \r\n 1 \r\n-2 \r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nETIN\r\n\r\n\r\n0\r\n 0 \r\nPCL\r\n";
    EXPECT_TRUE(test::sameBytes(expected, folder.read("program/VeskSettings.ini")));
}
