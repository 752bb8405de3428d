// The installer step: creates the folders the program expects when they are missing.
#include <QCoreApplication>
#include <QTextStream>

#include "platform/CommandLine.h"
#include "platform/Install.h"

namespace {

// Checks the command line, has installDataFolders do the work and turns its status into the exit
// code: 0 when done, 1 with the message on stderr when it failed, 2 for unexpected arguments.
const char* const kUsage =
    "usage: vesk-install\n"
    "  Creates the data folder with its empty client database, the PDF folder and the e-file work folder\n"
    "  when they are missing; nothing that exists is changed.\n";

}  // namespace

int main(int argc, char** argv) {
    const QStringList args = vesk::argumentsOf(argc, argv);
    // An answered option ends the run with its own code, before any folder is touched.
    if (auto status = vesk::answerOptions("vesk-install", args, {}, kUsage)) return *status;
    if (!args.isEmpty()) {
        QTextStream(stderr) << "vesk-install: it takes no arguments\n" << kUsage;
        return 2;
    }
    QCoreApplication app(argc, argv);
    const vesk::Status status = vesk::installDataFolders();
    if (!status) {
        QTextStream(stderr) << status.message() << '\n';
        return 1;
    }
    return 0;
}
