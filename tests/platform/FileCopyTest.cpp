// Copies, removals and renames as write steps: each says what it did and counts as a step.
#include <QFile>
#include <gtest/gtest.h>

#include "platform/FileCopy.h"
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

TEST_F(FileCopy, CopyOfAMissingFileRefusesAndLeavesTheTarget) {
    folder.write("a/a.efr", "older copy");
    EXPECT_FALSE(replaceWithCopy(folder.file("d/a.efr"), folder.file("a/a.efr")).isOk());
    EXPECT_EQ(folder.read("a/a.efr"), "older copy");
    EXPECT_TRUE(gSteps.isEmpty());
}

}  // namespace
