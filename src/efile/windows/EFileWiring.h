// Connects the e-file procedures to the program: the status windows, the busy pointer, the focus
// after a transmission, the status page's print, and the acknowledgement cycle behind the start-up
// offer and the main window's Get Ack's.
#pragma once

namespace vesk {

class OpenReturns;
class WidgetWindowHost;

// Registers the status windows and sets the e-file hooks (call after installWorksheetHooks); the
// acknowledgement cycle works on returns.main().
void installEFileHooks(WidgetWindowHost& host, OpenReturns& returns);

}  // namespace vesk
