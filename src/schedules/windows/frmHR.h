// "Other Home Rule Tax Deduction": the other home-rule tax of line 16, its rate in percent and its
// base (the state's general merchandise base or an entered amount).
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "controls/CheckBox.h"
#include "controls/NumberEdit.h"
#include "schedules/windows/ScheduleDialog.h"

namespace vesk::schedules {

class frmHR : public ScheduleDialog {
    Q_OBJECT
public:
    explicit frmHR(OpenReturns& returns, QWidget* owner = nullptr);

    QGroupBox *Frame1, *Frame2;
    controls::OptionButton *ctlSameAsState, *ctlEnterBase;
    controls::CurrencyEdit *ctlBase, *ctlRate;
    controls::CheckBox* ctlCancelHR;
    QPushButton* OK;
    QLabel *Label1, *Label2, *Label5, *Label9;

    void Form_Load();
    void ctlEnterBase_Click();
    void ctlSameAsState_Click();
    void OK_Click();
};

}  // namespace vesk::schedules
