// The servicepersons window.
#include "schedules/windows/frmServicePerson.h"

#include "schedules/windows/CostBoxes.h"

namespace vesk::schedules {

namespace {
using controls::ControlKind;
const controls::ControlSpec kControls[] = {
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

frmServicePerson::frmServicePerson(QWidget* owner)
    : ScheduleDialog("frmServicePerson", "Service Occupation Tax (SOT)", 6480, 5160, owner) {
    const controls::ControlSet ui = build(kControls);
    Frame1 = ui.get<QGroupBox>("Frame1");
    Frame2 = ui.get<QGroupBox>("Frame2");
    ctlServicePersonRec = ui.get<controls::CurrencyEdit>("ctlServicePersonRec");
    ctlDollarCost = ui.get<controls::CurrencyEdit>("ctlDollarCost");
    ctlPercentCost = ui.get<controls::CurrencyEdit>("ctlPercentCost");
    ctlStandardMethod = ui.get<controls::OptionButton>("ctlStandardMethod");
    ctlDollarMethod = ui.get<controls::OptionButton>("ctlDollarMethod");
    ctlPercentMethod = ui.get<controls::OptionButton>("ctlPercentMethod");
    ctlCancelServiceperson = ui.get<controls::CheckBox>("ctlCancelServiceperson");
    OK = ui.get<QPushButton>("OK");
    Label1 = ui.get<QLabel>("Label1");
    Label2 = ui.get<QLabel>("Label2");
    Label3 = ui.get<QLabel>("Label3");
    Label4 = ui.get<QLabel>("Label4");
    Label9 = ui.get<QLabel>("Label9");
    setUpAmountBox(ctlServicePersonRec, 0, 99999999);
    setUpAmountBox(ctlDollarCost, 0, 99999999);
    setUpAmountBox(ctlPercentCost, 0, 100);
    wrapLabels({Label9});
    enterActsAsTab({ctlServicePersonRec, ctlDollarCost, ctlPercentCost, ctlStandardMethod, ctlDollarMethod,
                    ctlPercentMethod, ctlCancelServiceperson});
    connect(ctlStandardMethod, &controls::OptionButton::clickEffect, this, &frmServicePerson::ctlStandardMethod_Click);
    connect(ctlDollarMethod, &controls::OptionButton::clickEffect, this, &frmServicePerson::ctlDollarMethod_Click);
    connect(ctlPercentMethod, &controls::OptionButton::clickEffect, this, &frmServicePerson::ctlPercentMethod_Click);
    connect(OK, &QPushButton::clicked, this, &frmServicePerson::OK_Click);
    Form_Load();
}

void frmServicePerson::Form_Load() {
    centre();
    const CostLoad load = loadServicePerson();
    controls::OptionButton* option = load.method == CostMethod::Standard  ? ctlStandardMethod
                                     : load.method == CostMethod::Percent ? ctlPercentMethod
                                                                          : ctlDollarMethod;
    option->setValue(true);
    applyCostMethod(load.method, ctlDollarCost, ctlPercentCost, false);
    fillCostBoxes(load, ctlServicePersonRec, ctlDollarCost, ctlPercentCost);
    ctlCancelServiceperson->setValue(0);
}

void frmServicePerson::ctlStandardMethod_Click() {
    applyCostMethod(CostMethod::Standard, ctlDollarCost, ctlPercentCost, true);
}

void frmServicePerson::ctlDollarMethod_Click() {
    applyCostMethod(CostMethod::Dollar, ctlDollarCost, ctlPercentCost, true);
}

void frmServicePerson::ctlPercentMethod_Click() {
    applyCostMethod(CostMethod::Percent, ctlDollarCost, ctlPercentCost, true);
}

void frmServicePerson::OK_Click() {
    CostEntry e;
    e.cancel = ctlCancelServiceperson->value() != 0;
    e.method = ctlStandardMethod->value() ? CostMethod::Standard
               : ctlPercentMethod->value() ? CostMethod::Percent
                                           : CostMethod::Dollar;
    e.receipts = ctlServicePersonRec->value();
    e.dollar = ctlDollarCost->value();
    e.percent = ctlPercentCost->value();
    if (okServicePerson(e)) finishOk();
}

}  // namespace vesk::schedules
