// "Food/Drug Receipts Entry": the food and drug receipts and the form they are known in.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "controls/CheckBox.h"
#include "controls/NumberEdit.h"
#include "schedules/windows/ScheduleDialog.h"

namespace vesk::schedules {

class frmFood : public ScheduleDialog {
    Q_OBJECT
public:
    explicit frmFood(OpenReturns& returns, QWidget* owner = nullptr);

    controls::CurrencyEdit* ctlFoodAmt;
    QGroupBox* Frame1;
    controls::OptionButton *ctlSalesOnly, *ctlTaxIncl, *ctlTaxOnly, *ctlCancelFoodDrug;
    QPushButton* OK;
    QLabel *Label1, *Label2;

    void Form_Load();
    void OK_Click();
};

}  // namespace vesk::schedules
