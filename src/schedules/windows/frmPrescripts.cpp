// The prescriptions window.
#include "schedules/windows/frmPrescripts.h"

#include "schedules/windows/CostBoxes.h"

namespace vesk::schedules {

namespace {
using controls::ControlKind;
const controls::ControlSpec kControls[] = {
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

frmPrescripts::frmPrescripts(QWidget* owner)
    : ScheduleDialog("frmPrescripts", "Prescription-  Drugs/Medical Appliances Entry", 5880, 4200, owner) {
    const controls::ControlSet ui = build(kControls);
    Frame1 = ui.get<QGroupBox>("Frame1");
    Frame2 = ui.get<QGroupBox>("Frame2");
    ctlPrescriptRec = ui.get<controls::CurrencyEdit>("ctlPrescriptRec");
    ctlDollarCost = ui.get<controls::CurrencyEdit>("ctlDollarCost");
    ctlPercentCost = ui.get<controls::CurrencyEdit>("ctlPercentCost");
    ctlDollarMethod = ui.get<controls::OptionButton>("ctlDollarMethod");
    ctlPercentMethod = ui.get<controls::OptionButton>("ctlPercentMethod");
    ctlCancelPrescript = ui.get<controls::CheckBox>("ctlCancelPrescript");
    OK = ui.get<QPushButton>("OK");
    Label1 = ui.get<QLabel>("Label1");
    Label2 = ui.get<QLabel>("Label2");
    Label3 = ui.get<QLabel>("Label3");
    Label4 = ui.get<QLabel>("Label4");
    Label9 = ui.get<QLabel>("Label9");
    setUpAmountBox(ctlPrescriptRec, 0, 99999999);
    setUpAmountBox(ctlDollarCost, 0, 99999999);
    setUpAmountBox(ctlPercentCost, 0, 100);
    wrapLabels({Label9});
    enterActsAsTab({ctlPrescriptRec, ctlDollarCost, ctlPercentCost, ctlDollarMethod, ctlPercentMethod, ctlCancelPrescript});
    connect(ctlDollarMethod, &controls::OptionButton::clickEffect, this, &frmPrescripts::ctlDollarMethod_Click);
    connect(ctlPercentMethod, &controls::OptionButton::clickEffect, this, &frmPrescripts::ctlPercentMethod_Click);
    connect(OK, &QPushButton::clicked, this, &frmPrescripts::OK_Click);
    Form_Load();
}

void frmPrescripts::Form_Load() {
    centre();
    const CostLoad load = loadPrescripts();
    (load.method == CostMethod::Dollar ? ctlDollarMethod : ctlPercentMethod)->setValue(true);
    applyCostMethod(load.method, ctlDollarCost, ctlPercentCost, false);
    fillCostBoxes(load, ctlPrescriptRec, ctlDollarCost, ctlPercentCost);
    ctlCancelPrescript->setValue(0);
}

void frmPrescripts::ctlDollarMethod_Click() { applyCostMethod(CostMethod::Dollar, ctlDollarCost, ctlPercentCost, true); }

void frmPrescripts::ctlPercentMethod_Click() {
    applyCostMethod(CostMethod::Percent, ctlDollarCost, ctlPercentCost, true);
}

void frmPrescripts::OK_Click() {
    CostEntry e;
    e.cancel = ctlCancelPrescript->value() != 0;
    e.method = ctlPercentMethod->value() ? CostMethod::Percent : CostMethod::Dollar;
    e.receipts = ctlPrescriptRec->value();
    e.dollar = ctlDollarCost->value();
    e.percent = ctlPercentCost->value();
    if (okPrescripts(e)) finishOk();
}

}  // namespace vesk::schedules
