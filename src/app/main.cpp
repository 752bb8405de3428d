// VeskTaxIL: the preparer's program. Wires the real platform services, registers the windows and
// runs the start-up procedure.
#include <QApplication>
#include <QTimer>
#include <cstdlib>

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
#include "platform/IgnoreFailure.h"

namespace {

vesk::WidgetWindowHost& host() {
    static vesk::WidgetWindowHost h;
    return h;
}

void registerWindows() {
    vesk::WidgetWindowHost& h = host();
    h.registerWindow(QStringLiteral("frmSplash"), [](QWidget* owner) { return new vesk::frmSplash(owner); });
    h.registerWindow(QStringLiteral("frmAbout"), [](QWidget* owner) { return new vesk::frmAbout(owner); });
    h.registerWindow(QStringLiteral("frmHelp1"), [](QWidget* owner) { return new vesk::frmHelp1(owner); });
    h.registerWindow(QStringLiteral("frmMEDHelp"), [](QWidget* owner) { return new vesk::frmMEDHelp(owner); });
    h.registerWindow(QStringLiteral("frmDataAppend"), [](QWidget* owner) { return new vesk::frmDataAppend(owner); });
    h.registerWindow(QStringLiteral("frmSettings"), [](QWidget* owner) { return new vesk::frmSettings(owner); });
    h.registerWindow(QStringLiteral("frmPrintDflt"),
                     [](QWidget* owner) { return new vesk::frmPrintDflt(owner, vesk::installedPrinterNames()); });
    vesk::registerWorksheetWindows(h);
    vesk::registerClientWindows(h);
    vesk::registerScheduleWindowsA(h);
    vesk::registerScheduleWindowsB(h);
    vesk::registerScheduleWindowsC(h);
    vesk::registerPrintingWindows(h);
    vesk::registerPrintReturnWindows(h);
    vesk::registerAmendedWindows(h);
}

void wireHooks() {
    vesk::setEndProgramHook([](int code) { std::exit(code); });
    vesk::installClientDatabaseOps();
    vesk::clientDatabaseOps().appendClients = [](const QString& newDatabase, QStringList& skipped) {
        if (!vesk::databases().dbClients) return vesk::Status::error(QStringLiteral("The client database is not open."));
        return vesk::AppendClientDatabase(*vesk::databases().dbClients, newDatabase, skipped);
    };
    vesk::SettingsHooks& settings = vesk::settingsHooks();
    settings.defaultPrinterName = [] {
        QString name;
        vesk::ignoreFailure("no print server: no default printer", vesk::printers::defaultDestination(name));
        return name;
    };
    settings.loadSoftFonts = [](const QString& printer, const QString&) {
        vesk::ignoreFailure("without the soft font the printer keeps its own fonts; the start goes on",
                            vesk::printing::sendSoftFonts(printer));
    };
    vesk::StartupHooks& s = vesk::startupHooks();
    s.openDatabases = [] { vesk::OpenDatabases(); };
    s.mainWindowShown = [] { QGuiApplication::setQuitOnLastWindowClosed(true); };
    s.closeForRestart = [] {
        // The old main window goes before the new one comes: that is no reason to quit.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        vesk::CloseDatabases();
        vesk::windowHost().unload(QStringLiteral("frmMain"));
    };
    s.settleBeforeRestart = [] {
        vesk::MainView* view = vesk::mainView();
        return !view || vesk::settleUnsavedChanges(*view);
    };
    vesk::installWorksheetHooks();
    vesk::installLetterAndPreviewHooks();
    vesk::installPrintingHooks();  // after the start-up hooks above: it chains to them
    vesk::installEFileHooks(host());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VeskTaxIL"));
    QApplication::setApplicationVersion(QStringLiteral(VESK_VERSION));
    vesk::installWidgetServices(host());

    if (!vesk::programFolderWritable()) {
        vesk::MsgBox(QStringLiteral("The program folder %1 cannot be written to.\rVeskTaxIL keeps its work files there: "
                                    "install it in a folder of your own.").arg(vesk::programFolder()),
                     vesk::vbCritical);
        return 1;
    }
    registerWindows();
    wireHooks();
    vesk::OpenReturns returns;
    vesk::installMultiSiteWindows(returns);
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
