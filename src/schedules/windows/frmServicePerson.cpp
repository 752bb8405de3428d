// The servicepersons window.
#include "schedules/windows/frmServicePerson.h"

namespace vesk::schedules {

namespace {
using controls::ControlKind;
// The base class builds the window from this table. Rows that name Frame1 or Frame2 are placed
// relative to that frame, and the three cost options share Frame2 because they are alternatives.
// The 6000-wide frames with 240 on both sides make up the window's 6480.
const controls::ControlSpec kServicePersonControls[] = {
    {"Frame1", ControlKind::Frame, 240, 120, 6000, 780, "Servicepersons Receipts"},
    {"Label1", ControlKind::Label, 240, 330, 2300, 300, "Servicepersons Receipts:", "Frame1"},
    {"ctlServicePersonRec", ControlKind::Currency, 2640, 300, 1800, 330, "", "Frame1"},
    {"Frame2", ControlKind::Frame, 240, 1020, 6000, 1860, "Servicepersons Cost"},
    {"Label2", ControlKind::Label, 240, 300, 2000, 270, "Materials Cost is:", "Frame2"},
    {"ctlStandardMethod", ControlKind::Option, 240, 630, 5500, 270, "Standard Materials Cost (35% to 50% of receipts)",
     "Frame2"},
    {"ctlDollarMethod", ControlKind::Option, 240, 1000, 1600, 270, "Dollar Cost ->", "Frame2"},
    {"ctlPercentMethod", ControlKind::Option, 240, 1380, 1600, 270, "Percent Cost ->", "Frame2"},
    {"Label3", ControlKind::Label, 1920, 1000, 1600, 300, "Materials Cost: $", "Frame2"},
    {"ctlDollarCost", ControlKind::Currency, 3540, 970, 1600, 330, "", "Frame2"},
    {"ctlPercentCost", ControlKind::Currency, 1920, 1350, 900, 330, "", "Frame2"},
    {"Label4", ControlKind::Label, 2880, 1380, 2800, 300, "% of Servicepersons Receipts", "Frame2"},
    {"ctlCancelServiceperson", ControlKind::Check, 240, 3000, 3800, 300, "Cancel Service Occupation Tax (SOT)"},
    {"OK", ControlKind::Button, 5040, 2960, 1200, 400, "OK"},
    {"Label9", ControlKind::Label, 240, 3480, 6000, 1500,
     "Important Note: Servicepersons Receipts above should not include any amounts you will be taking as "
     "deductions elsewhere on this return. Use this screen for Service type businesses who do not itemize "
     "merchandise, labor, and tax on their invoices.    Also, you may want to look into the rules regarding "
     "annual percentage cost estimating, tax base never less than cost, and SOT in general."},
};
}  // namespace

// The three names passed to the base must match rows of the table, since they tell it which
// controls are the receipts box, the cancel box and the standard option. The base is constructed
// first, so receiptsBox, standardOption and cancelBox are ready when this class copies them into
// its own pointers; both names then refer to the same control.
frmServicePerson::frmServicePerson(OpenReturns& returns, QWidget* owner)
    : CostScheduleDialog(returns, "frmServicePerson", "Service Occupation Tax (SOT)", 6480, 5160, owner, kServicePersonControls,
                         "ctlServicePersonRec", "ctlCancelServiceperson", "ctlStandardMethod"),
      ctlServicePersonRec(receiptsBox), ctlStandardMethod(standardOption), ctlCancelServiceperson(cancelBox) {
    // Loading waits for this constructor's body, when the base part and the copied pointers are
    // complete.
    Form_Load();
}

// The entry comes from loadServicePerson and is displayed by the base's showLoad; the way back is
// the store() override, which passes the base's CostEntry to okServicePerson. A change to what is
// kept has to be made on both sides.
void frmServicePerson::Form_Load() {
    centre();
    showLoad(loadServicePerson(returns_));
}

}  // namespace vesk::schedules
