// VeskTaxIL: the preparer's program. Wires the real platform services, registers the windows and
// runs the start-up procedure.
#include <QApplication>
#include <QTimer>

#include "amended/windows/AmendedWindows.h"
#include "clients/ClientMerge.h"
#include "clients/windows/ClientWindows.h"
#include "core/DataFolder.h"
#include "core/Databases.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/windows/InfoWindows.h"
#include "core/windows/frmDataAppend.h"
#include "core/windows/frmPrintDflt.h"
#include "core/windows/frmSettings.h"
#include "efile/windows/EFileWiring.h"
#include "multisite/windows/ST2Windows.h"
#include "platform/CommandLine.h"
#include "platform/FolderLock.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "printing/CommonServices.h"
#include "printing/PrintingHooks.h"
#include "printing/windows/frmPrintingMsg.h"
#include "printing/windows/LetterAndPreview.h"
#include "schedules/windows/ScheduleWindowsA.h"
#include "schedules/windows/ScheduleWindowsB.h"
#include "schedules/windows/ScheduleWindowsC.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/SavedReturns.h"
#include "worksheet/windows/WorksheetWindows.h"
#include "platform/WindowHost.h"
#include "platform/widgets/WidgetServices.h"

namespace {

vesk::WidgetWindowHost& host() {
    static vesk::WidgetWindowHost h;
    return h;
}

void registerWindows(vesk::OpenReturns& returns) {
    vesk::WidgetWindowHost& h = host();
    h.registerWindow(QStringLiteral("frmSplash"), [](QWidget* owner) { return new vesk::frmSplash(owner); });
    h.registerWindow(QStringLiteral("frmAbout"), [](QWidget* owner) { return new vesk::frmAbout(owner); });
    h.registerWindow(QStringLiteral("frmHelp1"), [](QWidget* owner) { return new vesk::frmHelp1(owner); });
    h.registerWindow(QStringLiteral("frmMEDHelp"), [](QWidget* owner) { return new vesk::frmMEDHelp(owner); });
    h.registerWindow(QStringLiteral("frmDataAppend"), [](QWidget* owner) { return new vesk::frmDataAppend(owner); });
    h.registerWindow(QStringLiteral("frmSettings"), [](QWidget* owner) { return new vesk::frmSettings(owner); });
    h.registerWindow(QStringLiteral("frmPrintDflt"),
                     [](QWidget* owner) { return new vesk::frmPrintDflt(owner, vesk::installedPrinterNames()); });
    vesk::registerWorksheetWindows(h, returns);
    vesk::registerClientWindows(h, returns);
    vesk::registerScheduleWindowsA(h, returns);
    vesk::registerScheduleWindowsB(h, returns);
    vesk::registerScheduleWindowsC(h, returns);
    vesk::registerPrintingWindows(h, returns);
    vesk::registerPrintReturnWindows(h, returns);
    vesk::registerAmendedWindows(h, returns);
}

void wireHooks(vesk::OpenReturns& returns) {
    vesk::installClientDatabaseOps();
    vesk::clientDatabaseOps().appendClients = [](const QString& newDatabase, QStringList& skipped) {
        if (!vesk::databases().dbClients) return vesk::Status::error(QStringLiteral("The client database is not open."));
        return vesk::AppendClientDatabase(*vesk::databases().dbClients, newDatabase, skipped);
    };
    vesk::SettingsHooks& settings = vesk::settingsHooks();
    settings.defaultPrinterName = [] {
        QString name;
        (void)vesk::printers::defaultDestination(name);  // no print server: no default printer
        return name;
    };
    settings.loadSoftFonts = [](const QString& printer, const QString&) { (void)vesk::printing::sendSoftFonts(printer); };
    vesk::StartupHooks& s = vesk::startupHooks();
    s.openDatabases = [] { vesk::OpenDatabases(); };
    s.mainWindowShown = [] { QGuiApplication::setQuitOnLastWindowClosed(true); };
    s.closeForRestart = [&returns] {
        // The old main window goes before the new one comes: that is no reason to quit.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        vesk::CloseDatabases();
        vesk::windowHost().unload(QStringLiteral("frmMain"));
        // The new main window starts empty, as at the program's start.
        returns.main().clear();
    };
    s.settleBeforeRestart = [&returns] { return vesk::settleUnsavedChanges(returns.main()); };
    vesk::installWorksheetHooks();
    vesk::installLetterAndPreviewHooks();
    vesk::installPrintingHooks();  // after the start-up hooks above: it chains to them
    vesk::installEFileHooks(host(), returns);
}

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
    // The program's open returns, made before the windows that show them and gone after them.
    vesk::OpenReturns returns;
    QApplication app(argc, argv);
    if (auto status = vesk::answerOptions("VeskTaxIL", QCoreApplication::arguments().mid(1), kOptions, kUsage)) return *status;
    QApplication::setApplicationName(QStringLiteral("VeskTaxIL"));
    QApplication::setApplicationVersion(QStringLiteral(VESK_VERSION));
    vesk::installWidgetServices(host());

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
    registerWindows(returns);
    wireHooks(returns);
    vesk::installMultiSiteWindows();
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
