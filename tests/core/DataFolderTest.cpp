// Moving the data to a new folder and merging a folder into another.
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/DataFolder.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "support/Fakes.h"
#include "support/TestFolder.h"

using namespace vesk;

namespace {

struct DataFolderFixture : ::testing::Test {
    test::TestFolder folder;
    QStringList calls;
    QString oldFolder, newFolder;

    DataFolderFixture() {
        // Both paths end in a slash, because file names are appended to them directly. The new
        // folder is only named here; a test that needs it creates it.
        oldFolder = folder.file("old/");
        newFolder = folder.file("new/");
        gbl().gblDataPath = oldFolder;
        setTaxYearValues();
        folder.write("old/vesk_il.cdb", "db");
        folder.write("old/Archived Returns/2021 Returns/Acme.pdf", "pdf21");
        folder.write("old/Archived Returns/2004 Returns/Old.pdf", "pdf04");
        // 1999 is not one of the archive years and root.txt lies outside any year folder, so a
        // move should leave both behind.
        folder.write("old/Archived Returns/1999 Returns/Ancient.pdf", "x");
        folder.write("old/Archived Returns/root.txt", "x");
        folder.write("old/Acme.CU", "cu");
        folder.write("old/Acme 1234-5678.efr", "efr");
        ClientDatabaseOps& ops = clientDatabaseOps();
        ops.closeClientDatabase = [this] { calls << "close"; };
        ops.reopenClientDatabase = [this] { calls << "reopen"; };
        // Really copies the file, so a test can read the database in the new folder. QFile::copy
        // refuses to overwrite, so an existing target comes back as an error.
        ops.copyClientDatabase = [this](const QString& from, const QString& to) {
            calls << "copy";
            return QFile::copy(from, to) ? Status::ok() : Status::error("copy failed");
        };
        // Adds no clients; it logs the call and reports one client as skipped, which the merge has
        // to pass on to the user.
        ops.appendClients = [this](const QString& db, QStringList& skipped) {
            calls << "append " + QFileInfo(db).fileName();
            skipped << "Both Places Inc";
            return Status::ok();
        };
    }
    // The functions installed above capture this fixture, so they are replaced before it is gone.
    ~DataFolderFixture() override { clientDatabaseOps() = ClientDatabaseOps(); }
};

}  // namespace

TEST_F(DataFolderFixture, MoveCreatesTheFoldersCopiesAndSwitches) {
    // Given without a trailing slash; the path stored afterwards must have one.
    ASSERT_TRUE(MoveDataToNewFolder(folder.file("new")));
    // The database is closed before it is copied and not reopened after a success, as the program
    // then asks for a restart.
    EXPECT_EQ(calls, QStringList({"close", "copy"}));
    // Every archive year folder, named here as the installs have always named them; no other.
    const QStringList years = {"2004 Returns", "2005 Returns", "2006 Returns", "2007 Returns", "2008 Returns",
                               "2009 Returns", "2010 Returns", "2010-2 Returns", "2011 Returns", "2012 Returns",
                               "2013 Returns", "2014 Returns", "2015 Returns", "2016 Returns", "2017 Returns",
                               "2018 Returns", "2019 Returns", "2020 Returns", "2021 Returns"};
    // Year folders are created even where the old archive had none; only 2004 and 2021 held
    // returns. In name order "2010 Returns" comes before "2010-2 Returns", as a space sorts before
    // a hyphen.
    EXPECT_EQ(QDir(newFolder + "Archived Returns").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), years);
    EXPECT_EQ(folder.read("new/vesk_il.cdb"), "db");
    EXPECT_EQ(folder.read("new/Archived Returns/2021 Returns/Acme.pdf"), "pdf21");
    EXPECT_EQ(folder.read("new/Archived Returns/2004 Returns/Old.pdf"), "pdf04");
    EXPECT_FALSE(QFileInfo::exists(newFolder + "Archived Returns/1999 Returns"));
    EXPECT_FALSE(QFileInfo::exists(newFolder + "Archived Returns/root.txt"));
    EXPECT_EQ(folder.read("new/Acme.CU"), "cu");
    EXPECT_EQ(folder.read("new/Acme 1234-5678.efr"), "efr");
    EXPECT_EQ(gbl().gblDataPath, newFolder);
    EXPECT_EQ(gbl().gblArchiveYearPath, newFolder + "Archived Returns/2021 Returns");
    // The new path has to reach the saved setting and the first line of the ini file as well as
    // memory, or the restarted program would go back to the old folder.
    EXPECT_EQ(GetSetting("DataPath"), newFolder);
    EXPECT_TRUE(gbl().gblRestartNeeded);
    EXPECT_TRUE(folder.read("program/VeskSettings.ini").startsWith(newFolder.toUtf8() + "\r\n"));
    EXPECT_EQ(folder.read("old/vesk_il.cdb"), "db");  // the old folder is left as it was
}

