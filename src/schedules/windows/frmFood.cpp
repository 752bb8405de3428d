// The food and drug window.
#include "schedules/windows/frmFood.h"

#include "schedules/FoodSchedule.h"

namespace vesk::schedules {

namespace {
using controls::ControlKind;
// The four options name Frame1 as their parent, which makes them one group of choices. Cancelling
// is one of those choices and not a separate check box, so it cannot be combined with a form of
// the amount.
const controls::ControlSpec kFoodControls[] = {
    {"Label1", ControlKind::Label, 240, 240, 1800, 300, "Food/Drug Amount:"},
    {"ctlFoodAmt", ControlKind::Currency, 2100, 200, 1800, 330},
    {"Frame1", ControlKind::Frame, 240, 720, 3660, 1560, "Food/Drug Amount below is:"},
    {"ctlSalesOnly", ControlKind::Option, 240, 300, 3000, 270, "Sales Only", "Frame1"},
    {"ctlTaxIncl", ControlKind::Option, 240, 600, 3000, 270, "Tax Included", "Frame1"},
    {"ctlTaxOnly", ControlKind::Option, 240, 900, 3000, 270, "Tax Only", "Frame1"},
    {"ctlCancelFoodDrug", ControlKind::Option, 240, 1200, 3000, 270, "Cancel Food/Drug", "Frame1"},
    {"OK", ControlKind::Button, 1500, 2460, 1200, 400, "OK"},
    {"Label2", ControlKind::Label, 240, 3000, 3660, 700,
     "Note: Do Not include any amounts here that will be shown as a deduction on this return (like Food Stamps)."},
};
}  // namespace

frmFood::frmFood(OpenReturns& returns, QWidget* owner)
    : ScheduleDialog(returns, "frmFood", "Food/Drug Receipts Entry", 4140, 3900, owner) {
    const controls::ControlSet ui = build(kFoodControls);
    ctlFoodAmt = ui.get<controls::CurrencyEdit>("ctlFoodAmt");
    Frame1 = ui.get<QGroupBox>("Frame1");
    ctlSalesOnly = ui.get<controls::OptionButton>("ctlSalesOnly");
    ctlTaxIncl = ui.get<controls::OptionButton>("ctlTaxIncl");
    ctlTaxOnly = ui.get<controls::OptionButton>("ctlTaxOnly");
    ctlCancelFoodDrug = ui.get<controls::OptionButton>("ctlCancelFoodDrug");
    OK = ui.get<QPushButton>("OK");
    Label1 = ui.get<QLabel>("Label1");
    Label2 = ui.get<QLabel>("Label2");
    // Two decimals are allowed, so receipts can be entered to the cent.
    setUpAmountBox(ctlFoodAmt, 2, 99999999);
    wrapLabels({Label2});
    enterActsAsTab({ctlFoodAmt, ctlSalesOnly, ctlTaxIncl, ctlTaxOnly, ctlCancelFoodDrug});
    connect(OK, &QPushButton::clicked, this, &frmFood::OK_Click);
    Form_Load();
}

void frmFood::Form_Load() {
    centre();
    const FoodLoad load = loadFood(returns_);
    // Sales Only is the fallback for each form other than the two tested, so a window never opens
    // with Cancel selected.
    controls::OptionButton* option = load.form == FoodForm::TaxOnly      ? ctlTaxOnly
                                     : load.form == FoodForm::TaxIncluded ? ctlTaxIncl
                                                                          : ctlSalesOnly;
    option->setValue(true);
    // The amount arrives as text, so loadFood decides how it first appears; OK_Click reads it back
    // as a number.
    ctlFoodAmt->setText(load.amountText);
}

void frmFood::OK_Click() {
    // Cancel is what remains when none of the other three options is set. A new option therefore
    // needs its own test here, or it would be taken as a cancellation.
    const FoodForm form = ctlSalesOnly->value()  ? FoodForm::SalesOnly
                          : ctlTaxOnly->value()  ? FoodForm::TaxOnly
                          : ctlTaxIncl->value()  ? FoodForm::TaxIncluded
                                                 : FoodForm::Cancel;
    // The amount is passed along even when the form is Cancel. If okFood returns false, the window
    // stays open for another try.
    if (okFood(returns_, form, ctlFoodAmt->value())) finishOk();
}

}  // namespace vesk::schedules
