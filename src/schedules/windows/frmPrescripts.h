// "Prescription-  Drugs/Medical Appliances Entry": prescription receipts and their cost, in dollars
// or as a percentage, for the line 15 deduction.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "controls/CheckBox.h"
#include "controls/NumberEdit.h"
#include "schedules/windows/ScheduleDialog.h"

namespace vesk::schedules {

class frmPrescripts : public ScheduleDialog {
    Q_OBJECT
public:
    explicit frmPrescripts(QWidget* owner = nullptr);

    QGroupBox *Frame1, *Frame2;
    controls::CurrencyEdit *ctlPrescriptRec, *ctlDollarCost, *ctlPercentCost;
    controls::OptionButton *ctlDollarMethod, *ctlPercentMethod;
    controls::CheckBox* ctlCancelPrescript;
    QPushButton* OK;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label9;

    void Form_Load();
    void ctlDollarMethod_Click();
    void ctlPercentMethod_Click();
    void OK_Click();
};

}  // namespace vesk::schedules
