// Copies, removals and renames as write steps: each says what it did and counts as a step. Files
// written as one group: none visible before the commit, each whole after it, the files replaced
// keeping their permissions, a file that cannot be put in place reported without holding up the rest.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/AtomicFile.h"
#include "platform/FileBatch.h"
#include "platform/FileCopy.h"
#include "platform/Paths.h"
#include "platform/WriteSteps.h"
#include "support/TestFolder.h"

using namespace vesk;

namespace {

QStringList gSteps;
void recordStep(const char* step) { gSteps << QString::fromLatin1(step); }

class FileCopy : public ::testing::Test {
protected:
    void SetUp() override {
        gSteps.clear();
        setWriteStepHook(recordStep);
    }
    void TearDown() override { setWriteStepHook(nullptr); }
    test::TestFolder folder;
};

TEST_F(FileCopy, RenameReplacesTheTargetInOneStep) {
    folder.write("d/a.efr", "new");
    folder.write("d/a.efrREJECTED", "old");
    EXPECT_TRUE(renameFile(folder.file("d/a.efr"), folder.file("d/a.efrREJECTED")));
    EXPECT_EQ(folder.read("d/a.efrREJECTED"), "new");
    EXPECT_FALSE(QFile::exists(folder.file("d/a.efr")));
    EXPECT_EQ(gSteps, QStringList({"rename a file"}));
}

TEST_F(FileCopy, RenameOfAMissingFileLeavesTheTarget) {
    folder.write("d/a.efrREJECTED", "old");
    EXPECT_FALSE(renameFile(folder.file("d/a.efr"), folder.file("d/a.efrREJECTED")));
    EXPECT_EQ(folder.read("d/a.efrREJECTED"), "old");
}

TEST_F(FileCopy, CopyReplacesTheTargetWhole) {
    folder.write("d/a.efr", "sent e-file");
    folder.write("a/a.efr", "older copy");
    EXPECT_TRUE(replaceWithCopy(folder.file("d/a.efr"), folder.file("a/a.efr")).isOk());
    EXPECT_EQ(folder.read("a/a.efr"), "sent e-file");
    EXPECT_EQ(folder.read("d/a.efr"), "sent e-file");
    EXPECT_EQ(gSteps.last(), "copied");
}

TEST_F(FileCopy, TheCopyIsAsPrivateAsItsSource) {
    // Qt's permission bits: 0x0600 is read and write for the owner (the user's bits), 0x0644 adds read for the others.
    struct Case { const char* trace; QFile::Permissions source; bool targetThere; };
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    const QFile::Permissions everyone = ownerOnly | QFile::ReadGroup | QFile::ReadOther;
    const Case cases[] = {{"private, new", ownerOnly, false}, {"private over a readable copy", ownerOnly, true},
                          {"readable, new", everyone, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        folder.write("d/a.efr", "routing and account numbers");
        ASSERT_TRUE(QFile::setPermissions(folder.file("d/a.efr"), c.source));
        QDir().mkpath(folder.file("a"));
        QFile::remove(folder.file("a/a.efr"));
        if (c.targetThere) {
            folder.write("a/a.efr", "older copy");
            ASSERT_TRUE(QFile::setPermissions(folder.file("a/a.efr"), everyone));
        }
        ASSERT_TRUE(replaceWithCopy(folder.file("d/a.efr"), folder.file("a/a.efr")).isOk());
        EXPECT_EQ(QFile::permissions(folder.file("a/a.efr")) & 0x7777, c.source & 0x7777);
    }
}

TEST_F(FileCopy, ACopyAskedPrivateIsTheOwnersOnlyWhateverItsSource) {
    // A pending e-file written readable by an older version is archived for its owner only.
    const test::UmaskScope umask(022);
    struct Case { const char* trace; int source; bool targetThere; };
    const Case cases[] = {{"readable source, new", 0644, false}, {"readable source over a readable copy", 0644, true},
                          {"private source, new", 0600, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        folder.write("d/a.efr", "routing and account numbers");
        ASSERT_EQ(::chmod(QFile::encodeName(folder.file("d/a.efr")).constData(), c.source), 0);
        QDir().mkpath(folder.file("a"));
        QFile::remove(folder.file("a/a.efr"));
        if (c.targetThere) {
            folder.write("a/a.efr", "older copy");
            ASSERT_EQ(::chmod(QFile::encodeName(folder.file("a/a.efr")).constData(), 0644), 0);
        }
        ASSERT_TRUE(replaceWithCopy(folder.file("d/a.efr"), folder.file("a/a.efr"), 0600).isOk());
        EXPECT_EQ(folder.read("a/a.efr"), "routing and account numbers");
        EXPECT_EQ(test::modeOf(folder.file("a/a.efr")), 0600);
        EXPECT_EQ(test::modeOf(folder.file("d/a.efr")), c.source) << "the source is left as it is";
    }
}

TEST_F(FileCopy, CopyOfAMissingFileRefusesAndLeavesTheTarget) {
    folder.write("a/a.efr", "older copy");
    EXPECT_FALSE(replaceWithCopy(folder.file("d/a.efr"), folder.file("a/a.efr")).isOk());
    EXPECT_EQ(folder.read("a/a.efr"), "older copy");
    EXPECT_TRUE(gSteps.isEmpty());
}

TEST_F(FileCopy, ABatchShowsNothingBeforeItsCommitAndEachFileWholeAfterIt) {
    folder.write("a/old.cfm", "old bytes");
    ASSERT_TRUE(QFile::setPermissions(folder.file("a/old.cfm"), QFile::ReadOwner | QFile::WriteOwner));
    {
        FileBatch batch;
        ASSERT_TRUE(batch.add(folder.file("a/new.cfm"), "new file"));
        ASSERT_TRUE(batch.add(folder.file("a/old.cfm"), "replacing bytes"));
        EXPECT_EQ(batch.size(), 2);
        EXPECT_EQ(QDir(folder.file("a")).entryList(QDir::Files | QDir::Hidden), QStringList({"old.cfm"}));
        EXPECT_EQ(folder.read("a/old.cfm"), "old bytes");
        EXPECT_TRUE(batch.commit().isEmpty());
        EXPECT_EQ(batch.size(), 0);
    }
    EXPECT_EQ(QDir(folder.file("a")).entryList(QDir::Files | QDir::Hidden), QStringList({"new.cfm", "old.cfm"}));
    EXPECT_EQ(folder.read("a/new.cfm"), "new file");
    EXPECT_EQ(folder.read("a/old.cfm"), "replacing bytes");
    // Qt's permission bits: 0x0600 is read and write for the owner.
    EXPECT_EQ(QFile::permissions(folder.file("a/old.cfm")) & 0x0777, 0x0600);
    // Each file its steps: two as it is added, two as it takes its place; the one that replaces a file takes a
    // temporary name beside it first, then the file's place.
    EXPECT_EQ(gSteps, QStringList({"create the temporary file", "write the temporary file", "create the temporary file",
                                   "write the temporary file", "rename the temporary file", "written",
                                   "rename the temporary file", "put the named file in place", "written"}));
}

// Makes `path` look last changed `seconds` ago.
void ageFile(const QString& path, int seconds) {
    const struct timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0) << path.toStdString();
}

TEST_F(FileCopy, ATemporaryFileHasAGivenNameOnlyToTakeThePlaceOfAnother) {
    // A write that replaces a file names its new file beside it just before it takes the place: that name
    // is the program's own, and only for that step.
    folder.write("a/Acme.CU", "old return");
    QStringList named;
    static QStringList* seen = nullptr;
    seen = &named;
    static QString watched;
    watched = folder.file("a");
    setWriteStepHook([](const char* step) {
        if (QByteArray(step) == "put the named file in place")
            *seen << QDir(watched).entryList(QDir::Files | QDir::Hidden);
    });
    ASSERT_TRUE(writeFileAtomic(folder.file("a/Acme.CU"), "new return"));
    ASSERT_EQ(named.size(), 2) << named.join(' ').toStdString();
    EXPECT_EQ(named[0], ".Acme.CU.vesk-" + named[0].right(6));
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{6}$").match(named[0].right(6)).hasMatch()) << named[0].toStdString();
    EXPECT_EQ(named[1], "Acme.CU");
    EXPECT_EQ(QDir(folder.file("a")).entryList(QDir::Files | QDir::Hidden), QStringList{"Acme.CU"});
    EXPECT_EQ(folder.read("a/Acme.CU"), "new return");
}

// What a process ended in the middle of a write left is removed; a write under way elsewhere, the preparer's
// own files and whatever is not a regular file stay.
TEST_F(FileCopy, LeftoversOfTheProgramsOwnWritesAreRemovedAndNothingElse) {
    const QStringList leftovers{".Acme.CU.vesk-Ab3xYz", "protection.key.new4242", ".Response.ack.vesk-000000"};
    const QStringList others{"Acme.CU", "Acme.CU.backup", "Acme.CU.qhDkZa", "notes.vesk-AbCdEf", ".Acme.CU.vesk-Ab3xY",
                             "protection.key.new", "protection.key"};
    for (const QString& name : leftovers + others) {
        folder.write("d/" + name, "bytes of " + name.toUtf8());
        ageFile(folder.file("d/" + name), 3600);
    }
    folder.write("d/.Beta.CU.vesk-Under1", "a write under way");  // changed a moment ago
    folder.write("elsewhere.txt", "not in the folder");
    ASSERT_TRUE(QFile::link(folder.file("elsewhere.txt"), folder.file("d/.Link.CU.vesk-LINK01")));
    ageFile(folder.file("d/.Link.CU.vesk-LINK01"), 3600);
    ASSERT_TRUE(QDir().mkpath(folder.file("d/.Folder.vesk-DIR001")));

    QStringList removed = leftovers;
    removed.sort();
    EXPECT_EQ(removeWriteLeftovers(folder.file("d")), removed);
    QStringList kept = others + QStringList{".Beta.CU.vesk-Under1", ".Link.CU.vesk-LINK01"};
    kept.sort();
    EXPECT_EQ(QDir(folder.file("d")).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), kept);
    EXPECT_TRUE(QFileInfo(folder.file("d/.Folder.vesk-DIR001")).isDir());
    EXPECT_EQ(folder.read("elsewhere.txt"), "not in the folder");
    EXPECT_TRUE(removeWriteLeftovers(folder.file("no such folder")).isEmpty());
}

TEST_F(FileCopy, ABatchDroppedUncommittedLeavesTheFolderAsItWas) {
    folder.write("a/old.cfm", "old bytes");
    {
        FileBatch batch;
        ASSERT_TRUE(batch.add(folder.file("a/old.cfm"), "never committed"));
        ASSERT_TRUE(batch.add(folder.file("a/new.cfm"), "never committed"));
    }
    EXPECT_EQ(QDir(folder.file("a")).entryList(QDir::Files | QDir::Hidden), QStringList({"old.cfm"}));
    EXPECT_EQ(folder.read("a/old.cfm"), "old bytes");
}

TEST_F(FileCopy, ABatchFileThatCannotTakeItsPlaceIsReportedAndTheOthersAreWritten) {
    // A folder where the second file should go: it cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(folder.file("a/second.cfm")));
    FileBatch batch;
    ASSERT_TRUE(batch.add(folder.file("a/first.cfm"), "1"));
    ASSERT_TRUE(batch.add(folder.file("a/second.cfm"), "2"));
    ASSERT_TRUE(batch.add(folder.file("a/third.cfm"), "3"));
    // A folder that is gone by the commit.
    ASSERT_TRUE(QDir().mkpath(folder.file("b")));
    ASSERT_TRUE(batch.add(folder.file("b/fourth.cfm"), "4"));
    ASSERT_TRUE(QDir().rmdir(folder.file("b")));
    const QList<FileBatch::Failure> failures = batch.commit();
    ASSERT_EQ(failures.size(), 2);
    EXPECT_EQ(failures[0].index, 1);
    EXPECT_TRUE(failures[0].message.contains("second.cfm")) << failures[0].message.toStdString();
    EXPECT_EQ(failures[1].index, 3);
    EXPECT_EQ(folder.read("a/first.cfm"), "1");
    EXPECT_EQ(folder.read("a/third.cfm"), "3");
    EXPECT_TRUE(QFileInfo(folder.file("a/second.cfm")).isDir());
    // No temporary name left beside the folder it could not replace.
    EXPECT_EQ(QDir(folder.file("a")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"first.cfm", "second.cfm", "third.cfm"}));
}

