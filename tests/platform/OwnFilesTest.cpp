// The program's own files: every platform write, move and permission change met by a symbolic link
// planted under the name it works on refuses, says so, and leaves the link and the file it points to as
// they were; a file written in place must be the user's own; a file's identity tells a save made since.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AnsiText.h"
#include "platform/FileBatch.h"
#include "platform/FileCopy.h"
#include "platform/OwnFiles.h"
#include "platform/Paths.h"
#include "support/TestFolder.h"

using namespace vesk;

namespace {

struct LinkCase {
    const char* what;
    std::function<Status(const QString& link, const QString& source)> write;
};

TEST(OwnFiles, EveryWriteMetByALinkRefusesAndLeavesWhatItPointsTo) {
    const LinkCase cases[] = {
        {"writeFileAtomic", [](const QString& link, const QString&) { return writeFileAtomic(link, "new bytes"); }},
        {"writeFileAtomic, private",
         [](const QString& link, const QString&) { return writeFileAtomic(link, "new bytes", kPrivateFile); }},
        {"writeNewFile", [](const QString& link, const QString&) {
             bool existed = false;
             return writeNewFile(link, "new bytes", kPrivateFile, &existed);
         }},
        {"a file of a batch", [](const QString& link, const QString&) {
             FileBatch batch;
             if (Status s = batch.add(link, "new bytes"); !s) return s;
             const QList<FileBatch::Failure> failures = batch.commit();
             return failures.isEmpty() ? Status::ok() : Status::error(failures[0].message);
         }},
        {"replaceWithCopy onto it",
         [](const QString& link, const QString& source) { return replaceWithCopy(source, link, kPrivateFile); }},
        {"renameFile of it", [](const QString& link, const QString& source) { return renameFile(link, source + ".moved"); }},
        {"appendAnsiLines", [](const QString& link, const QString&) { return appendAnsiLines(link, {"a log line"}); }},
        {"writeOwnFile afresh",
         [](const QString& link, const QString&) { return writeOwnFile(link, "new bytes", OwnWrite::StartAfresh, kPrivateFile); }},
        {"writeOwnFile appended", [](const QString& link, const QString&) { return writeOwnFile(link, "new", OwnWrite::Append); }},
        {"makeOwnerOnly", [](const QString& link, const QString&) { return makeOwnerOnly(link); }},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestFolder folder;
        folder.write("elsewhere/theirs.txt", "another user's file");
        ASSERT_TRUE(QFile::setPermissions(folder.file("elsewhere/theirs.txt"),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        folder.write("data/source.efr", "the program's own e-file");
        ASSERT_TRUE(QDir().mkpath(folder.file("data")));
        const QString link = folder.file("data/Acme.CU");
        ASSERT_TRUE(QFile::link(folder.file("elsewhere/theirs.txt"), link));

        const Status s = c.write(link, folder.file("data/source.efr"));
        EXPECT_EQ(s.message(), link + " is a symbolic link, not a file of this program: it was left as it is (the program "
                                      "never writes through a link).");
        EXPECT_EQ(folder.read("elsewhere/theirs.txt"), "another user's file");
        EXPECT_EQ(QFile::permissions(folder.file("elsewhere/theirs.txt")) & 0x0777, 0x0644);
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), folder.file("elsewhere/theirs.txt"));
        EXPECT_EQ(folder.read("data/source.efr"), "the program's own e-file");
        // Nothing left beside it under a name of its own.
        EXPECT_EQ(QDir(folder.file("data")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList({"Acme.CU", "source.efr"}));
    }
}

TEST(OwnFiles, AnotherUsersFileIsReplacedWholeButNeverWrittenInPlace) {
    test::TestFolder folder;
    folder.write("data/Acme.CU", "saved by another user");
    folder.write("data/CarrowindLog.txt", "another user's log\r\n");
    // Only the superuser can give a file to another user.
    if (::chown(QFile::encodeName(folder.file("data/CarrowindLog.txt")).constData(), 65534, 65534) != 0 ||
        ::chown(QFile::encodeName(folder.file("data/Acme.CU")).constData(), 65534, 65534) != 0)
        GTEST_SKIP() << "no other user's file can be made here";
    EXPECT_EQ(appendAnsiLines(folder.file("data/CarrowindLog.txt"), {"a line"}).message(),
              folder.file("data/CarrowindLog.txt") + " belongs to another user: it was left as it is.");
    EXPECT_EQ(makeOwnerOnly(folder.file("data/CarrowindLog.txt")).message(),
              folder.file("data/CarrowindLog.txt") + " belongs to another user: it was left as it is.");
    EXPECT_EQ(folder.read("data/CarrowindLog.txt"), "another user's log\r\n");
    // Two workstations of two users share a data folder: a save replaces the other's file with one of its own.
    EXPECT_TRUE(writeFileAtomic(folder.file("data/Acme.CU"), "saved here").isOk());
    EXPECT_EQ(folder.read("data/Acme.CU"), "saved here");
}

TEST(OwnFiles, TheIdentityOfAFileTellsEverySaveSinceItWasSeen) {
    test::TestFolder folder;
    const QString path = folder.file("Acme.CU");
    const FileIdentity none = fileIdentity(path);
    EXPECT_FALSE(none.exists);
    FileIdentity written;
    ASSERT_TRUE(writeFileAtomic(path, "first save", -1, &written).isOk());
    EXPECT_TRUE(written.exists);
    EXPECT_EQ(fileIdentity(path), written);  // what the save wrote is what is there
    EXPECT_NE(written, none);
    // The same bytes saved again are another file.
    ASSERT_TRUE(writeFileAtomic(path, "first save").isOk());
    EXPECT_NE(fileIdentity(path), written);
}

}  // namespace
