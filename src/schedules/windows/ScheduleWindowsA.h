// The food and drug, prescriptions, servicepersons, on-time and tax-collected windows as the rest
// of the program reaches them.
#pragma once

namespace vesk {

class OpenReturns;
class WidgetWindowHost;

// Registers frmFood, frmPrescripts, frmServicePerson, frmOnTime and frmTaxCollected with the window
// host and installs the main window's showing after a schedule window's OK.
void registerScheduleWindowsA(WidgetWindowHost& host, OpenReturns& returns);

}  // namespace vesk
