// "Service Occupation Tax (SOT)": servicepersons receipts and their materials cost (standard, in
// dollars or as a percentage) for the line 15 deduction.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "controls/CheckBox.h"
#include "controls/NumberEdit.h"
#include "schedules/windows/ScheduleDialog.h"

namespace vesk::schedules {

class frmServicePerson : public ScheduleDialog {
    Q_OBJECT
public:
    explicit frmServicePerson(QWidget* owner = nullptr);

    QGroupBox *Frame1, *Frame2;
    controls::CurrencyEdit *ctlServicePersonRec, *ctlDollarCost, *ctlPercentCost;
    controls::OptionButton *ctlStandardMethod, *ctlDollarMethod, *ctlPercentMethod;
    controls::CheckBox* ctlCancelServiceperson;
    QPushButton* OK;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label9;

    void Form_Load();
    void ctlStandardMethod_Click();
    void ctlDollarMethod_Click();
    void ctlPercentMethod_Click();
    void OK_Click();
};

}  // namespace vesk::schedules
