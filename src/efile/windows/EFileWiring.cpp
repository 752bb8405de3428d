// The e-file procedures' connections to the windows.
#include "efile/windows/EFileWiring.h"

#include <QGuiApplication>
#include <QWidget>

#include "book/view/BookView.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "efile/AckCycle.h"
#include "efile/AckProcessing.h"
#include "efile/Transmission.h"
#include "efile/TransmitterRun.h"
#include "efile/windows/StatusWindows.h"
#include "platform/WindowHost.h"
#include "platform/widgets/WidgetServices.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/WorksheetHooks.h"

namespace vesk {

void installEFileHooks(WidgetWindowHost& host, OpenReturns& returns) {
    registerEFileWindows(host);
    efile::EFileHooks& hooks = efile::efileHooks();
    hooks.setBusyPointer = [](bool busy) {
        static bool set = false;
        if (busy && !set) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (!busy && set) QGuiApplication::restoreOverrideCursor();
        set = busy;
    };
    hooks.focusOpenReturn = [] {
        if (gbl().gblMultiLocFlag == 0) {
            if (MainView* view = mainView()) view->focusWorkbook();
        } else if (auto* home = qobject_cast<QWidget*>(windowHost().find(QStringLiteral("frmST2_Home")))) {
            home->activateWindow();
        }
    };
    efile::EFileAckHooks& ack = efile::ackHooks();
    ack.printStatusPage = [](book::Workbook& wb, bool showDialog) {
        book::BookView printer;
        printer.attach(&wb, true);
        printer.print(showDialog);
    };
    ack.refillClientPickList = [] {
        if (MainView* view = mainView()) FillClientPickList(view->pickList());
    };
    startupHooks().finishInterruptedTransmission = [] { efile::FinishInterruptedTransmission(); };
    // The cycle works on the main window's return.
    startupHooks().acknowledgementCycle = [&returns] { efile::RunAcknowledgementCycle(returns.main().book()); };
    worksheetHooks().getAcknowledgments = [](OpenReturns& r) { efile::RunAcknowledgementCycle(r.main().book()); };
}

}  // namespace vesk
