// One copy per program folder: the folder's lock is refused while another holder has it, also another process,
// and is free again as soon as that process ends, however it ends.
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include "platform/FolderLock.h"
#include "support/TestFolder.h"

using namespace vesk;

namespace {

using Outcome = FolderLock::Outcome;

TEST(FolderLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    test::TestFolder a, b;
    Outcome outcome;
    auto first = FolderLock::take(a.path(), outcome);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(outcome, Outcome::Taken);
    EXPECT_EQ(FolderLock::take(a.path(), outcome), nullptr);
    EXPECT_EQ(outcome, Outcome::HeldByAnother);
    auto other = FolderLock::take(b.path(), outcome);  // another program folder is another lock
    EXPECT_NE(other, nullptr);
    first.reset();
    EXPECT_NE(FolderLock::take(a.path(), outcome), nullptr);
    EXPECT_EQ(outcome, Outcome::Taken);
    QString error;
    EXPECT_EQ(FolderLock::take(a.file("no/such/folder"), outcome, &error), nullptr);
    EXPECT_EQ(outcome, Outcome::Failed);
    EXPECT_FALSE(error.isEmpty());
}

TEST(FolderLock, AnotherProcessHoldsItUntilItIsKilled) {
    const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
    if (flock.isEmpty()) GTEST_SKIP() << "no flock program";
    test::TestFolder folder;
    QProcess holder;
    // One process takes the same kind of lock on the same file and becomes a sleep that keeps it until killed.
    holder.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec 9>>\"$0\"; \"$1\" 9; exec sleep 60"),
                                            folder.file(QLatin1String(kFolderLockFile)), flock});
    ASSERT_TRUE(holder.waitForStarted());
    Outcome outcome = Outcome::Taken;
    for (int i = 0; i < 250; ++i) {  // until the holder has it
        if (!FolderLock::take(folder.path(), outcome)) break;
        QThread::msleep(20);
    }
    EXPECT_EQ(outcome, Outcome::HeldByAnother);
    holder.kill();  // no chance to let go in an orderly way
    holder.waitForFinished();
    std::unique_ptr<FolderLock> lock;
    for (int i = 0; i < 250 && !lock; ++i) {
        lock = FolderLock::take(folder.path(), outcome);
        if (!lock) QThread::msleep(20);
    }
    EXPECT_NE(lock, nullptr);
}

}  // namespace
