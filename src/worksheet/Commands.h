// The main window's commands: the client check, the standard ending, the commands that open a task
// window, the period window, the ST-8 quarter warning, the voucher checks, the print preview, the
// acknowledgement fetch and Exit.
#pragma once

#include <QString>

namespace vesk {

class MainView;
class OpenReturn;
class OpenReturns;

// `main` is the main window's return (returns.main()); `returns` the program's open returns, for the
// commands that act on the open return whichever it is (returns.current()).

// True when a client is picked. Otherwise tells the user to pick one, drops down the pick list and
// gives false. `voucher` uses the voucher command's own text.
bool clientCheck(MainView& view, bool voucher = false);

// After a command: gblReturnJustLoaded False and the focus back to the workbook.
void standardEnding(MainView& view);

// The focus-in and focus-out steps of the workbook F1Book1: the shown area A1:H54 and the active
// cell (D9 right after a load, else the remembered one).
void workbookGotFocus(MainView& view, OpenReturn& main);
void workbookLostFocus(MainView& view, OpenReturn& main);

// A command that shows `window` modal over the main window: with the client check when `check`,
// then the window, then the standard ending.
void windowCommand(MainView& view, const QString& window, bool check = true);

// buttClientSetup: the new-or-edit chooser (and client setup behind it), then the focus in the pick list.
void clientSetupCommand(MainView& view);
// The ending of every road through client setup (the chooser's, the DOS import's): a client set up or
// changed is picked next, so gblReturnJustLoaded False and the focus in the pick list.
void clientSetupEnding(MainView& view);

// buttDates: the period window over the main window's return.
void datesCommand(MainView& view);
// buttST8: the ST-8 window over `main`'s return when that return is of a quarter's last month; in any other
// month only the message "ST-8 is Quarterly Return Only".
void st8Command(MainView& view, const OpenReturn& main);
// buttYTD: the save question, then the year-to-date window.
void ytdCommand(MainView& view, OpenReturn& main);
// buttPrint: recalculates and prints the open return as an ordinary print.
void printCommand(MainView& view, OpenReturns& returns);
// buttTransmittal.
void transmittalCommand(MainView& view, OpenReturns& returns);
// buttVoucherPrint.
void PrintVoucherIfCheck(MainView& view, OpenReturns& returns);

// The voucher is for an e-filed return paid by check: otherwise the paper-return or the payment-type
// message, and false.
bool voucherPaymentAllowed();
// buttPrintPreview.
void PrintPreviewReturn(MainView& view, OpenReturn& main);
// buttGetAcks: the open return is offered for saving first, then the acknowledgement cycle runs with
// the template as the status sheet; no client stays picked afterwards, so the status sheet is never
// saved over a client's return.
void GetAcknowledgments(MainView& view, OpenReturns& returns);
// File, Exit and closing the window: the save question first; Cancel keeps the window open.
// Returns true when the window may close.
bool queryExit(OpenReturn& main);

}  // namespace vesk
