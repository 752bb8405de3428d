// The settings window's OK: e-file checks, the data folder, what is stored and when it restarts.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "core/DataFolder.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/SettingsApply.h"
#include "core/Startup.h"
#include "platform/AnsiText.h"
#include "platform/DataProtection.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "support/Fakes.h"
#include "support/TestFolder.h"

using namespace vesk;
using Next = ApplyOutcome::Next;
using Focus = ApplyOutcome::Focus;

namespace {

// Plays the OK of the settings window. SettingsLoad() gives the filled fields, a test changes some
// of them, and ApplySettings() answers whether the window closes, stays open with the focus on a
// field, or the program restarts. The tests then compare the fields, the globals and the settings
// store, because a refusal must leave the last two as they were. The fixture stores a data path
// and puts a client database file there before LoadSettings(), so every test starts from a valid
// folder, and its destructor clears the process-wide hooks it uses.
struct ApplyFixture : ::testing::Test {
    test::TestFolder folder;
    test::ScriptedMessageBoxes boxes;
    test::RecordingWindowHost host;
    ApplyFixture() {
        // LoadSettings() asks this hook for a printer when none is stored, so it has to be in
        // place before the load below.
        settingsHooks().defaultPrinterName = [] { return QStringLiteral("Office"); };
        SaveSetting("DataPath", folder.file("data"));
        // Two letters are enough: these tests need a file of this name in the folder, not one that
        // opens as a database.
        folder.write("data/vesk_il.cdb", "db");
        LoadSettings();
        setTaxYearValues();
    }
    ~ApplyFixture() override {
        settingsHooks() = SettingsHooks();
        clientDatabaseOps() = ClientDatabaseOps();
    }
};

}  // namespace

TEST_F(ApplyFixture, UnchangedOkRewritesTheAlwaysStoredKeysAndCloses) {
    // With both keys gone, finding them again after an OK that changed nothing shows that they are
    // written each time, not only on a change.
    DeleteSetting("PrepOnForms");
    DeleteSetting("PrintMethod");
    SettingsFields f = SettingsLoad();
    EXPECT_EQ(f.preparerPhone, "(   )   -    ");
    const ApplyOutcome out = ApplySettings(f);
    EXPECT_EQ(out.next, Next::Close);
    EXPECT_EQ(GetSetting("PrepOnForms"), "PrepDate");
    EXPECT_EQ(GetSetting("PrintMethod"), "PCL");
    // The mask's brackets and dash are dropped and its 3 + 3 + 4 blank places kept, so an empty
    // phone is stored as ten spaces, not as an empty text.
    EXPECT_EQ(GetSetting("eFilePreparerPhone"), QString(10, ' '));
    QStringList lines;
    ASSERT_TRUE(readAnsiLines(programFile(QStringLiteral("VeskSettings.ini")), lines));
    EXPECT_EQ(lines.size(), 20);
}

TEST_F(ApplyFixture, EFileFieldsOfTheWrongLengthAreRefusedAndNothingIsStored) {
    struct Case { QString efin, etin, password; Focus focus; QString text; };
    const Case cases[] = {
        {"ABCDE", "", "", Focus::EFIN, "You must enter a 6 character eFile EFIN.\r(Or delete everyting in this field.)"},
        {"", "ABCD", "", Focus::ETIN, "You must enter a 5 character eFile ETIN.\r(Or delete everyting in this field.)"},
        {"", "", "ABCDE", Focus::Password, "You must enter a 6 character eFile Password.\r(Or delete everyting in this field.)"},
    };
    for (const Case& c : cases) {
        SettingsFields f = SettingsLoad();
        // A valid change beside the wrong one. That it reaches neither the store nor the globals
        // shows that the checks run before anything is saved.
        f.prep1 = "changed";
        f.efin = c.efin;
        f.etin = c.etin;
        f.password = c.password;
        boxes.answer(vbOK);
        const ApplyOutcome out = ApplySettings(f);
        EXPECT_EQ(out.next, Next::StayOpen);
        EXPECT_EQ(out.focus, c.focus);
        EXPECT_EQ(boxes.shown().last().text, c.text);
        EXPECT_EQ(boxes.shown().last().title, "Wrong number of characters in field");
        // The second argument is returned when the key is missing, which tells "never stored"
        // apart from "stored empty".
        EXPECT_EQ(GetSetting("Prep1", "unset"), QString("unset"));
        EXPECT_TRUE(gbl().gblPrep1.isEmpty());
    }
}

