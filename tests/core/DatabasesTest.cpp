// Opening the databases at start-up: the normal case, the fallback to the default folder, the end.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "core/Databases.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "dao/ClientSchema.h"
#include "platform/AnsiText.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "support/Fakes.h"
#include "support/TestFolder.h"
#include "support/ClientDatabase.h"
#include "support/StagedFiles.h"

using namespace vesk;

namespace {

// Exercises the opening of the client database and st25.mdb at start-up, in a temporary folder and
// with scripted message boxes in place of a user. A test puts a client database in place or leaves
// it out, queues the answers, calls OpenDatabases() and then looks at the handles in databases(),
// the boxes shown and the global paths. RequireClientDatabase() is the second way in, used once
// the start has left the database closed. The handles and the end-program hook are process-wide,
// so the fixture sets and clears them around each test. gEnded holds the exit code passed to that
// hook, and -1 means the program was not ended.
int gEnded = -1;

struct DatabasesFixture : ::testing::Test {
    test::TestFolder folder;
    test::ScriptedMessageBoxes boxes;
    DatabasesFixture() {
        gEnded = -1;
        setEndProgramHook([](int code) { gEnded = code; });
        QFile::copy(test::stagedFile("st25.mdb"), programFile("st25.mdb"));
        // The path ends in a slash because file names are appended to it directly. It is set
        // before setTaxYearValues(), which builds the archive folders from it.
        gbl().gblDataPath = folder.file("data/");
        setTaxYearValues();
    }
    ~DatabasesFixture() override {
        // A destructor's body runs before the members are destroyed, so the database files are
        // closed while the temporary folder still exists.
        CloseDatabases();
        setEndProgramHook(nullptr);
    }
    void installClientDatabase(const QString& folderPath) {
        QDir().mkpath(folderPath);
        // A failed ASSERT in a helper leaves only the helper: the test is marked failed, but its
        // body carries on.
        ASSERT_TRUE(test::copyEmptyClientDatabase(folderPath + "vesk_il.cdb"));
    }
};

}  // namespace

TEST_F(DatabasesFixture, OpensEverythingWithNoClientPicked) {
    installClientDatabase(gbl().gblDataPath);
    {
        auto db = dao::Database::open(gbl().gblDataPath + "vesk_il.cdb");
        db->execute("INSERT INTO Client (ClientName) VALUES (?)", {"Acme"});
        db->execute("INSERT INTO Client (ClientName) VALUES (?)", {"Zeta"});
    }
    OpenDatabases();
    const OpenDatabaseHandles& h = databases();
    ASSERT_TRUE(h.dbClients && h.dbST25 && h.rsClient && h.rsClientList && h.rsST2Sites);
    // Two clients exist, yet rsClient stands before the first record with none current, while
    // rsClientList counts both. No client counts as picked until something moves rsClient.
    EXPECT_FALSE(h.rsClient->hasCurrent());
    EXPECT_TRUE(h.rsClient->bof());
    EXPECT_EQ(h.rsClientList->recordCount(), 2);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(DatabasesFixture, EmptyClientTableOpensToo) {
    installClientDatabase(gbl().gblDataPath);
    OpenDatabases();
    ASSERT_TRUE(databases().rsST2Sites);
    EXPECT_FALSE(databases().rsClient->hasCurrent());
}

TEST_F(DatabasesFixture, FallsBackToTheDefaultFolderOnYes) {
    // Only the default folder gets a client database; the one in gblDataPath stays without, which
    // is what brings up the question.
    installClientDatabase(fixedPaths().defaultDataFolder);
    boxes.answer(vbYes);
    OpenDatabases();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Client Database unavailable");
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("Vesk Tax can't open Client database in\r" + folder.file("data/") + "\r"));
    // A Yes has to reach the global path, the stored setting, the archive folder and the first
    // line of the settings file; if one were missed, the next start or the archive would use the
    // old folder.
    EXPECT_EQ(gbl().gblDataPath, fixedPaths().defaultDataFolder);
    EXPECT_EQ(GetSetting("DataPath"), fixedPaths().defaultDataFolder);
    EXPECT_EQ(gbl().gblArchiveYearPath, fixedPaths().defaultDataFolder + "Archived Returns/2021 Returns");
    QStringList lines;
    ASSERT_TRUE(readAnsiLines(programFile(QStringLiteral("VeskSettings.ini")), lines));
    EXPECT_EQ(lines.value(0), fixedPaths().defaultDataFolder);
    EXPECT_TRUE(databases().rsClient);
}

TEST_F(DatabasesFixture, NeitherFolderHasItTheProgramEnds) {
    // The first answer accepts the default folder, which has no database either; the second closes
    // the exit message.
    boxes.answer(vbYes).answer(vbOK);
    OpenDatabases();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].title, "Exiting Vesk Tax");
    EXPECT_EQ(boxes.shown()[1].style, vbOKOnly + vbCritical);
    EXPECT_EQ(gEnded, 0);
    EXPECT_FALSE(databases().dbClients);
}

TEST_F(DatabasesFixture, NoOpensNothingAndCommandsSaySo) {
    installClientDatabase(fixedPaths().defaultDataFolder);
    boxes.answer(vbNo);
    OpenDatabases();
    EXPECT_FALSE(databases().dbClients);
    // st25.mdb is present, but a No leaves it closed too: the handles are opened together or not
    // at all.
    EXPECT_FALSE(databases().dbST25);
    EXPECT_EQ(gbl().gblDataPath, folder.file("data/"));
    boxes.answer(vbOK);
    EXPECT_FALSE(RequireClientDatabase());
    EXPECT_FALSE(databases().rsClient);
}

