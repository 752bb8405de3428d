// "ST-14 Chicago Soft Drink Tax Receipts Entry": the soft drink receipts and the taxes they include.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "controls/CheckBox.h"
#include "controls/NumberEdit.h"
#include "schedules/windows/ScheduleDialog.h"

namespace vesk::schedules {

class frmST14 : public ScheduleDialog {
    Q_OBJECT
public:
    explicit frmST14(OpenReturns& returns, QWidget* owner = nullptr);

    controls::CurrencyEdit* ctlST14Amt;
    QGroupBox* Frame1;
    controls::OptionButton *ctlSalesOnly, *ctlTaxIncl, *ctlTaxOnly, *ctlCancelST14;
    QPushButton* OK;
    QLabel *Label1, *Label2;

    void Form_Load();
    void OK_Click();
};

}  // namespace vesk::schedules
