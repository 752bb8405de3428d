// The start-up: its order, the pending e-file offer, the transmitter's command line and the restart.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "support/Fakes.h"
#include "support/TestFolder.h"

using namespace vesk;

namespace {

struct StartupFixture : ::testing::Test {
    test::TestFolder folder;
    test::RecordingWindowHost host;
    test::ScriptedMessageBoxes boxes;
    QStringList calls;

    StartupFixture() {
        settingsHooks().defaultPrinterName = [] { return QString(); };
        startupHooks().openDatabases = [this] { calls << "open"; };
        startupHooks().mainWindowShown = [this] { calls << "shown"; };
        startupHooks().finishInterruptedTransmission = [this] { calls << "finish"; };
        startupHooks().acknowledgementCycle = [this] { calls << "cycle"; };
        startupHooks().closeForRestart = [this] { calls << "close"; };
        SaveSetting("DataPath", folder.file("data"));
        SaveSetting("ETIN", "etin7");
        SaveSetting("ePassword", "pw");
        // A stand-in transmitter that writes down what it was given.
        folder.write("program/Carrowind",
                     "#!/bin/sh\n{ pwd; echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; cat; echo END; } > started.txt\n");
        // The script has to be executable; otherwise a test that expects no transmitter would pass
        // merely because none could start.
        QFile::setPermissions(folder.file("program/Carrowind"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~StartupFixture() override {
        startupHooks() = StartupHooks();
        settingsHooks() = SettingsHooks();
    }

    QByteArray transmitterRecord() { return test::waitForFileEnding(folder.file("program/started.txt"), "END\n"); }
};

}  // namespace

TEST_F(StartupFixture, WithoutPendingEFilesNothingIsAskedOrStarted) {
    Main();
    EXPECT_EQ(host.shownNames(), QStringList({"frmSplash", "frmMain"}));
    EXPECT_EQ(calls, QStringList({"open", "shown", "finish"}));
    EXPECT_TRUE(host.openWindows().contains("frmMain"));
    // The splash window is shown first but must be gone when Main() returns, leaving the main
    // window open.
    EXPECT_FALSE(host.openWindows().contains("frmSplash"));
    EXPECT_EQ(gbl().gblArchiveYearPath, folder.file("data") + "/Archived Returns/2021 Returns");
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(StartupFixture, PendingEFilesAnsweredNoStartsNothing) {
    folder.write("data/Acme 1234-5678 0721 ST1.efr", "x");
    boxes.answer(vbNo);
    Main();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Get Ack's?");
    EXPECT_EQ(boxes.shown()[0].text, "There are Pending eFiles. Do you want to\rGet Acknowledgments from IDOR now?");
    EXPECT_EQ(boxes.shown()[0].style, vbYesNo + vbQuestion);
    EXPECT_FALSE(calls.contains("cycle"));
    // A started program would write its file a little later, so the check waits a moment before
    // taking the missing file as proof.
    QThread::msleep(100);
    EXPECT_TRUE(folder.read("program/started.txt").isEmpty());
}

TEST_F(StartupFixture, PendingEFilesAnsweredYesRunsTheAcknowledgementCycle) {
    // The cycle itself checks the settings and starts the fetch (the e-file library's tests).
    folder.write("data/a.efr", "x");
    boxes.answer(vbYes);
    Main();
    EXPECT_EQ(calls, QStringList({"open", "shown", "finish", "cycle"}));
}

TEST_F(StartupFixture, AReturnFiledJustBeforeTheProgramEndedCountsAsPending) {
    // Finishing the interrupted transmission keeps its pending marker before the question is asked.
    startupHooks().finishInterruptedTransmission = [this] { folder.write("data/Acme 12345678 20210630 ST-1.efr", "x"); };
    boxes.answer(vbNo);
    Main();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Get Ack's?");
}

TEST_F(StartupFixture, RestartUnwindsFirstThenStartsAgainWithTheNewDataFolder) {
    Main();
    // Drops the steps of the first start, so the list compared below belongs to the restart alone.
    calls.clear();
    SaveSetting("DataPath", folder.file("moved"));
    folder.write("moved/b.efr", "x");
    boxes.answer(vbNo);
    RequestRestart();
    EXPECT_TRUE(calls.isEmpty());  // nothing runs inside the caller's handler
    // Runs the queued restart. The close comes first, so the databases of the old folder are not
    // opened over.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, QStringList({"close", "open", "shown", "finish"}));
    EXPECT_EQ(gbl().gblArchivePath, folder.file("moved") + "/Archived Returns");
    // The only pending file lies in the new folder, so this one question shows that the restart
    // searched there and not in the old one.
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(host.shownNames().count("frmSplash"), 2);
}
