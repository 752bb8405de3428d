// The main window's commands.
#include "worksheet/Commands.h"

#include "book/Workbook.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "platform/MsgBox.h"
#include "platform/WindowHost.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/LiabilityPeriod.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/SavedReturns.h"
#include "worksheet/WorksheetHooks.h"

namespace vesk {

bool clientCheck(MainView& view, bool voucher) {
    if (clientIsPicked()) return true;
    MsgBox(voucher ? QStringLiteral("Have to pick a client (or Open previous return) before you can do this...")
                   : QStringLiteral("Have to pick a client before you can do this..."),
           vbOKOnly, QStringLiteral("No Current Client/Return"));
    view.focusPickList();
    view.dropDownPickList();
    return false;
}

void standardEnding(MainView& view) {
    gbl().gblReturnJustLoaded = false;
    view.focusWorkbook();
}

void workbookGotFocus(MainView&, OpenReturn& main) {
    Globals& g = gbl();
    // The view stays where the preparer left it (a load or a print preview sets the shown area itself).
    book::Workbook& wb = main.book();
    // Right after a load the total receipts line is where the work starts. The changed flag is left
    // alone: the load cleared it, and anything typed since is a real change.
    if (g.gblReturnJustLoaded)
        wb.setActiveCell(TotReceipts.row, TotReceipts.col);
    else if (g.gblSheetRow > 0 && g.gblSheetCol > 0)
        wb.setActiveCell(g.gblSheetRow, g.gblSheetCol);
}

void workbookLostFocus(MainView&, OpenReturn& main) {
    const book::CellRef c = main.book().activeCell();
    gbl().gblSheetRow = c.row;
    gbl().gblSheetCol = c.col;
}

void windowCommand(MainView& view, const QString& window, bool check) {
    if (check && !clientCheck(view)) return;
    showTaskWindow(window, view.window());
    standardEnding(view);
}

void clientSetupCommand(MainView& view) {
    showTaskWindow(QStringLiteral("frmNewOrEdit"), view.window());
    clientSetupEnding(view);
}

void clientSetupEnding(MainView& view) {
    // A client set up or changed is picked next: a name typed at once goes to the pick list, not into
    // the return's first amount.
    gbl().gblReturnJustLoaded = false;
    view.focusPickList();
}

void datesCommand(MainView& view) {
    if (!clientCheck(view)) return;
    gbl().gblReturnForm = view.window();
    showTaskWindow(QStringLiteral("frmDates"), view.window());
    standardEnding(view);
}

void st8Command(MainView& view, const OpenReturn& main) {
    if (!clientCheck(view)) return;
    // The ST-8 is a quarterly return: its window's OK would put a tire deduction on line 16 of a return that
    // is filed with no ST-8 behind it. The open return's own period decides (a saved return opened with
    // File > Open keeps its period).
    if (!returnIsQuarterEnd(main.book())) {
        MsgBox(QStringLiteral("Should only do Tire Tax quarterly. If you\rwant to enter an ST-1 deduction now,\r"
                              "simply enter it on one of the 'Other'\rdeduction lines. It really would be\r"
                              "better to take the ST-1 deduction for\rthe whole 3 months when the taxpayer\r"
                              "actually pays the tax (quarterly)."),
               vbOKOnly, QStringLiteral("ST-8 is Quarterly Return Only"));
        view.focusWorkbook();
        return;
    }
    showTaskWindow(QStringLiteral("frmST8"), view.window());
    standardEnding(view);
}

void ytdCommand(MainView& view, OpenReturn& main) {
    saveQuestion(main);
    showTaskWindow(QStringLiteral("frmYTDSum"), view.window());
    standardEnding(view);
}

void printCommand(MainView& view, OpenReturns& returns) {
    if (!clientCheck(view)) return;
    returns.main().book().recalc();
    gbl().gblEFileNow = false;
    runOrNotYet(worksheetHooks().printReturn, returns, QStringLiteral("Printing returns"));
    standardEnding(view);
}

void transmittalCommand(MainView& view, OpenReturns& returns) {
    if (!clientCheck(view)) return;
    runOrNotYet(worksheetHooks().printTransmittalLetter, returns, QStringLiteral("Printing the transmittal letter"));
    standardEnding(view);
}

bool voucherPaymentAllowed() {
    const Globals& g = gbl();
    if (g.gblFilingType != QLatin1String("eFile")) {
        MsgBox(QStringLiteral("Client Setup says Paper Return.\rNeed to change Type of Filing to eFile Return\r"
                              "in Client Setup.\r\rCannot print voucher for paper return"),
               vbOKOnly, QStringLiteral("Can't eFile if Paper Return in Client Setup"));
        return false;
    }
    if (g.gblTypeOfPmt != QLatin1String("Check")) {
        MsgBox(QStringLiteral("Client Setup says not paying by check.\rNeed to change Type of Payment to Check\r"
                              "in Client Setup.\r\rCan't print voucher for electronic payment types"),
               vbOKOnly, QStringLiteral("Can't print voucher if Check not chosen in Client Setup"));
        return false;
    }
    return true;
}

void PrintVoucherIfCheck(MainView& view, OpenReturns& returns) {
    if (!clientCheck(view, true)) return;
    if (voucherPaymentAllowed())
        runOrNotYet(worksheetHooks().printPaymentVoucher, returns, QStringLiteral("Printing the payment voucher"));
    view.focusWorkbook();
}

void PrintPreviewReturn(MainView& view, OpenReturn& main) {
    if (main.book().modified()) gbl().gblReturnModified = true;
    if (!clientCheck(view)) return;
    if (gbl().gblPrintMethod == QLatin1String("PDF")) {
        MsgBox(QStringLiteral("Use Print Button or File | Print for Preview and Printing"), vbOKOnly,
               QStringLiteral("PDF selected for Preview/Print"));
        view.focusWorkbook();
        return;
    }
    view.setShownArea(book::RangeRef{1, 1, 600, 100});
    showTaskWindow(QStringLiteral("frmPrintPreview"), view.window());
    view.setShownArea(kShownArea);
    gbl().gblReturnJustLoaded = false;
    view.focusWorkbook();
}

void GetAcknowledgments(MainView& view, OpenReturns& returns) {
    if (!settleUnsavedChanges(returns.main())) return;
    runOrNotYet(worksheetHooks().getAcknowledgments, returns, QStringLiteral("Getting acknowledgments"));
    // The processing may have moved the client table onto a client it looked up; the sheet holds a
    // status page, no client's return.
    if (worksheetHooks().getAcknowledgments) {
        unpickClient();
        view.pickList().setText(QString());
    }
}

bool queryExit(OpenReturn& main) { return settleUnsavedChanges(main); }

}  // namespace vesk
