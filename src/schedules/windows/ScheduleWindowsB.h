// The motor fuel, PST-2, prepaid tax, ST-4 and home-rule windows as the rest of the program
// reaches them.
#pragma once

namespace vesk {

class OpenReturns;
class WidgetWindowHost;

// Registers frmGas, frmPST2, frmPrepaid, frmST4 and frmHR with the window host.
void registerScheduleWindowsB(WidgetWindowHost& host, OpenReturns& returns);

}  // namespace vesk
