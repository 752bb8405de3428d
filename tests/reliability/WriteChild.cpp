// A test program that runs one scenario's write of the program and counts its write steps (the
// platform's file writes and every write, sync and deletion of the database engine). With
// VESK_KILL_AT_STEP=n it ends itself with SIGKILL just before step n, as a crash or power cut of
// the process would; otherwise it prints "steps <count>" when the write is done. With
// VESK_FILL_DISK_AT_STEP=n and VESK_DISK_FILLER=<file> it fills the disk of that file just before step n
// (the file grows until the disk takes no more) and goes on: every write from there on meets a full disk.
//   vesk_write_child prepare|run|recover|start <scenario> <root>
//   vesk_write_child workstation saver|reader <root> <seconds>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

#include "CountingVfs.h"
#include "Workstation.h"
#include "WriteScenarios.h"
#include "platform/WriteSteps.h"

namespace {

long gSteps = 0;
long gKillAt = 0;
long gFillAt = 0;
QByteArray gFiller;

void fillTheDisk() {
    const int fd = ::open(gFiller.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    static const char kBlock[65536] = {};
    for (size_t size = sizeof kBlock; size > 0; size /= 2)
        while (::write(fd, kBlock, size) == ssize_t(size)) {
        }
    ::close(fd);
}

void countStep(const char*) {
    ++gSteps;
    if (gSteps == gKillAt) ::kill(::getpid(), SIGKILL);
    if (gSteps == gFillAt) fillTheDisk();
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
        gFillAt = qEnvironmentVariableIntValue("VESK_FILL_DISK_AT_STEP");
        gFiller = qgetenv("VESK_DISK_FILLER");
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
