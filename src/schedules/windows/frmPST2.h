// "PST-2's for eFile": up to four PST-2 forms of prepaid sales tax on motor fuel, one per reseller,
// and the two prepaid rates per gallon.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "controls/MaskEdit.h"
#include "controls/NumberEdit.h"
#include "schedules/windows/ScheduleDialog.h"

namespace vesk::schedules {

class frmPST2 : public ScheduleDialog {
    Q_OBJECT
public:
    explicit frmPST2(OpenReturns& returns, QWidget* owner = nullptr);

    controls::CurrencyEdit *ctlOtherRate, *ctlGHolRate;
    // Index 0 is line 1 (ctl_ResellerBusName1, ctlIBTNo1, ...).
    std::array<QGroupBox*, 4> Frames;
    std::array<controls::MaskEdit*, 4> ctl_ResellerBusName, ctlIBTNo;
    std::array<controls::CurrencyEdit*, 4> ctlOtherGal, ctlGHolGal, ctlPrepaid;
    QPushButton* OK;

    void Form_Load();
    // A gallons field of line `index` changed: the line's total from the gallons and the rates.
    void Gallons_Change(int index);
    void OK_Click();
};

}  // namespace vesk::schedules
