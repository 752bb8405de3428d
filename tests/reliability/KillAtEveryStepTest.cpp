// Nothing half-written: each write that matters runs in a child process that is killed (SIGKILL)
// just before each of its write steps in turn, file and database alike; after every kill the
// folders hold the old or the new state, whole, and the program opens them.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcessEnvironment>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <map>
#include <set>

#include "ChildRuns.h"
#include "ScenarioChecks.h"
#include "support/TestFolder.h"

namespace vesk::test {
namespace {

class KillAtEveryStep : public ::testing::TestWithParam<const char*> {};

TEST_P(KillAtEveryStep, LeavesTheOldOrTheNewStateWhole) {
    const QString scenario = GetParam();
    TestFolder folder;
    const QString work = folder.file("work");
    const QString prepared = folder.file("prepared");
    const ChildRun prepare = runChild("prepare", scenario, work);
    ASSERT_EQ(prepare.exitCode, 0) << prepare.err.toStdString();
    EXPECT_EQ(checkScenarioState(scenario, ScenarioFolders(work)), "old");
    copyTree(work, prepared);

    // The whole write, to count its steps and see the new state.
    const ChildRun whole = runChild("run", scenario, work);
    ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    ASSERT_TRUE(whole.out.startsWith("steps ")) << whole.out.toStdString();
    const long steps = whole.out.mid(6).trimmed().toLong();
    ASSERT_GT(steps, 0);
    EXPECT_EQ(checkScenarioState(scenario, ScenarioFolders(work)), "new");

    const bool recovers = hasRecovery(scenario);
    const std::map<QString, QByteArray> completed = recovers ? filesBelow(work) : std::map<QString, QByteArray>();

    std::set<QString> seen;
    for (long step = 1; step <= steps; ++step) {
        SCOPED_TRACE("killed before write step " + std::to_string(step) + " of " + std::to_string(steps));
        restore(prepared, work);
        QProcessEnvironment killAt;
        killAt.insert("VESK_KILL_AT_STEP", QString::number(step));
        const ChildRun killed = runChild("run", scenario, work, killAt);
        ASSERT_TRUE(killed.killed) << "the child was not killed: " << killed.err.toStdString();
        const QString left = checkScenarioState(scenario, ScenarioFolders(work));
        seen.insert(left);
        if (recovers && !HasFailure()) {
            // The program finds what the crash left and ends where an uninterrupted run ends, or,
            // when the crash came before anything was done, where it started.
            const ChildRun again = runChild("recover", scenario, work);
            ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
            const QString recovered = checkScenarioState(scenario, ScenarioFolders(work));
            if (recovered != "old" || !stillUndone(scenario, left)) {
                EXPECT_EQ(recovered, "new") << "left: " << left.toStdString();
                EXPECT_EQ(filesBelow(work), completed);
            }
        }
        if (HasFailure()) break;  // the first state that is not whole says enough
    }
    EXPECT_TRUE(seen.count("old")) << "no kill left the old state";
    QStringList states(seen.begin(), seen.end());
    std::printf("%s: killed at each of %ld write steps; states left: %s\n", qPrintable(scenario), steps,
                qPrintable(states.join(", ")));
}

// The files below `root` (at any depth, hidden ones included) named as the program's writes name their
// temporary files.
QStringList leftoversBelow(const QString& root) {
    QStringList found;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (isWriteLeftover(it.fileName())) found << path.mid(root.size());
    }
    return found;
}

// Makes every file below `root` look last changed an hour ago: the program is started again a while later.
void ageEverything(const QString& root) {
    const struct timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) ::utimensat(AT_FDCWD, QFile::encodeName(it.next()).constData(), times, AT_SYMLINK_NOFOLLOW);
}

// A write killed while its new file takes a name of its own beside the old one (a saved return over its
// .CU), or while the protection key is made, leaves that temporary file; the next start removes it, and
// leaves the old or the new state as the kill left it.
class KilledWriteLeftovers : public ::testing::TestWithParam<const char*> {};

TEST_P(KilledWriteLeftovers, AreRemovedAtTheNextStart) {
    const QString scenario = GetParam();
    TestFolder folder;
    const QString work = folder.file("work");
    const QString prepared = folder.file("prepared");
    ASSERT_EQ(runChild("prepare", scenario, work).exitCode, 0);
    copyTree(work, prepared);
    const ChildRun whole = runChild("run", scenario, work);
    ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    const long steps = whole.out.mid(6).trimmed().toLong();
    ASSERT_GT(steps, 0);
    int leftBehind = 0;
    for (long step = 1; step <= steps; ++step) {
        SCOPED_TRACE("killed before write step " + std::to_string(step) + " of " + std::to_string(steps));
        restore(prepared, work);
        QProcessEnvironment killAt;
        killAt.insert("VESK_KILL_AT_STEP", QString::number(step));
        ASSERT_TRUE(runChild("run", scenario, work, killAt).killed);
        const QString left = checkScenarioState(scenario, ScenarioFolders(work));
        if (!leftoversBelow(work).isEmpty()) ++leftBehind;
        ageEverything(work);
        const ChildRun started = runChild("start", scenario, work);
        ASSERT_EQ(started.exitCode, 0) << started.err.toStdString();
        EXPECT_EQ(leftoversBelow(work), QStringList());
        EXPECT_EQ(checkScenarioState(scenario, ScenarioFolders(work)), left);
        if (HasFailure()) break;
    }
    EXPECT_GT(leftBehind, 0) << "no kill left a temporary file";
}

INSTANTIATE_TEST_SUITE_P(Writes, KilledWriteLeftovers, ::testing::Values("return", "password"));

INSTANTIATE_TEST_SUITE_P(Writes, KillAtEveryStep,
                         ::testing::Values("return", "client", "ytd", "move", "merge", "archive", "pending", "acks",
                                           "password", "efile"));

}  // namespace
}  // namespace vesk::test
