// A full disk: each write that matters runs in a child process whose disk fills up just before each of
// its write steps in turn, and stays full to its end. The disk is a small in-memory file system the test
// mounts for itself (in a user and mount namespace of its own, so no privilege is needed), and the child
// fills it with a file of its own: from that step on every write, file and database alike, meets the
// real "No space left on device". Whatever the child then did, its folders hold a whole state; once the
// disk has room again the program's next run (Get Ack's again, the next start) ends where an
// uninterrupted run ends, byte for byte: nothing the first run could not write is lost for good.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <sys/mount.h>

#include "ChildRuns.h"
#include "ScenarioChecks.h"
#include "support/TestFolder.h"

namespace vesk::test {
namespace {

const char kOwnMountsVariable[] = "VESK_TEST_OWN_MOUNTS";

// The test runs again in a user and mount namespace of its own, where it may mount a file system; the
// outer run only reports the inner one. Skipped where the machine allows no such namespace.
void runInOwnMounts() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess inner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kOwnMountsVariable, "1");
    inner.setProcessEnvironment(env);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.start(QStringLiteral("unshare"),
                {"--user", "--map-root-user", "--mount", QFileInfo("/proc/self/exe").symLinkTarget(),
                 QStringLiteral("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name())});
    if (!inner.waitForStarted()) GTEST_SKIP() << "unshare cannot be started: " << inner.errorString().toStdString();
    ASSERT_TRUE(inner.waitForFinished(600000)) << "the test in its own namespace did not finish";
    const QByteArray out = inner.readAll();
    if (out.startsWith("unshare:")) GTEST_SKIP() << "no user and mount namespace here: " << out.toStdString();
    std::fputs(out.constData(), stdout);
    EXPECT_EQ(inner.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(inner.exitCode(), 0) << "the test failed in its own namespace (its output is above)";
}

class DiskFullAtEveryStep : public ::testing::TestWithParam<const char*> {};

TEST_P(DiskFullAtEveryStep, LosesNothingAndTheNextRunFinishesTheWrite) {
    if (!qEnvironmentVariableIsSet(kOwnMountsVariable)) {
        runInOwnMounts();
        return;
    }
    const QString scenario = GetParam();
    TestFolder folder;
    const QString work = folder.file("work");
    const QString prepared = folder.file("prepared");
    ASSERT_TRUE(QDir().mkpath(work));
    // Room enough for the scenario's folders (the template, the rate database, a client database).
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(work).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4m,mode=0755"), 0)
        << std::strerror(errno);
    const QString filler = work + "/filler";

    const ChildRun prepare = runChild("prepare", scenario, work);
    ASSERT_EQ(prepare.exitCode, 0) << prepare.err.toStdString();
    copyTree(work, prepared);
    const ChildRun whole = runChild("run", scenario, work);
    ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    ASSERT_TRUE(whole.out.startsWith("steps ")) << whole.out.toStdString();
    const long steps = whole.out.mid(6).trimmed().toLong();
    ASSERT_EQ(checkScenarioState(scenario, ScenarioFolders(work)), "new");
    const std::map<QString, QByteArray> completed = filesBelow(work);

    std::set<QString> seen;
    for (long step = 1; step <= steps; ++step) {
        SCOPED_TRACE("the disk full from write step " + std::to_string(step) + " of " + std::to_string(steps));
        restore(prepared, work);
        QProcessEnvironment full;
        full.insert("VESK_FILL_DISK_AT_STEP", QString::number(step));
        full.insert("VESK_DISK_FILLER", filler);
        const ChildRun run = runChild("run", scenario, work, full);
        // The write may fail and say so; it never crashes.
        EXPECT_FALSE(run.killed) << run.err.toStdString();
        ASSERT_TRUE(QFileInfo::exists(filler)) << "the disk was not filled";
        ASSERT_TRUE(QFile::remove(filler));
        const QString left = checkScenarioState(scenario, ScenarioFolders(work));
        seen.insert(left);
        if (!HasFailure()) {
            // With room again, the program's next run finishes what the full disk left undone.
            const ChildRun again = runChild("recover", scenario, work);
            ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
            EXPECT_EQ(checkScenarioState(scenario, ScenarioFolders(work)), "new") << "left: " << left.toStdString();
            EXPECT_EQ(differingFiles(completed, filesBelow(work)), QStringList()) << "left: " << left.toStdString();
        }
        if (HasFailure()) break;  // the first state lost says enough
    }
    QStringList states(seen.begin(), seen.end());
    std::printf("%s: the disk full from each of %ld write steps; states left: %s\n", qPrintable(scenario), steps,
                qPrintable(states.join(", ")));
    ::umount(QFile::encodeName(work).constData());
}

INSTANTIATE_TEST_SUITE_P(Writes, DiskFullAtEveryStep, ::testing::Values("acks"));

}  // namespace
}  // namespace vesk::test
