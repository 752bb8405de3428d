// The program's windows and hooks, wired as the preparer's program runs them.
#include "app/Program.h"

#include <QGuiApplication>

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
#include "efile/EFileCommand.h"
#include "efile/windows/EFileWiring.h"
#include "multisite/windows/ST2Windows.h"
#include "platform/IgnoreFailure.h"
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
#include "worksheet/SavedReturns.h"
#include "worksheet/WorksheetHooks.h"
#include "worksheet/windows/WorksheetWindows.h"
#include "platform/WindowHost.h"
#include "platform/widgets/ScreenColormap.h"
#include "platform/widgets/WidgetServices.h"

namespace vesk {
namespace {

// Connects the libraries to the real windows, databases and printers before the start-up procedure
// runs. setUpProgram installs the widget services, registers under each window's name a function
// that makes it for an owner, and then fills the hook objects through which the subsystems call
// each other. Windows and hooks that work on a return share the one `returns` object and hold it
// by reference, so it has to outlive them; main() keeps it static. Within wireHooks the order
// counts, because some installers build on hooks set before them.
void registerWindows(WidgetWindowHost& h, OpenReturns& returns) {
    h.registerWindow(QStringLiteral("frmSplash"), [](QWidget* owner) { return new frmSplash(owner); });
    h.registerWindow(QStringLiteral("frmAbout"), [](QWidget* owner) { return new frmAbout(owner); });
    h.registerWindow(QStringLiteral("frmHelp1"), [](QWidget* owner) { return new frmHelp1(owner); });
    h.registerWindow(QStringLiteral("frmMEDHelp"), [](QWidget* owner) { return new frmMEDHelp(owner); });
    h.registerWindow(QStringLiteral("frmDataAppend"), [](QWidget* owner) { return new frmDataAppend(owner); });
    h.registerWindow(QStringLiteral("frmSettings"), [](QWidget* owner) { return new frmSettings(owner); });
    h.registerWindow(QStringLiteral("frmPrintDflt"),
                     [](QWidget* owner) { return new frmPrintDflt(owner, installedPrinterNames()); });
    registerWorksheetWindows(h, returns);
    registerClientWindows(h, returns);
    registerScheduleWindowsA(h, returns);
    registerScheduleWindowsB(h, returns);
    registerScheduleWindowsC(h, returns);
    registerPrintingWindows(h, returns);
    registerPrintReturnWindows(h, returns);
    registerAmendedWindows(h, returns);
}

void wireHooks(WidgetWindowHost& host, OpenReturns& returns) {
    installClientDatabaseOps();
    // Assigned after installClientDatabaseOps, so this function is the one that stays.
    clientDatabaseOps().appendClients = [](const QString& newDatabase, QStringList& skipped) {
        // Tested at each call and not while wiring: the hook stays installed while the client
        // database is opened and closed.
        if (!databases().dbClients) return Status::error(QStringLiteral("The client database is not open."));
        return AppendClientDatabase(*databases().dbClients, newDatabase, skipped);
    };
    SettingsHooks& settings = settingsHooks();
    // A failed lookup is no error for the caller, who then gets the name as it stands, empty
    // unless the call filled it.
    settings.defaultPrinterName = [] {
        QString name;
        ignoreFailure("no print server: no default printer", printers::defaultDestination(name));
        return name;
    };
    settings.loadSoftFonts = [](const QString& printer, const QString&) {
        ignoreFailure("without the soft font the printer keeps its own fonts; the start goes on",
                      printing::sendSoftFonts(printer));
    };
    // New start-up hooks belong in this group. One assigned after installPrintingHooks would
    // replace the chained function and lose the printing part.
    StartupHooks& s = startupHooks();
    s.openDatabases = [] { OpenDatabases(); };
    // Undoes the switch made in closeForRestart: once a main window is up again, closing the last
    // window ends the event loop.
    s.mainWindowShown = [] { QGuiApplication::setQuitOnLastWindowClosed(true); };
    s.closeForRestart = [&returns] {
        // The old main window goes before the new one comes: that is no reason to quit.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        CloseDatabases();
        windowHost().unload(QStringLiteral("frmMain"));
        // The new main window starts empty, as at the program's start.
        returns.main().clear();
    };
    // Has to run before closeForRestart, which clears the main return and with it whatever was not
    // saved. The answer goes back to the caller.
    s.settleBeforeRestart = [&returns] { return settleUnsavedChanges(returns.main()); };
    installWorksheetHooks();
    installLetterAndPreviewHooks();
    installPrintingHooks();  // after the start-up hooks above: it chains to them
    installEFileHooks(host, returns);
    // The main window's "eFile Now" (the command makes its own client check).
    worksheetHooks().eFileThisNow = [](OpenReturns& r) {
        // Without a main view the command does nothing.
        if (MainView* view = mainView()) efile::EFileThisNow(r, *view);
    };
}

}  // namespace

// main() has already installed the widget services with the same host, to show its own messages
// before this point. They are installed here too for callers that begin with this function, such
// as the window tests.
void setUpProgram(WidgetWindowHost& host, OpenReturns& returns) {
    installWidgetServices(host);
    useScreenColormap();
    useApplicationFontForTwips();
    registerWindows(host, returns);
    wireHooks(host, returns);
    installMultiSiteWindows();
}

}  // namespace vesk
