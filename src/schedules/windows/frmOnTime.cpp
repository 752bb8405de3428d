// The on-time window and the tax-collected window: the two windows that keep nothing in the record.
#include "schedules/windows/frmOnTime.h"

#include "controls/NumberEdit.h"
#include "schedules/ReturnTiming.h"
#include "schedules/ScheduleFrame.h"

namespace vesk::schedules {

namespace {
using controls::ControlKind;
// A row that ends in a frame name is placed relative to that frame. ctlLate has top 360 in Frame2,
// whose top is 120, so it sits 480 down the window.
const controls::ControlSpec kOnTimeControls[] = {
    {"Frame2", ControlKind::Frame, 240, 120, 3000, 1200, "Return will be filed:"},
    {"ctlLate", ControlKind::Option, 240, 360, 2400, 270, "Late", "Frame2"},
    {"ctlOnTime", ControlKind::Option, 240, 720, 2400, 270, "On-Time", "Frame2"},
    {"OK", ControlKind::Button, 3600, 480, 1200, 400, "OK"},
    {"Label9", ControlKind::Label, 240, 1500, 4560, 2100,
     "Important Note: By default, Vesk Tax assumes all returns are On-time.  If you choose Late here, Vesk Tax "
     "will eliminate the discount only. Per ILDOR request, Vesk Tax does not calculate Penalty and Interest.  "
     "ILDOR will bill the taxpayer for the Penalty and Interest.  If you see the need to add some Penalty and "
     "Interest to this return, you can arrow down to those fields on the main screen and enter amounts in the "
     "Penalty and Interest fields."},
};

const controls::ControlSpec kTaxCollectedControls[] = {
    {"Label1", ControlKind::Label, 240, 300, 2100, 300, "Tax Collected Amount:"},
    {"ctlTaxCollected", ControlKind::Currency, 2400, 270, 1800, 330},
    {"OK", ControlKind::Button, 1740, 840, 1200, 400, "OK"},
    {"Label2", ControlKind::Label, 240, 1440, 4200, 1200,
     "Note: Enter the General Merchandise Tax Collected amount only.  Do not include Food Drug (low rate), or "
     "tax collected from other forms/taxes.  To change this client's method to the normal Receipts and "
     "Deductions Method, use Set-Up/Edit Client."},
};
}  // namespace

// The two options need no handlers, since their state is read when OK is clicked. Form_Load runs
// last because it sets the options fetched above.
frmOnTime::frmOnTime(OpenReturns& returns, QWidget* owner)
    : ScheduleDialog(returns, "frmOnTime", "On-Time or Late Return", 5040, 3780, owner) {
    const controls::ControlSet ui = build(kOnTimeControls);
    Frame2 = ui.get<QGroupBox>("Frame2");
    ctlLate = ui.get<controls::OptionButton>("ctlLate");
    ctlOnTime = ui.get<controls::OptionButton>("ctlOnTime");
    OK = ui.get<QPushButton>("OK");
    Label9 = ui.get<QLabel>("Label9");
    wrapLabels({Label9});
    connect(OK, &QPushButton::clicked, this, &frmOnTime::OK_Click);
    Form_Load();
}

// Chooses one option from the return itself. Both stand in Frame2, so the choice of one excludes
// the other.
void frmOnTime::Form_Load() {
    centre();
    (returnIsOnTime(returns_) ? ctlOnTime : ctlLate)->setValue(true);
}

// Passes on whether On-Time is chosen, so false means late. The order is store, close, then show
// the return, which puts the new timing in place before the return is shown again.
void frmOnTime::OK_Click() {
    okOnTime(returns_, ctlOnTime->value());
    closeAccepted();
    showReturnAfterOk();
}

frmTaxCollected::frmTaxCollected(OpenReturns& returns, QWidget* owner)
    : ScheduleDialog(returns, "frmTaxCollected", "General Merchandise Tax Collected Entry", 4680, 2880, owner) {
    const controls::ControlSet ui = build(kTaxCollectedControls);
    Label1 = ui.get<QLabel>("Label1");
    Label2 = ui.get<QLabel>("Label2");
    // The row is of kind Currency but is fetched as a NumberEdit, the type of the member in the
    // header. The Currency boxes of the other windows are fetched as CurrencyEdit.
    ctlTaxCollected = ui.get<controls::NumberEdit>("ctlTaxCollected");
    OK = ui.get<QPushButton>("OK");
    setUpAmountBox(ctlTaxCollected, 0, 99999999);
    wrapLabels({Label2});
    enterActsAsTab({ctlTaxCollected});
    connect(OK, &QPushButton::clicked, this, &frmTaxCollected::OK_Click);
    Form_Load();
}

// Loads no amount: the box opens as the control table built it, whatever was stored by an earlier
// OK.
void frmTaxCollected::Form_Load() { centre(); }

// Hands the amount over with the open returns and looks up no record, so there is no early return
// here. Each click on OK stores what the box holds, an untouched box included.
void frmTaxCollected::OK_Click() {
    okTaxCollected(returns_, ctlTaxCollected->value());
    finishOk();
}

}  // namespace vesk::schedules