TEST_F(ApplyFixture, StoredValuesAndTheirForms) {
    SettingsFields f = SettingsLoad();
    f.preparerName = "Jane Roe";
    f.preparerPhone = "(312)555-1234";
    f.efin = "abc123";
    f.etin = "et123";
    f.password = "pass12";
    f.copies = 12;
    f.noHardCopy = false;
    // The global starts at 1, so the "0" found in the store afterwards has to come from the
    // unticked field.
    gbl().gblNoHardCopy = 1;
    ASSERT_EQ(ApplySettings(f).next, Next::Close);
    // 12 copies are not accepted: the field itself is set to 1, so the caller sees the value that
    // was stored.
    EXPECT_EQ(f.copies, 1);
    EXPECT_EQ(GetSetting("Copies"), "1");
    // The name is padded to a fixed 30 characters: 8 for "Jane Roe" and 22 blanks.
    EXPECT_EQ(gbl().gblEFilePreparerName, "Jane Roe" + QString(22, ' '));
    EXPECT_EQ(GetSetting("eFilePreparerPhone"), "3125551234");
    EXPECT_EQ(GetSetting("EFIN"), "ABC123");
    EXPECT_EQ(gbl().gblEFilePassword, "PASS12");
    // The running program keeps the password in clear and upper case; only the protected form goes
    // into the store.
    EXPECT_TRUE(isProtectedText(GetSetting("ePassword")));
    EXPECT_EQ(GetSetting("NoHardCopy"), "0");

    // A wholly blank mask is a valid entry and clears the stored number, unlike one filled in
    // part.
    f.preparerPhone = "(   )   -    ";
    ASSERT_EQ(ApplySettings(f).next, Next::Close);
    EXPECT_EQ(GetSetting("eFilePreparerPhone"), QString(10, ' '));
}

TEST_F(ApplyFixture, APhoneTypedInPartIsRefusedAndTheStoredOneKept) {
    SettingsFields f = SettingsLoad();
    f.preparerPhone = "(312)555-1234";
    ASSERT_EQ(ApplySettings(f).next, Next::Close);
    // Eight digits, one digit and an area code alone: anything between none and ten is refused.
    for (const char* partial : {"(312)555-12  ", "(3  )   -    ", "(312)   -    "}) {
        SCOPED_TRACE(partial);
        f = SettingsLoad();
        f.preparerPhone = partial;
        f.prep1 = "not stored";
        boxes.answer(vbOK);
        const ApplyOutcome out = ApplySettings(f);
        EXPECT_EQ(out.next, Next::StayOpen);
        EXPECT_EQ(out.focus, Focus::Phone);
        EXPECT_EQ(boxes.shown().last().title, "Phone Number Not Complete");
        EXPECT_EQ(boxes.shown().last().text, "You must enter the 10 digits of the Preparer Phone for eFile,\r"
                                             "area code first, or leave the Phone number empty.");
        EXPECT_EQ(GetSetting("eFilePreparerPhone"), "3125551234");
        EXPECT_EQ(gbl().gblEFilePreparerPhone, "3125551234");
        EXPECT_EQ(GetSetting("Prep1", "unset"), QString("unset"));
    }
}

TEST_F(ApplyFixture, PrintMethodRestartsPrinterDoesNot) {
    SettingsFields f = SettingsLoad();
    f.printer = "Lab Laser";
    f.softFonts = true;
    boxes.answer(vbOK);
    EXPECT_EQ(ApplySettings(f).next, Next::Close);
    // A new printer brings a message but no restart.
    EXPECT_TRUE(boxes.shown().last().text.startsWith("You selected a New Printer"));
    EXPECT_EQ(GetSetting("VeskPrinter"), "Lab Laser");

    // The fields are loaded afresh, so the print method is the only difference left and the
    // restart can be put down to it alone.
    f = SettingsLoad();
    f.pclPrint = false;
    EXPECT_EQ(ApplySettings(f).next, Next::Restart);
    EXPECT_EQ(gbl().gblPrintMethod, "PDF");
}

TEST_F(ApplyFixture, DataFolderField) {
    // Empty, or the same folder however written: unchanged.
    ASSERT_TRUE(QFile::link(folder.file("data"), folder.file("link")));
    for (const QString& text : {QString(), folder.file("data"), folder.file("data/"), folder.file("data//"),
                                folder.file("data/./"), folder.file("link"), folder.file("link/")}) {
        SCOPED_TRACE(text.toStdString());
        SettingsFields f = SettingsLoad();
        f.dataPath = text;
        EXPECT_EQ(ApplySettings(f).next, Next::Close);
        // However the folder was written, the field goes back to the form already in use, with one
        // slash at the end.
        EXPECT_EQ(f.dataPath, folder.file("data/"));
    }
    // A folder without a client database, answered No: set back, window stays open.
    SettingsFields f = SettingsLoad();
    f.dataPath = folder.file("empty");
    f.prep1 = "not stored";
    boxes.answer(vbNo);
    EXPECT_EQ(ApplySettings(f).next, Next::StayOpen);
    EXPECT_EQ(boxes.shown().last().title, "Set Data Path");
    // No is the default button, so pressing Enter keeps the present folder.
    EXPECT_EQ(boxes.shown().last().style, vbYesNo + vbQuestion + vbDefaultButton2);
    EXPECT_EQ(f.dataPath, folder.file("data/"));
    EXPECT_TRUE(gbl().gblPrep1.isEmpty());
}

