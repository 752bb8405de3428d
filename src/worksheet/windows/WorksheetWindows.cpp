// Registration of the worksheet's windows and hooks.
#include "worksheet/windows/WorksheetWindows.h"

#include "clients/ScratchWorkbook.h"
#include "core/Databases.h"
#include "core/Startup.h"
#include "platform/widgets/WidgetServices.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/WorksheetHooks.h"
#include "worksheet/windows/PickListAdapter.h"
#include "worksheet/windows/frmDates.h"
#include "worksheet/windows/frmMain.h"
#include "worksheet/windows/frmYTDSum.h"
#include "platform/IgnoreFailure.h"

namespace vesk {

// Makes the worksheet's windows and services known to the rest of the program. The window host
// receives a factory for each of four windows, two of which also work on the shared open returns.
// A second function fills the hooks for start-up, database handles, the pick list and range
// printing, and these look up the main view or the databases when they are called. The scratch
// window built here shows the shared scratch workbook, loading it first if there is none.
frmProgVar::frmProgVar(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("frmProgVar"));
    F1Book1 = new book::BookView(this);
    F1Book1->setObjectName(QStringLiteral("F1Book1"));
    // The scratch workbook of the rate look-ups and the transmittal letter, loaded from the template.
    if (!clients::scratchWorkbook())
        ignoreFailure("a missing template leaves an empty view", clients::LoadProgVarScratchWorkbook());
    // Asked a second time because the load above may have failed; without a workbook the view
    // stays unattached.
    if (book::Workbook* scratch = clients::scratchWorkbook()) {
        F1Book1->attach(scratch, false);
        // Each rate look-up loads the template into a fresh scratch workbook: never show a gone one.
        connect(scratch, &QObject::destroyed, F1Book1, [view = F1Book1] { view->attach(nullptr, false); });
    }
}

void registerWorksheetWindows(WidgetWindowHost& host, OpenReturns& returns) {
    // The factories keep a reference to returns, so it must outlive the host's use of them.
    host.registerWindow(QStringLiteral("frmMain"), [&returns](QWidget* owner) { return new frmMain(returns, owner); });
    host.registerWindow(QStringLiteral("frmDates"), [&returns](QWidget* owner) { return new frmDates(returns, owner); });
    host.registerWindow(QStringLiteral("frmYTDSum"), [](QWidget* owner) { return new frmYTDSum(owner); });
    host.registerWindow(QStringLiteral("frmProgVar"), [](QWidget* owner) { return new frmProgVar(owner); });
}

// Meant for one call: a second would wrap the start-up hook set by the first and run its steps
// twice.
void installWorksheetHooks() {
    setClientHandlesSource([] {
        ReopenClientDatabaseWhenClosed(Retry::Spaced);
        // Read after the reopening, so the raw pointers belong to the handles now open; the
        // databases object keeps ownership.
        OpenDatabaseHandles& d = databases();
        return ClientHandles{d.dbClients.get(), d.rsClient.get(), d.rsClientList.get()};
    });
    installPickListResolver();
    StartupHooks& s = startupHooks();
    s.mainWindowShown = [before = s.mainWindowShown] {
        if (before) before();
        if (MainView* view = mainView()) {
            view->setShownArea(kShownArea);
            view->focusWorkbook();
        }
    };
    s.readyForPick = [] {
        if (MainView* view = mainView()) view->focusPickList();
    };
    worksheetHooks().printWorkbookArea = [](book::Workbook& wb, const QString& area) {
        book::BookView printer;
        printer.attach(&wb, true);
        wb.setPrintArea(area);
        printer.print(true);
    };
}

}  // namespace vesk
