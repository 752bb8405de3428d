// "ST-8 Tire User Fee Entry": the quarter's tires, deductible tires and credit, and whether the
// whole quarter's fee or an entered amount is the ST-1 deduction.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "controls/CheckBox.h"
#include "controls/NumberEdit.h"
#include "schedules/windows/ScheduleDialog.h"

namespace vesk::schedules {

class frmST8 : public ScheduleDialog {
    Q_OBJECT
public:
    explicit frmST8(OpenReturns& returns, QWidget* owner = nullptr);

    QGroupBox *Frame1, *Frame2, *Frame3;
    controls::CurrencyEdit *ctlTiresSold, *ctlDedTires, *ctlCreditMemo, *ctlDed;
    controls::OptionButton *ctlAll3Mo, *ctlEnterDeduct;
    controls::CheckBox* ctlCancelST8;
    QPushButton* OK;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;

    void Form_Load();
    void ctlAll3Mo_Click();
    void ctlEnterDeduct_Click();
    void OK_Click();
};

}  // namespace vesk::schedules
