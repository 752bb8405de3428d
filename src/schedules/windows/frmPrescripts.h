// "Prescription-  Drugs/Medical Appliances Entry": prescription receipts and their cost, in dollars
// or as a percentage, for the line 15 deduction.
#pragma once

#include "schedules/windows/CostBoxes.h"

namespace vesk::schedules {

class frmPrescripts : public CostScheduleDialog {
    Q_OBJECT
public:
    explicit frmPrescripts(OpenReturns& returns, QWidget* owner = nullptr);

    controls::CurrencyEdit* ctlPrescriptRec;
    controls::CheckBox* ctlCancelPrescript;

    void Form_Load();

protected:
    bool store(const CostEntry& entry) override { return okPrescripts(returns_, entry); }
};

}  // namespace vesk::schedules