TEST_F(FileCopy, ABatchRefusesAFileForAMissingFolderAtOnce) {
    FileBatch batch;
    EXPECT_FALSE(batch.add(folder.file("missing/a.cfm"), "x"));
    EXPECT_TRUE(batch.commit().isEmpty());  // reported once, when added
    EXPECT_FALSE(QFile::exists(folder.file("missing/a.cfm")));
}

// A new file is made whole, with its mode, only where no file has its name: of two writers of one name the
// first has it, and the second is told so and leaves it as it was.
TEST_F(FileCopy, ANewFileIsMadeOnlyWhereNoneIs) {
    ASSERT_TRUE(QDir().mkpath(folder.file("data")));
    const QString path = folder.file("data/Acme 12345678 20210630 ST-1.efr");
    bool existed = true;
    ASSERT_TRUE(writeNewFile(path, "first claim", kPrivateFile, &existed));
    EXPECT_FALSE(existed);
    EXPECT_EQ(folder.read("data/Acme 12345678 20210630 ST-1.efr"), "first claim");
    EXPECT_EQ(QFile::permissions(path) & 0x0777, 0x0600);
    const Status second = writeNewFile(path, "second claim", kPrivateFile, &existed);
    EXPECT_FALSE(second);
    EXPECT_TRUE(existed);
    EXPECT_EQ(folder.read("data/Acme 12345678 20210630 ST-1.efr"), "first claim");
    // Nothing else is left beside it.
    EXPECT_EQ(QDir(folder.file("data")).entryList(QDir::Files | QDir::Hidden), QStringList{"Acme 12345678 20210630 ST-1.efr"});
}

}  // namespace