// The current folder written another way is the current folder: nothing is copied onto itself, and the archive,
// the client database and the returns stay whole.
TEST_F(DataFolderFixture, MoveToTheCurrentFolderWrittenAnotherWayTouchesNothing) {
    ASSERT_TRUE(QFile::link(folder.file("old"), folder.file("link")));
    // The folder "new" does not exist here, so "new/../old" can be matched only by tidying the
    // path as text, while the link can be matched only by asking the file system. Both ways of
    // comparing are needed.
    for (const QString& same : {folder.file("old//"), folder.file("old/./"), folder.file("new/../old"), folder.file("link"),
                                folder.file("link/")}) {
        SCOPED_TRACE(same.toStdString());
        EXPECT_TRUE(isCurrentDataFolder(withTrailingSeparator(same)));
        // Choosing the current folder counts as success, yet the database is not even closed.
        ASSERT_TRUE(MoveDataToNewFolder(same));
        EXPECT_TRUE(calls.isEmpty());
        EXPECT_EQ(gbl().gblDataPath, oldFolder);
        EXPECT_FALSE(gbl().gblRestartNeeded);
        // The same spelling is then tried through the merge, which must also return success
        // without appending the clients to their own database.
        setDataAppendTarget(same);
        EXPECT_TRUE(ChangePathAndAddClients());
        EXPECT_TRUE(calls.isEmpty());
    }
    EXPECT_EQ(folder.read("old/Archived Returns/2021 Returns/Acme.pdf"), "pdf21");
    EXPECT_EQ(folder.read("old/Archived Returns/2004 Returns/Old.pdf"), "pdf04");
    EXPECT_EQ(folder.read("old/vesk_il.cdb"), "db");
    // The counterpart: a folder that really is another one must not be taken for the current one.
    EXPECT_FALSE(isCurrentDataFolder(newFolder));
}

// A new folder whose archive is the current archive (a link to it) gets nothing removed from it.
TEST_F(DataFolderFixture, AnArchiveThatIsItsOwnSourceIsNeverRemoved) {
    ASSERT_TRUE(QDir().mkpath(newFolder));
    ASSERT_TRUE(QFile::link(oldFolder + "Archived Returns", newFolder + "Archived Returns"));
    // The two data folders differ, so the move goes ahead and copies the database; only their
    // archives are the same place. Clearing the target archive before copying would delete the
    // returns that were to be copied.
    ASSERT_TRUE(MoveDataToNewFolder(newFolder));
    EXPECT_EQ(folder.read("old/Archived Returns/2021 Returns/Acme.pdf"), "pdf21");
    EXPECT_EQ(folder.read("old/Archived Returns/2004 Returns/Old.pdf"), "pdf04");
    EXPECT_EQ(folder.read("new/vesk_il.cdb"), "db");
    EXPECT_EQ(gbl().gblDataPath, newFolder);
}

TEST_F(DataFolderFixture, MoveToAFolderWhoseParentIsMissingChangesNothing) {
    // Only the last folder of a path is created. Here its parent is missing too, so the move
    // fails.
    const Status s = MoveDataToNewFolder(folder.file("missing/new"));
    EXPECT_FALSE(s);
    EXPECT_EQ(s.message(), "Could not create the Path you requested,\r changing it back to what it was.");
    // The folder is tried before the database is closed, so a failure at this point needs no
    // reopening.
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(gbl().gblDataPath, oldFolder);
    EXPECT_FALSE(gbl().gblRestartNeeded);
}

