// The e-file procedures' connections to the windows.
#include "efile/windows/EFileWiring.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QWidget>
#include <optional>

#include "book/view/BookView.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "efile/AckCycle.h"
#include "efile/AckProcessing.h"
#include "efile/EFileCommand.h"
#include "efile/Transmission.h"
#include "efile/TransmitterRun.h"
#include "efile/windows/StatusWindows.h"
#include "platform/Printers.h"
#include "platform/WindowHost.h"
#include "platform/widgets/WidgetServices.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/WorksheetHooks.h"

namespace vesk {

namespace {

// Draws the page into a PDF in memory first and opens the print job only once that has worked, so
// a drawing failure leaves no job at the printer. Each failure returns at once with its own
// reason.
Status printToDefaultPrinter(const book::BookView& view, const book::Workbook& wb) {
    QString printer;
    if (const Status s = printers::defaultDestination(printer); !s)
        return Status::error(QStringLiteral("the print server could not be reached (%1)").arg(s.message()));
    if (printer.isEmpty()) return Status::error(QStringLiteral("no printer is set as this computer's default printer"));
    const std::optional<book::RangeRef> area = wb.printArea();
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the writer before pdf.data() is read, so nothing still writes
        // to the buffer when the job takes its bytes.
        QPdfWriter page(&pdf);
        page.setPageSize(QPageSize(QPageSize::Letter));
        page.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
        // At 300 dots per inch a Letter page is 2550 by 3300 dots; the half-inch margins leave
        // 2250 by 3000 to draw on.
        page.setResolution(300);
        // The area is tested first: a workbook without a print area must not reach *area.
        if (!area || !view.printRange(&page, *area)) return Status::error(QStringLiteral("the page could not be drawn"));
    }
    printers::RawDocument job;
    Status s = job.open(printer, QStringLiteral("eFile Final Status"), printers::RawDocument::Format::Pdf);
    // Each step runs only if the one before it succeeded, so s ends up holding the first failure.
    if (s) s = job.write(pdf.data());
    if (s) s = job.finish();
    if (!s) return Status::error(QStringLiteral("the printer %1 did not take it (%2)").arg(printer, s.message()));
    return Status::ok();
}

}  // namespace

Status printStatusPage(book::Workbook& wb, bool showDialog) {
    book::BookView view;
    view.attach(&wb, true);
    if (!showDialog) return printToDefaultPrinter(view, wb);
    if (view.print(true) == book::BookView::PrintOutcome::Failed)
        return Status::error(QStringLiteral("the printer chosen did not take it"));
    return Status::ok();
}

void installEFileHooks(WidgetWindowHost& host, OpenReturns& returns) {
    registerEFileWindows(host);
    efile::EFileHooks& hooks = efile::efileHooks();
    hooks.setBusyPointer = [](bool busy) {
        // Qt stacks override cursors, so each set needs its own restore. The flag lets repeated
        // calls with the same value pass without adding or removing a second one.
        static bool set = false;
        if (busy && !set) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (!busy && set) QGuiApplication::restoreOverrideCursor();
        set = busy;
    };
    hooks.focusOpenReturn = [] {
        // With the flag at 0 the focus goes to the workbook in the main window, otherwise to
        // frmST2_Home. If the window wanted is not there, the focus stays where it is.
        if (gbl().gblMultiLocFlag == 0) {
            if (MainView* view = mainView()) view->focusWorkbook();
        } else if (auto* home = qobject_cast<QWidget*>(windowHost().find(QStringLiteral("frmST2_Home")))) {
            home->activateWindow();
        }
    };
    efile::EFileAckHooks& ack = efile::ackHooks();
    ack.printStatusPage = printStatusPage;
    ack.refillClientPickList = [] {
        if (MainView* view = mainView()) FillClientPickList(view->pickList());
    };
    startupHooks().finishInterruptedTransmission = [] {
        efile::FinishInterruptedTransmission();
        efile::TellUnfinishedSend();
    };
    // Both roads into the cycle (the start-up question and Get Ack's) go through runAcknowledgementCycle.
    startupHooks().acknowledgementCycle = [&returns] { runAcknowledgementCycle(returns); };
    worksheetHooks().getAcknowledgments = [](OpenReturns& r) { runAcknowledgementCycle(r); };
}

void runAcknowledgementCycle(OpenReturns& returns) {
    // The cycle works on the main window's return, and its waits process events: the window's
    // commands, menus, pick list and return are out of reach until it ends, so that nothing is picked
    // or typed that its template reload would drop, and no send or restart starts inside it.
    std::optional<MainView::HeldCommands> held;
    // The hold lasts until this function returns, also when the cycle leaves by an exception.
    // Without a main window it stays empty and the cycle runs all the same.
    if (MainView* view = mainView()) held.emplace(*view);
    efile::RunAcknowledgementCycle(returns.main().book());
}

}  // namespace vesk
