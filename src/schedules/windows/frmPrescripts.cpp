// The prescriptions window.
#include "schedules/windows/frmPrescripts.h"

namespace vesk::schedules {

namespace {
using controls::ControlKind;
// The constructor hands this table to CostScheduleDialog along with the names of the receipts and
// cancel rows. Those two strings must match the rows here.
const controls::ControlSpec kPrescriptsControls[] = {
    {"Frame1", ControlKind::Frame, 240, 120, 5400, 780, "Prescription Receipts"},
    {"Label1", ControlKind::Label, 240, 330, 2000, 300, "Prescript. Receipts:", "Frame1"},
    {"ctlPrescriptRec", ControlKind::Currency, 2400, 300, 1800, 330, "", "Frame1"},
    {"Frame2", ControlKind::Frame, 240, 1020, 5400, 1500, "Prescription Cost"},
    {"Label2", ControlKind::Label, 240, 300, 2000, 270, "Prescription Cost is:", "Frame2"},
    {"ctlDollarMethod", ControlKind::Option, 240, 660, 1500, 270, "Dollar Cost", "Frame2"},
    {"ctlPercentMethod", ControlKind::Option, 240, 1020, 1500, 270, "Percent Cost", "Frame2"},
    {"Label3", ControlKind::Label, 1800, 660, 1700, 300, "Prescription Cost: $", "Frame2"},
    {"ctlDollarCost", ControlKind::Currency, 3500, 630, 1600, 330, "", "Frame2"},
    {"ctlPercentCost", ControlKind::Currency, 1800, 990, 900, 330, "", "Frame2"},
    {"Label4", ControlKind::Label, 2760, 1020, 2500, 300, "% of Prescription Receipts", "Frame2"},
    {"ctlCancelPrescript", ControlKind::Check, 240, 2640, 3000, 300, "Cancel Prescriptions"},
    {"OK", ControlKind::Button, 4440, 2600, 1200, 400, "OK"},
    {"Label9", ControlKind::Label, 240, 3120, 5400, 900,
     "Important Note: Prescription Receipts above should not include any amounts you will be taking as "
     "deductions elsewhere on this return. Do not include labor in Prescription Cost % or amount."},
};
}  // namespace

// The base class gets the table and builds the window. Its constructor runs before the members are
// initialised, so receiptsBox and cancelBox can be copied into ctlPrescriptRec and
// ctlCancelPrescript. These are second names for the same two controls, not further boxes.
// Form_Load is called from here, once both names are set.
frmPrescripts::frmPrescripts(OpenReturns& returns, QWidget* owner)
    : CostScheduleDialog(returns, "frmPrescripts", "Prescription-  Drugs/Medical Appliances Entry", 5880, 4200, owner,
                         kPrescriptsControls, "ctlPrescriptRec", "ctlCancelPrescript", nullptr),
      ctlPrescriptRec(receiptsBox), ctlCancelPrescript(cancelBox) {
    Form_Load();
}

// Loads the entry with loadPrescripts and leaves the display to the base class. The way back is
// the store override in the header, which passes the entry to okPrescripts.
void frmPrescripts::Form_Load() {
    centre();
    showLoad(loadPrescripts(returns_));
}

}  // namespace vesk::schedules
