// The start-up of the transmitter.
#include "transmitter/windows/WinMain.h"

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <exception>

#include "platform/CommandLine.h"
#include "platform/widgets/ButtonKeys.h"
#include "platform/widgets/ScreenColormap.h"
#include "platform/widgets/WindowFit.h"
#include "transmitter/CommandLine.h"
#include "transmitter/windows/Form1.h"
#include "transmitter/windows/Form2.h"
#include "transmitter/windows/TransmitterMessageBox.h"
#include "platform/IgnoreFailure.h"

namespace vesk::transmitter {

namespace {

const char* const kUsage =
    "usage: Carrowind LOGON-ID PASSWORD DOC-ID FILE 0\n"
    "  Sends FILE to the state's filing gateway as the document DOC-ID and leaves the reply as Response.ack\n"
    "  in the current folder; a PASSWORD of - is read as one line from standard input.\n"
    "  Without arguments the transmitter opens its window.\n";

// How long the password line may take to arrive on standard input.
constexpr int kPasswordTimeoutMs = 30000;

bool haveDisplay() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

int run(const QStringList& args, bool unattended) {
    const QString appDir = QDir::currentPath();
    const CarrowindSettings settings =
        loadCarrowindSettings({appDir, QCoreApplication::applicationDirPath()});
    TransmitterCommandLine commandLine;
    const bool commandLineValid =
        !unattended || ParseCommandLine(args, commandLine, [] { return readPasswordLine(STDIN_FILENO, kPasswordTimeoutMs); });
    ProgressWindow progress;

    if (!commandLineValid) {
        const QString message = QStringLiteral("Incorrect command line format");
        RunLog log;
        log.add(message);
        // Without a screen nobody could close the box: the message goes to standard error instead.
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
            std::fprintf(stderr, "Carrowind: %s\n", message.toLocal8Bit().constData());
            std::fflush(stderr);
        } else {
            showMessageBox(nullptr, QMessageBox::Critical, QStringLiteral("Application Error"), message);
        }
        ignoreFailure("the log is best-effort", writeRunLog(QDir(appDir).filePath(QLatin1String(kLogFileName)), log.lines()));
        return 1;
    }
    if (unattended) {
        UnattendedView view(progress);
        TransmitSession session(appDir, settings, view);
        session.Transmit({commandLine.logonId, commandLine.password, commandLine.docId, commandLine.filePath,
                          commandLine.flag != 0});
        session.writeLog();
        return session.ExitStatus();
    }
    Form1 window(appDir, settings, progress);
    window.show();
    QApplication::exec();
    return window.session().ExitStatus();
}

}  // namespace

int WinMain(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    // The fields are positional: only a first word that looks like an option is taken for one ("-" is a field).
    if (!args.isEmpty() && args.first().size() > 1 && args.first().startsWith(u'-')) {
        if (auto status = answerOptions("Carrowind", args.mid(0, 1), {}, kUsage)) return *status;
    }
    const bool unattended = !args.isEmpty();
    // An unattended run needs no screen; without one it still sends, with its progress window off-screen.
    if (unattended && !haveDisplay()) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program's name, so no field of the command line is taken for a Qt option.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QLatin1String(kProgramTitle));
    useScreenColormap();
    // The program's keys and window sizes, as in the preparer's program.
    typeNothingOnAltLetters();
    showButtonFocusAsDottedFrame();
    fitWindowsWithinScreen();
    try {
        return run(args, unattended);
    } catch (const std::exception& error) {
        if (!unattended)
            showMessageBox(nullptr, QMessageBox::Critical, QLatin1String(kProgramTitle), QString::fromLocal8Bit(error.what()));
        return 1;
    }
}

}  // namespace vesk::transmitter
