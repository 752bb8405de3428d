// The amended return's window as the rest of the program reaches it.
#pragma once

namespace vesk {

class OpenReturns;
class WidgetWindowHost;

// Registers frmST1X, the ST-1-X window the main window's ST-1-X button shows.
void registerAmendedWindows(WidgetWindowHost& host, OpenReturns& returns);

}  // namespace vesk
