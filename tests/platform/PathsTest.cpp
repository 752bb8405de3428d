// The program folder, the fixed-path table and the path rules.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/Install.h"
#include "platform/Paths.h"
#include "support/TestFolder.h"

using namespace vesk;

// Of the three folders only the data folder ends in a slash, so a name can be appended to it
// directly; the PDF and e-file folders need a separator first.
TEST(Paths, FixedPathsLiveUnderTheHomeFolder) {
    test::TestFolder folder;
    EXPECT_EQ(fixedPaths().defaultDataFolder, folder.home() + "/My VeskTaxIL Data/");
    EXPECT_EQ(fixedPaths().pdfFolder, folder.home() + "/VeskTaxPDF");
    EXPECT_EQ(fixedPaths().eFileWorkFolder, folder.home() + "/temp_eFile");
    EXPECT_EQ(programFile("Prog.vts"), folder.programFolder() + "/Prog.vts");
}

TEST(Paths, TrailingSeparator) {
    EXPECT_EQ(withTrailingSeparator("/a/b"), "/a/b/");
    EXPECT_EQ(withTrailingSeparator("/a/b/"), "/a/b/");
    // An empty path stays empty, since a slash added to it would name the root folder.
    EXPECT_EQ(withTrailingSeparator(""), "");
}

TEST(Paths, FindsAFileWhateverItsCase) {
    test::TestFolder folder;
    folder.write("d/TRANS.PRN", "x");
    // The answer carries the spelling found on disk, not the one asked for, so it can be opened
    // where file names are case-sensitive.
    EXPECT_EQ(findFileNoCase(folder.file("d"), "Trans.prn"), folder.file("d/TRANS.PRN"));
    EXPECT_TRUE(findFileNoCase(folder.file("d"), "Other.prn").isEmpty());
}

TEST(Paths, NormalFilesOnly) {
    test::TestFolder folder;
    folder.write("d/a.efr", "x");
    folder.write("d/b.efr", "x");
    folder.write("d/c.EFR", "x");
    folder.write("d/a.efrREJECTED", "x");
    QDir().mkpath(folder.file("d/dir.efr"));
    // The pattern must match the whole name in its own case, which leaves out a.efrREJECTED and
    // c.EFR; dir.efr matches but is a folder.
    EXPECT_EQ(normalFiles(folder.file("d"), "*.efr"), QStringList({"a.efr", "b.efr"}));
    EXPECT_TRUE(normalFiles(folder.file("missing"), "*.efr").isEmpty());
}

TEST(Paths, InsideFolder) {
    EXPECT_TRUE(isInsideFolder("/data", "/data/a.CU"));
    // A relative name is taken as lying in the folder.
    EXPECT_TRUE(isInsideFolder("/data/", "a.CU"));
    // Dots are resolved before comparing: this path comes to /etc/passwd, although its text begins
    // with /data/.
    EXPECT_FALSE(isInsideFolder("/data", "/data/../etc/passwd"));
    EXPECT_FALSE(isInsideFolder("/data", "../x"));
    EXPECT_FALSE(isInsideFolder("/data", "/data"));
    // A shared beginning is not enough: /database starts with /data, but the match must end at a
    // separator.
    EXPECT_FALSE(isInsideFolder("/data", "/database/x"));
}

TEST(Paths, AtomicWriteReplacesWholeFileOrNothing) {
    test::TestFolder folder;
    ASSERT_TRUE(writeFileAtomic(folder.file("f"), "first"));
    ASSERT_TRUE(writeFileAtomic(folder.file("f"), "second"));
    EXPECT_EQ(folder.read("f"), "second");
    EXPECT_FALSE(writeFileAtomic(folder.file("missing/f"), "x"));
}

TEST(Paths, AnAtomicWriteAskedPrivateIsTheOwnersOnlyWhateverItReplaces) {
    test::TestFolder folder;
    const test::UmaskScope umask(022);
    // In before, -1 means no file is there; in mode, it means the caller asks for none. A new file
    // then gets 0666 less the umask 022, which is 0644, while a replaced file hands on its own
    // mode.
    struct Case { const char* trace; int before; int mode; int after; };
    const Case cases[] = {
        {"new, private", -1, 0600, 0600},
        {"over a readable file, private", 0644, 0600, 0600},
        {"over a group-writable file, private", 0664, 0600, 0600},
        {"new, no mode: the umask's", -1, -1, 0644},
        {"over a private file, no mode: kept", 0600, -1, 0600},
    };
    QDir().mkpath(folder.file("d"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        // Without this the fourth case would find the 0600 file of the third and keep that mode
        // instead of getting 0644.
        QFile::remove(folder.file("d/a.cfm"));
        if (c.before >= 0) {
            folder.write("d/a.cfm", "older");
            ASSERT_EQ(::chmod(QFile::encodeName(folder.file("d/a.cfm")).constData(), c.before), 0);
        }
        ASSERT_TRUE(writeFileAtomic(folder.file("d/a.cfm"), "confirmation", c.mode));
        EXPECT_EQ(folder.read("d/a.cfm"), "confirmation");
        EXPECT_EQ(test::modeOf(folder.file("d/a.cfm")), c.after);
    }
}

TEST(Install, CreatesTheFoldersOnceWithTheRightModes) {
    test::TestFolder folder;
    ASSERT_TRUE(installDataFolders());
    EXPECT_TRUE(QFileInfo(fixedPaths().defaultDataFolder + "Archived Returns").isDir());
    EXPECT_TRUE(QFileInfo(fixedPaths().pdfFolder).isDir());
    const QFileInfo work(fixedPaths().eFileWorkFolder);
    ASSERT_TRUE(work.isDir());
    // The group and others must not be able to list the e-file work folder, nor others to enter
    // it.
    EXPECT_EQ(work.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
    folder.write("home/My VeskTaxIL Data/keep.txt", "x");
    ASSERT_TRUE(installDataFolders());  // a second run keeps what is there
    EXPECT_EQ(folder.read("home/My VeskTaxIL Data/keep.txt"), "x");
}
