// A test program that runs one scenario's write of the program and counts its write steps (the
// platform's file writes and every write, sync and deletion of the database engine). With
// VESK_KILL_AT_STEP=n it ends itself with SIGKILL just before step n, as a crash or power cut of
// the process would; otherwise it prints "steps <count>" when the write is done.
//   vesk_write_child prepare|run|recover|start <scenario> <root>
//   vesk_write_child workstation saver|reader <root> <seconds>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <exception>
#include <unistd.h>

#include "CountingVfs.h"
#include "Workstation.h"
#include "WriteScenarios.h"
#include "platform/WriteSteps.h"

namespace {

long gSteps = 0;
long gKillAt = 0;

void countStep(const char*) {
    ++gSteps;
    if (gSteps == gKillAt) ::kill(::getpid(), SIGKILL);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 5 && QByteArray(argv[1]) == "workstation")
        return vesk::test::runWorkstation(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                          QByteArray(argv[4]).toInt());
    if (argc != 4) {
        std::fprintf(stderr, "usage: vesk_write_child prepare|run|recover <scenario> <root>\n");
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString scenario = QString::fromLocal8Bit(argv[2]);
    const vesk::test::ScenarioFolders folders(QString::fromLocal8Bit(argv[3]));
    try {
        if (mode == "prepare") {
            vesk::test::prepareScenario(scenario, folders);
            return 0;
        }
        gKillAt = qEnvironmentVariableIntValue("VESK_KILL_AT_STEP");
        vesk::test::installCountingVfs();
        vesk::setWriteStepHook(countStep);
        if (mode == "start") vesk::test::startAfterScenario(folders);
        else if (mode == "recover") vesk::test::recoverScenario(scenario, folders);
        else vesk::test::runScenario(scenario, folders);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("steps %ld\n", gSteps);
    return 0;
}
