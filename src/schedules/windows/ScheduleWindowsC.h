// The ST-8, ST-14, E911, business district and debit-with-return windows as the rest of the program
// reaches them.
#pragma once

namespace vesk {

class OpenReturns;
class WidgetWindowHost;

// Registers frmST8, frmST14, frmE911, frmBusDist and frmDebitWithReturn with the window host.
void registerScheduleWindowsC(WidgetWindowHost& host, OpenReturns& returns);

}  // namespace vesk
