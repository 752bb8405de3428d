// Starting programs: arguments arrive whole, standard input is delivered and closed, a detached
// program outlives its starter, waits are bounded, and a watched program holds its lock file.
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>
#include <unistd.h>

#include "platform/Process.h"
#include "support/TestFolder.h"

using namespace vesk;

TEST(Process, DetachedProgramGetsArgumentsInputAndFolderAndIsNotOurChild) {
    test::TestFolder folder;
    // Each argument on its own line; a blank inside one must not split it, a quote must not be parsed.
    const char* script =
        "sleep 0.2; { pwd; for a in \"$@\"; do echo \"[$a]\"; done; cat; echo; echo \"ppid=$PPID\"; echo END; } > out.txt";
    ProcessRequest request{"/bin/sh", {"-c", script, "sh", "ETIN1", "-", "a b", "it's;$(x)", ""},
                           folder.path(), "PASSWORD\n"};
    ASSERT_TRUE(spawnDetached(request));
    const QByteArray out = test::waitForFileEnding(folder.file("out.txt"), "END\n");
    ASSERT_FALSE(out.isEmpty());
    const QList<QByteArray> lines = out.split('\n');
    EXPECT_EQ(lines[0], folder.path().toUtf8());
    EXPECT_EQ(lines[1], "[ETIN1]");
    EXPECT_EQ(lines[2], "[-]");
    EXPECT_EQ(lines[3], "[a b]");
    EXPECT_EQ(lines[4], "[it's;$(x)]");
    EXPECT_EQ(lines[5], "[]");
    EXPECT_EQ(lines[6], "PASSWORD");
    EXPECT_NE(lines[8], "ppid=" + QByteArray::number(::getpid()));
}

TEST(Process, MissingProgramIsReported) {
    test::TestFolder folder;
    const Status s = spawnDetached({folder.file("nope"), {}, QString(), QByteArray()});
    EXPECT_FALSE(s);
    EXPECT_TRUE(s.message().contains("nope"));
    const ProcessResult r = runAndWait({folder.file("nope"), {}, QString(), QByteArray()}, 1000);
    EXPECT_FALSE(r.started);
}

TEST(Process, WaitGivesExitStatusAndIsBounded) {
    const ProcessResult ok = runAndWait({"/bin/sh", {"-c", "read x; test \"$x\" = hello && exit 3"}, QString(), "hello\n"}, 5000);
    EXPECT_TRUE(ok.started);
    EXPECT_TRUE(ok.finished);
    EXPECT_EQ(ok.exitCode, 3);
    const ProcessResult slow = runAndWait({"/bin/sh", {"-c", "sleep 10"}, QString(), QByteArray()}, 200);
    EXPECT_TRUE(slow.started);
    EXPECT_FALSE(slow.finished);
}

// A program that closes its input before reading it all: the starter neither dies of SIGPIPE nor has its
// own handling of SIGPIPE changed, whichever way the program was started.
TEST(Process, InputClosedEarlyLeavesTheCallersSigpipeAlone) {
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGPIPE, nullptr, &before), 0);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ASSERT_EQ(::sigaction(SIGPIPE, &byDefault, nullptr), 0);

    const QByteArray lots(4 << 20, 'x');  // far more than a pipe holds
    const ProcessResult waited = runAndWait({"/bin/sh", {"-c", "exec 0<&-; exit 4"}, QString(), lots}, 5000);
    EXPECT_TRUE(waited.finished);
    EXPECT_EQ(waited.exitCode, 4);
    EXPECT_TRUE(spawnDetached({"/bin/sh", {"-c", "exec 0<&-"}, QString(), lots}));

    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGPIPE, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
    sigset_t pending;
    sigemptyset(&pending);
    ::sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
    ::sigaction(SIGPIPE, &before, nullptr);
}

// A program started with a lock file holds the lock, with what it starts in turn, until they have
// all ended, whatever becomes of its starter's descriptors; no second run takes it meanwhile.
TEST(Process, AProgramHoldsItsLockFileUntilItEnds) {
    test::TestFolder folder;
    const QString lock = folder.file("Run.lck");
    EXPECT_FALSE(lockFileHeld(lock));
    ChildProcess first;
    ASSERT_TRUE(first.start({"/bin/sh", {"-c", "sleep 30 & wait"}, folder.path(), QByteArray()}, lock));
    EXPECT_TRUE(lockFileHeld(lock));
    ChildProcess second;
    const Status refused = second.start({"/bin/sh", {"-c", "exit 0"}, folder.path(), QByteArray()}, lock);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.message().contains("still at work")) << refused.message().toStdString();
    first.kill();
    EXPECT_FALSE(lockFileHeld(lock));
    ChildProcess third;
    ASSERT_TRUE(third.start({"/bin/sh", {"-c", "exit 0"}, folder.path(), QByteArray()}, lock));
    EXPECT_TRUE(third.waitForEnd(5000));
    EXPECT_FALSE(lockFileHeld(lock));
}
