// The module-wide state's start values and the shared small routines.
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "core/DataFolder.h"
#include "core/Databases.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/SmallRoutines.h"
#include "platform/ModuleState.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/WindowHost.h"
#include "support/Fakes.h"
#include "support/TestFolder.h"

using namespace vesk;

// Checks the start values of the process-wide state, how far a reset reaches, and the small text
// and value routines. setTaxYearValues() derives the archive folders from gblDataPath and sets the
// rates and flags, but leaves other fields such as the client name alone; resetGlobals() clears
// that name as well. resetModuleState() goes further and also drops the open databases, the hooks,
// the window host, the program folder and the message responder. The routines are tested with
// fixed inputs and expected results.
TEST(Globals, TaxYearValuesAndArchiveFolders) {
    gbl().gblDataPath = "/home/u/My VeskTaxIL Data/";
    gbl().gblMultiLocFlag = 2;
    gbl().gblClientName = "kept";
    setTaxYearValues();
    EXPECT_EQ(gbl().gblArchivePath, "/home/u/My VeskTaxIL Data/Archived Returns");
    EXPECT_EQ(gbl().gblArchiveYearPath, "/home/u/My VeskTaxIL Data/Archived Returns/2021 Returns");
    EXPECT_EQ(gbl().gblST1FormNo, "00002");
    EXPECT_EQ(gbl().gblGenRateX, "XXX");
    EXPECT_EQ(gbl().gblMultiLocFlag, 0);
    EXPECT_EQ(gbl().gblClientName, "kept");  // a restart leaves what the start-up does not set
    // Single precision on purpose: 0.09 is the nearest single, not the double.
    EXPECT_EQ(gbl().gblPST2GasoholRate, 0.09f);
    EXPECT_NE(static_cast<double>(gbl().gblPST2GasoholRate), 0.09);
    EXPECT_NEAR(static_cast<double>(gbl().gblPST2GasoholRate), 0.0900000036, 1e-10);
    resetGlobals();
    EXPECT_TRUE(gbl().gblClientName.isEmpty());
}

// One reset puts every library's module-wide state back as the program has it at start: what a test
// leaves behind never reaches the next.
TEST(ModuleState, OneResetReachesEveryModule) {
    test::TestFolder folder;
    gbl().gblClientName = "left over";
    gbl().gblMultiLocFlag = 2;
    databases().dbClients = dao::Database::create(folder.file("left.cdb"));
    startupHooks().openDatabases = [] {};
    settingsHooks().defaultPrinterName = [] { return QStringLiteral("Office"); };
    clientDatabaseOps().closeClientDatabase = [] {};
    // The host and the boxes are still alive when the reset runs, so the reset itself has to
    // detach them; their destructors have not run yet.
    test::RecordingWindowHost host;
    test::ScriptedMessageBoxes boxes;
    setProgramFolder(folder.file("elsewhere"));
    setEndProgramHook([](int) {});

    resetModuleState();

    EXPECT_TRUE(gbl().gblClientName.isEmpty());
    EXPECT_EQ(gbl().gblMultiLocFlag, 0);
    EXPECT_FALSE(databases().dbClients);
    EXPECT_FALSE(startupHooks().openDatabases);
    EXPECT_FALSE(settingsHooks().defaultPrinterName);
    EXPECT_FALSE(clientDatabaseOps().closeClientDatabase);
    EXPECT_NE(&windowHost(), static_cast<WindowHost*>(&host));
    EXPECT_NE(programFolder(), folder.file("elsewhere"));
    // With no responder installed, MsgBox() returns vbOK at once instead of waiting, and the
    // detached boxes record nothing.
    EXPECT_EQ(MsgBox(QStringLiteral("nobody answers")), vbOK);  // no responder left installed
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Each refused character becomes one space, so the length stays the same: the six characters of
// "../../" give six spaces and a CR LF pair gives two. Nothing is trimmed or merged.
TEST(SmallRoutines, CleanFileName) {
    struct Case { QString in, out; };
    const Case cases[] = {
        {"Acme123", "Acme123"},
        {"\\\\", "  "},
        {"a.b", "a b"},
        {"Joe's A/C, Inc.", "Joe s A C, Inc "},
        {"x:*<>?\"|y", "x       y"},
        {"../../etc/passwd", "      etc passwd"},
        {QStringLiteral("Acme") + QChar(0) + ".CU", "Acme  CU"},  // a NUL would end the file name
        {"Acme\r\nB\tC\x7f\u0085", "Acme  B C  "},
    };
    for (Case c : cases) {
        QString name = c.in;
        CleanFileName(name);
        EXPECT_EQ(name, c.out) << c.in.toStdString();
    }
}

// NzValue() replaces only a null, so the number 0 passes through. BlankToZero() gives 0 for "
// 1,234.00   ", which ends in blanks, and for "    -0-", but returns "   1,234.00" unchanged.
// Blank or empty text is also returned as it came, and a null stays null.
TEST(SmallRoutines, NzValueAndBlankToZero) {
    EXPECT_EQ(NzValue(QVariant(), QString()), QVariant(QString()));
    EXPECT_EQ(NzValue(0, QString()), QVariant(0));
    EXPECT_EQ(NzValue(QString("x"), QString()), QVariant(QString("x")));
    EXPECT_EQ(BlankToZero(QString("     1,234.00   ")), QVariant(0));
    EXPECT_EQ(BlankToZero(QString("    -0-")), QVariant(0));
    EXPECT_EQ(BlankToZero(QString("   1,234.00")), QVariant(QString("   1,234.00")));
    EXPECT_EQ(BlankToZero(QString("  ")), QVariant(QString("  ")));
    EXPECT_EQ(BlankToZero(QString("")), QVariant(QString("")));
    EXPECT_TRUE(BlankToZero(QVariant()).isNull());
}

