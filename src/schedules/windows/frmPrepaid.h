// "Prepaid Sales Tax Entry": the quarter-monthly payments (line 18) and the prior overpayment and
// credit memo (line 24) of the whole return, and the client's choice to see it after every load.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "controls/CheckBox.h"
#include "controls/NumberEdit.h"
#include "schedules/windows/ScheduleDialog.h"

namespace vesk::schedules {

class frmPrepaid : public ScheduleDialog {
    Q_OBJECT
public:
    explicit frmPrepaid(OpenReturns& returns, QWidget* owner = nullptr);

    QGroupBox* Frame1;
    controls::CurrencyEdit *ctlAccel, *ctlPrior;
    controls::CheckBox* ctlCancelPrepaid;
    QPushButton* OK;
    QLabel* Label9;

    void Form_Load();
    void OK_Click();
};

}  // namespace vesk::schedules
