// Connects the e-file procedures to the program: the status windows, the busy pointer, the focus
// after a transmission, the status page's print, and the acknowledgement cycle behind the start-up
// offer and the main window's Get Ack's.
#pragma once

#include "platform/Status.h"

namespace vesk {

namespace book {
class Workbook;
}
class OpenReturns;
class WidgetWindowHost;

// Prints a status page (the workbook's print area). With `showDialog` the print dialog comes first, and
// a page left unprinted there is no failure. Without it the page goes to the computer's default printer
// as a PDF that the print server turns into what the printer speaks; a missing printer, or one that
// takes no jobs, is a failure with its reason.
Status printStatusPage(book::Workbook& wb, bool showDialog);

// Registers the status windows and sets the e-file hooks (call after installWorksheetHooks); the
// acknowledgement cycle works on returns.main().
void installEFileHooks(WidgetWindowHost& host, OpenReturns& returns);

// The acknowledgement cycle on returns.main() with the main window held (MainView::HeldCommands) for
// its whole run: the one road into it, for the start-up offer and for Get Ack's alike.
void runAcknowledgementCycle(OpenReturns& returns);

}  // namespace vesk