TEST_F(DatabasesFixture, OlderLayoutIsUpgradedBeforeTheRecordsetsOpen) {
    QDir().mkpath(gbl().gblDataPath);
    {
        auto db = dao::Database::create(gbl().gblDataPath + "vesk_il.cdb");
        db->executeScript(QString::fromUtf8(test::sourceFile("tests/dao/fixtures/earliest_layout.sql")));
    }
    {
        auto db = dao::Database::open(gbl().gblDataPath + "vesk_il.cdb");
        // Confirms that the script's layout counts as out of date; otherwise the check after
        // OpenDatabases() would pass without any upgrade having run.
        ASSERT_FALSE(IsDatabaseSchemaCurrent(*db));
    }
    OpenDatabases();
    ASSERT_TRUE(databases().rsST2Sites);
    EXPECT_TRUE(IsDatabaseSchemaCurrent(*databases().dbClients));
}

TEST_F(DatabasesFixture, ADatabaseLockedAtTheStartIsOpenedOnceTheLockIsGone) {
    installClientDatabase(gbl().gblDataPath);
    const QString path = gbl().gblDataPath + "vesk_il.cdb";
    // This connection stays open for most of the test. Its insert is finished before the lock is
    // taken, so the ROLLBACK further down undoes only the Addr1 update and one client remains to
    // be counted.
    auto other = dao::Database::open(path);
    other->execute("INSERT INTO Client (ClientName) VALUES (?)", {"Acme"});
    // A second workstation holds the file through the whole start (past the busy timeout).
    other->executeScript("BEGIN EXCLUSIVE; UPDATE Client SET Addr1 = 'held';");
    OpenDatabases();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_FALSE(databases().dbClients) << "a lock leaves the client database closed whole";

    boxes.answer(vbOK);
    EXPECT_FALSE(RequireClientDatabase());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains("in use by another workstation, try again")) << boxes.shown()[0].text.toStdString();
    EXPECT_FALSE(boxes.shown()[0].text.contains("start Vesk Tax again"));

    other->executeScript("ROLLBACK");
    other->close();
    // No restart: the next command opens it.
    EXPECT_TRUE(RequireClientDatabase());
    // Still one box, the earlier refusal: a retry that succeeds says nothing.
    EXPECT_EQ(boxes.shown().size(), 1);
    const OpenDatabaseHandles& h = databases();
    ASSERT_TRUE(h.dbClients && h.dbST25 && h.rsClient && h.rsClientList && h.rsST2Sites);
    EXPECT_FALSE(h.rsClient->hasCurrent());
    EXPECT_EQ(h.rsClientList->recordCount(), 1);
}

TEST_F(DatabasesFixture, OnlyADamagedFileIsToldToBeRestored) {
    installClientDatabase(gbl().gblDataPath);
    const QString path = gbl().gblDataPath + "vesk_il.cdb";
    {
        auto db = dao::Database::open(path);
        for (int i = 0; i < 300; ++i) db->execute("INSERT INTO Client (ClientName, Addr1) VALUES (?, ?)", {QString("Client %1").arg(i), QString(80, 'a')});
    }
    OpenDatabases();
    const dao::DaoError locked(dao::err::kCurrentlyLocked, dao::kInUseText);
    const dao::DaoError network(dao::err::kDiskOrNetwork, "Disk or network error.");
    // The error code and the state of the file both count. A lock gives InUse, a disk error on a
    // sound file gives Other, and an unrecognized format gives Damaged even with no open database
    // to look at.
    EXPECT_EQ(dataFileFault(locked, databases().dbClients.get()), DataFileFault::InUse);
    EXPECT_EQ(dataFileFault(network, databases().dbClients.get()), DataFileFault::Other);
    EXPECT_EQ(dataFileFault(dao::DaoError(dao::err::kNotADatabase, "Unrecognized database format."), nullptr),
              DataFileFault::Damaged);

    boxes.answer(vbOK);
    boxes.answer(vbOK);
    ReportDataFileProblem("The year-to-date summary could not be read.", locked);
    ReportDataFileProblem("The year-to-date summary could not be read.", network);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text, "The year-to-date summary could not be read.\r\r"
                                     "The database is in use by another workstation, try again in a moment.");
    EXPECT_EQ(boxes.shown()[1].text, "The year-to-date summary could not be read.\r\rDisk or network error.");

    // The same failure on a file whose pages are damaged: now, and only now, the restore advice.
    CloseDatabases();
    test::damageTablePages(path, "Client");
    OpenDatabases();
    // The damaged file still opens, so there is a handle to examine. The same network error that
    // gave Other above now gives Damaged, and the message gains the restore line.
    ASSERT_TRUE(databases().dbClients);
    EXPECT_EQ(dataFileFault(network, databases().dbClients.get()), DataFileFault::Damaged);
    boxes.answer(vbOK);
    ReportDataFileProblem("The year-to-date summary could not be read.", network);
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[2].text, "The year-to-date summary could not be read.\r\rDisk or network error.\r\r"
                                     "May need to restore the file-> vesk_il.cdb");
}