// A relative data path would name another folder from every working folder: refused, set back.
TEST_F(ApplyFixture, APasswordThatCouldNotBeStoredIsReported) {
    // A protection key cut short: nothing can be protected under it, and it is never replaced.
    QDir().mkpath(fixedPaths().configFolder);
    QFile key(fixedPaths().configFolder + "/protection.key");
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write("short");
    key.close();
    SettingsFields f = SettingsLoad();
    f.password = "pass12";
    boxes.answer(vbOK);
    // The failure does not hold the window open. The password stays in memory for this run, the
    // store gets nothing, and the box tells the user that it will be gone at the next start.
    EXPECT_EQ(ApplySettings(f).next, Next::Close);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "eFile Password");
    EXPECT_EQ(boxes.shown()[0].text, "The eFile password could not be stored on this computer: it is used only until the "
                                     "program ends.\rCheck that your settings folder (" + fixedPaths().configFolder +
                                     ") can be written to, then enter the password again in Settings.");
    EXPECT_EQ(GetSetting("ePassword"), "");
    EXPECT_EQ(gbl().gblEFilePassword, "PASS12");
}

TEST_F(ApplyFixture, RelativeDataFolderIsRefused) {
    // "./data" and "~/data" are refused like a bare name: a full path begins with a slash, and the
    // home shorthand is not expanded.
    for (const QString& text : {QStringLiteral("My VeskTaxIL Data"), QStringLiteral("./data"), QStringLiteral("~/data")}) {
        SCOPED_TRACE(text.toStdString());
        SettingsFields f = SettingsLoad();
        f.dataPath = text;
        boxes.answer(vbOK);
        EXPECT_EQ(ApplySettings(f).next, Next::StayOpen);
        EXPECT_EQ(boxes.shown().last().title, "Set Data Path");
        EXPECT_TRUE(boxes.shown().last().text.startsWith("The Data Path must be a full path")) << boxes.shown().last().text.toStdString();
        EXPECT_EQ(f.dataPath, folder.file("data/"));
        EXPECT_EQ(gbl().gblDataPath, folder.file("data/"));
    }
}

TEST_F(ApplyFixture, DataAppendCancelThenActionCarriesThrough) {
    folder.write("other/vesk_il.cdb", "db2");
    int showing = 0;
    // Stands in for the window that opens when the new folder already holds a client database. The
    // first showing is cancelled and the second goes on with ChangePathOnly(). By then the target
    // already has its closing slash.
    host.onShow("frmDataAppend", [&] {
        EXPECT_EQ(dataAppendTarget(), folder.file("other/"));
        if (++showing == 1) gbl().gblDataAppendCancelled = true;
        else ChangePathOnly();
        return 0;
    });
    SettingsFields f = SettingsLoad();
    f.dataPath = folder.file("other");
    EXPECT_EQ(ApplySettings(f).next, Next::StayOpen);
    EXPECT_EQ(f.dataPath, folder.file("data/"));
    // The cancelled attempt set the field back to the old folder, so the new one has to be entered
    // again.
    f.dataPath = folder.file("other");
    EXPECT_EQ(ApplySettings(f).next, Next::Restart);
    EXPECT_EQ(GetSetting("DataPath"), folder.file("other/"));
}

TEST_F(ApplyFixture, UnsavedReturnIsSettledBeforeARestartingChange) {
    int asked = 0;
    bool settle = false;
    // The hook captures both variables by reference, so setting settle to true further down
    // changes its answer without installing it again.
    startupHooks().settleBeforeRestart = [&] { ++asked; return settle; };
    SettingsFields f = SettingsLoad();
    f.prep1 = "changed";
    EXPECT_EQ(ApplySettings(f).next, Next::Close);  // no restart: nothing to settle
    EXPECT_EQ(asked, 0);
    f.pclPrint = false;
    f.prep1 = "again";
    EXPECT_EQ(ApplySettings(f).next, Next::StayOpen);  // cancelled: nothing stored
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(gbl().gblPrintMethod, "PCL");
    // "again" was not stored: the unsaved return is settled before the first value is saved, so a
    // cancel leaves every setting as it was.
    EXPECT_EQ(gbl().gblPrep1, "changed");
    settle = true;
    EXPECT_EQ(ApplySettings(f).next, Next::Restart);
    // The hook refers to local variables of this test and the fixture's destructor does not clear
    // startupHooks(), so it is removed here before they go out of scope.
    startupHooks() = StartupHooks();
}