TEST_F(DataFolderFixture, FailedDatabaseCopyReopensTheCurrentDatabase) {
    clientDatabaseOps().copyClientDatabase = [this](const QString&, const QString&) {
        calls << "copy";
        return Status::error("disk full");
    };
    EXPECT_FALSE(MoveDataToNewFolder(newFolder));
    // By the time the copy fails the database has been closed, so it has to be opened again for
    // the program to carry on in the old folder.
    EXPECT_EQ(calls, QStringList({"close", "copy", "reopen"}));
    EXPECT_EQ(gbl().gblDataPath, oldFolder);
}

TEST_F(DataFolderFixture, ChangePathOnlySwitchesWithoutCopying) {
    folder.write("new/vesk_il.cdb", "newdb");
    setDataAppendTarget(folder.file("new"));
    // Takes the folder named just above; it has no argument of its own.
    ChangePathOnly();
    EXPECT_EQ(calls, QStringList({"close"}));
    EXPECT_EQ(gbl().gblDataPath, newFolder);
    EXPECT_TRUE(gbl().gblRestartNeeded);
    // Reading gives nothing because the file was not brought over: a bare switch leaves the new
    // folder's contents as they are.
    EXPECT_TRUE(folder.read("new/Acme.CU").isEmpty());
}

TEST_F(DataFolderFixture, AddClientsMergesKeepsExistingFilesAndListsWhatWasSkipped) {
    folder.write("new/vesk_il.cdb", "newdb");
    folder.write("new/Acme.CU", "theirs");
    // The other office's own archive: a return and its confirmation of the same names as ours.
    folder.write("new/Archived Returns/2021 Returns/Acme.pdf", "their return");
    folder.write("new/Archived Returns/2021 Returns/Acme 1234-5678.cfm", "their confirmation");
    folder.write("old/Archived Returns/2021 Returns/Acme 1234-5678.cfm", "our confirmation");
    setDataAppendTarget(newFolder);
    test::ScriptedMessageBoxes boxes;
    // One answer for each message expected: first the files not copied, then the clients skipped.
    boxes.answer(vbOK).answer(vbOK);
    ASSERT_TRUE(ChangePathAndAddClients());
    // Unlike a move, the merge appends first and closes the current database afterwards.
    EXPECT_EQ(calls, QStringList({"append vesk_il.cdb", "close"}));
    // Nothing of the target is replaced; what was not copied is named.
    EXPECT_EQ(folder.read("new/Acme.CU"), "theirs");
    EXPECT_EQ(folder.read("new/Archived Returns/2021 Returns/Acme.pdf"), "their return");
    EXPECT_EQ(folder.read("new/Archived Returns/2021 Returns/Acme 1234-5678.cfm"), "their confirmation");
    // Files with no namesake in the target are still copied, so the two archives end up combined.
    EXPECT_EQ(folder.read("new/Archived Returns/2004 Returns/Old.pdf"), "pdf04");
    EXPECT_EQ(folder.read("new/Acme 1234-5678.efr"), "efr");
    ASSERT_EQ(boxes.shown().size(), 2);
    // Archive files are named with their year folder, files of the data folder by name alone. The
    // database is not listed although both folders have one, since its clients are appended
    // instead of the file being copied.
    EXPECT_EQ(boxes.shown()[0].text,
              "These files of the old Data Path were not copied, because the new Data Path already has a file of that "
              "name or the copy failed. They are still in the old Data Path:\r\r"
              "2021 Returns/Acme 1234-5678.cfm\r2021 Returns/Acme.pdf\rAcme.CU");
    EXPECT_TRUE(boxes.shown()[1].text.contains("Both Places Inc"));
    EXPECT_EQ(gbl().gblDataPath, newFolder);
}

