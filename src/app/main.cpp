// VeskTaxIL: the preparer's program. Wires the real platform services, registers the windows and
// runs the start-up procedure.
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <vector>

#include "app/Program.h"
#include "app/ProgramApplication.h"
#include "core/Databases.h"
#include "core/Startup.h"
#include "platform/CommandLine.h"
#include "platform/FolderLock.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/WindowHost.h"
#include "platform/widgets/WidgetServices.h"

namespace {

const char* const kUsage =
    "usage: VeskTaxIL [--exit-after-start] [Qt options such as -platform NAME]\n"
    "  The preparer's program. --exit-after-start starts up to the main window and ends.\n";

const std::vector<vesk::ToolOption> kOptions = {{"--exit-after-start"}};

}  // namespace

int main(int argc, char** argv) {
    // Help is answered before the application needs a screen; other options are checked once Qt has taken its own.
    const QStringList rawArgs = vesk::argumentsOf(argc, argv);
    if (vesk::checkOptions(rawArgs, kOptions) == vesk::OptionCheck::Help) {
        return *vesk::answerOptions("VeskTaxIL", rawArgs, kOptions, kUsage);
    }
    // Its event delivery reports a command's failure and keeps the program running.
    vesk::ProgramApplication app(argc, argv);
    if (auto status = vesk::answerOptions("VeskTaxIL", QCoreApplication::arguments().mid(1), kOptions, kUsage)) return *status;
    QApplication::setApplicationName(QStringLiteral("VeskTaxIL"));
    QApplication::setApplicationVersion(QStringLiteral(VESK_VERSION));
    static vesk::WidgetWindowHost host;
    static vesk::OpenReturns returns;
    vesk::installWidgetServices(host);

    if (!vesk::programFolderWritable()) {
        vesk::MsgBox(QStringLiteral("The program folder %1 cannot be written to.\rVeskTaxIL keeps its work files there: "
                                    "install it in a folder of your own.").arg(vesk::programFolder()),
                     vesk::vbCritical);
        return 1;
    }
    // One copy per program folder: copies of one folder would share its print jobs, data pages and replies.
    vesk::FolderLock::Outcome lockOutcome;
    QString lockError;
    const auto folderLock = vesk::FolderLock::take(vesk::programFolder(), lockOutcome, &lockError);
    if (lockOutcome == vesk::FolderLock::Outcome::HeldByAnother) {
        vesk::MsgBox(QStringLiteral("VeskTaxIL is already running from the program folder %1.\rOnly one copy may run "
                                    "from one program folder: switch to the copy that is running.")
                         .arg(vesk::programFolder()),
                     vesk::vbExclamation);
        return 1;
    }
    if (!folderLock) {
        vesk::MsgBox(QStringLiteral("The program folder %1 cannot be locked for this copy of VeskTaxIL: %2")
                         .arg(vesk::programFolder(), lockError),
                     vesk::vbCritical);
        return 1;
    }
    vesk::setUpProgram(host, returns);
    // The libraries ask for the end of the program through this hook; only the program itself ends the process.
    vesk::setEndProgramHook([](int code) { std::exit(code); });
    // --exit-after-start: start up to the main window, then end (used to measure the start).
    const bool exitAfterStart = QCoreApplication::arguments().contains(QStringLiteral("--exit-after-start"));
    QTimer::singleShot(0, [exitAfterStart] {
        vesk::Main();
        if (exitAfterStart) QCoreApplication::exit(0);
    });
    const int code = app.exec();
    vesk::CloseDatabases();
    return code;
}
