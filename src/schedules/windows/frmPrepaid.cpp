// The prepaid tax window.
#include "schedules/windows/frmPrepaid.h"

#include "schedules/ScheduleFrame.h"
#include "schedules/frmPrepaid.h"

namespace vesk::schedules {

namespace {
using controls::ControlKind;
// The rows named in the constructor become members. Label1 to Label4 are fixed captions that the
// code does not touch again, so they are not fetched.
const controls::ControlSpec kPrepaidControls[] = {
    {"Frame1", ControlKind::Frame, 120, 120, 6600, 1200, "Prepaid Sales Tax"},
    {"Label1", ControlKind::Label, 120, 330, 2400, 270, "Accelerated Payments Paid:", "Frame1"},
    {"ctlAccel", ControlKind::Currency, 2580, 300, 1500, 330, "", "Frame1"},
    {"Label2", ControlKind::Label, 4200, 330, 2340, 270, "(Total qtr-monthly payments)", "Frame1"},
    {"Label3", ControlKind::Label, 120, 750, 2400, 270, "Prior Overpmt and Credit memo:", "Frame1"},
    {"ctlPrior", ControlKind::Currency, 2580, 720, 1500, 330, "", "Frame1"},
    {"Label4", ControlKind::Label, 4200, 750, 2340, 270, "(Attach original credit memo)", "Frame1"},
    {"Label9", ControlKind::Label, 120, 1440, 6600, 300,
     "Note: Enter Prepaid Sales Tax on Motor Fuel on Gas Station screen."},
    {"ctlCancelPrepaid", ControlKind::Check, 240, 1860, 3000, 300, "Cancel Prepaid Sales Tax"},
    {"OK", ControlKind::Button, 4800, 1800, 1200, 400, "OK"},
};
}  // namespace

// Fetches the controls by their row names, makes Enter step through the two amounts and the cancel
// box, and connects OK. Form_Load comes last because it writes into the fetched boxes.
frmPrepaid::frmPrepaid(OpenReturns& returns, QWidget* owner)
    : ScheduleDialog(returns, "frmPrepaid", "Prepaid Sales Tax Entry", 6960, 2400, owner) {
    const controls::ControlSet ui = build(kPrepaidControls);
    Frame1 = ui.get<QGroupBox>("Frame1");
    ctlAccel = ui.get<controls::CurrencyEdit>("ctlAccel");
    ctlPrior = ui.get<controls::CurrencyEdit>("ctlPrior");
    ctlCancelPrepaid = ui.get<controls::CheckBox>("ctlCancelPrepaid");
    OK = ui.get<QPushButton>("OK");
    Label9 = ui.get<QLabel>("Label9");
    setUpAmountBox(ctlAccel, 0, 99999999);
    setUpAmountBox(ctlPrior, 0, 99999999);
    enterActsAsTab({ctlAccel, ctlPrior, ctlCancelPrepaid});
    OK->setAutoDefault(false);
    connect(OK, &QPushButton::clicked, this, &frmPrepaid::OK_Click);
    Form_Load();
}

// Reads the Home workbook, since these amounts belong to the whole return and not to one site. The
// cancel box starts cleared each time, so a cancellation has to be ticked anew.
void frmPrepaid::Form_Load() {
    centre();
    const PrepaidFigures f = loadPrepaidFigures(scheduleBook(returns_, ReturnScope::Home));
    ctlAccel->setValue(f.accel);
    ctlPrior->setValue(f.prior);
    ctlCancelPrepaid->setValue(0);
}

void frmPrepaid::OK_Click() {
    book::Workbook& book = scheduleBook(returns_, ReturnScope::Home);
    // Takes the client's record, where frmHR and frmST4 take the schedule's. Without one nothing
    // is stored and the window stays as it is.
    dao::Recordset* rs = clientRecord();
    if (!rs) return;
    // The braces fill the figures by position: accelerated payments, prior overpayment, cancel.
    // The two amounts must keep this order. A false result returns before the window is closed.
    if (!okPrepaidFigures(book, *rs, {ctlAccel->value(), ctlPrior->value(), ctlCancelPrepaid->value() != 0})) return;
    // The window closes first, and the return is shown after it.
    closeAccepted();
    showReturnAfterOk();
}

}  // namespace vesk::schedules