// Files an older version left readable by all: those with bank data reach the new folder as their owner's
// only, the others keep their permissions; every archive folder there is its owner's only, the target's own too.
TEST_F(DataFolderFixture, BankDataIsItsOwnersOnlyInTheFolderMovedOrMergedInto) {
    // Fixes the default modes at 0644 for files and 0755 for folders, whatever the shell has set.
    // The 0600 and 0700 expected below can then come only from the code under test.
    const test::UmaskScope umask(022);
    folder.write("old/Acme 1234-5678.efrREJECTED", "rejected");
    folder.write("old/Archived Returns/2021 Returns/Acme 1234-5678.efr", "archived");
    folder.write("old/Archived Returns/2021 Returns/Acme 1234-5678.cfm", "confirmation");
    folder.write("old/Archived Returns/2021 Returns/20210720_140509.ack", "reply");
    struct Mode { const char* file; int mode; };
    // Used twice: its file entries are first made readable by all in the old folder, then every
    // entry is compared with the target. The 0644 entries show that other files are not tightened
    // along with the bank data.
    const Mode modes[] = {{"Acme 1234-5678.efr", 0600},
                          {"Acme 1234-5678.efrREJECTED", 0600},
                          {"Archived Returns/2021 Returns/Acme 1234-5678.efr", 0600},
                          {"Archived Returns/2021 Returns/Acme 1234-5678.cfm", 0600},
                          {"Archived Returns/2021 Returns/20210720_140509.ack", 0600},
                          {"Acme.CU", 0644},
                          {"Archived Returns/2021 Returns/Acme.pdf", 0644},
                          {"Archived Returns", 0700},
                          {"Archived Returns/2021 Returns", 0700},
                          {"Archived Returns/2004 Returns", 0700}};
    for (const Mode& m : modes) {
        if (m.mode == 0700) continue;  // a folder
        ASSERT_EQ(::chmod(QFile::encodeName(oldFolder + m.file).constData(), 0644), 0) << m.file;
    }
    // Both passes use the same source but separate targets, so the merge does not meet files left
    // by the move.
    for (const bool merge : {false, true}) {
        SCOPED_TRACE(merge ? "merged" : "moved");
        const QString target = folder.file(merge ? "merged/" : "moved/");
        // The move in the first pass switched the current folder, so the old one is put back
        // before the merge.
        gbl().gblDataPath = oldFolder;
        setTaxYearValues();
        test::ScriptedMessageBoxes boxes;
        if (merge) {
            // The other office's archive, made readable by an older version.
            folder.write("merged/vesk_il.cdb", "theirs");
            ASSERT_TRUE(QDir().mkpath(target + "Archived Returns/2021 Returns"));
            for (const char* f : {"Archived Returns", "Archived Returns/2021 Returns"})
                ASSERT_EQ(::chmod(QFile::encodeName(target + f).constData(), 0755), 0);
            setDataAppendTarget(target);
            // One answer is enough: no file names collide in this target, so the only message is
            // the one about the skipped client.
            boxes.answer(vbOK);
            ASSERT_TRUE(ChangePathAndAddClients());
        } else {
            ASSERT_TRUE(MoveDataToNewFolder(target));
        }
        // The archive folders must end as 0700 both where they were just created and where the
        // target already had them at 0755.
        for (const Mode& m : modes) EXPECT_EQ(test::modeOf(target + m.file), m.mode) << m.file;
    }
}

TEST_F(DataFolderFixture, FailedAppendIsReportedAndSwitchesNothing) {
    clientDatabaseOps().appendClients = [](const QString&, QStringList&) { return Status::error("older layout"); };
    setDataAppendTarget(newFolder);
    test::ScriptedMessageBoxes boxes;
    // Answers the message that reports the failure.
    boxes.answer(vbOK);
    EXPECT_FALSE(ChangePathAndAddClients());
    EXPECT_EQ(gbl().gblDataPath, oldFolder);
    EXPECT_FALSE(gbl().gblRestartNeeded);
    // The append comes before any file is copied, so its failure leaves no archive folder in the
    // target.
    EXPECT_FALSE(QFileInfo::exists(newFolder + "Archived Returns"));
}
