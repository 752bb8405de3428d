// "Service Occupation Tax (SOT)": servicepersons receipts and their materials cost (standard, in
// dollars or as a percentage) for the line 15 deduction.
#pragma once

#include "schedules/windows/CostBoxes.h"

namespace vesk::schedules {

class frmServicePerson : public CostScheduleDialog {
    Q_OBJECT
public:
    explicit frmServicePerson(OpenReturns& returns, QWidget* owner = nullptr);

    controls::CurrencyEdit* ctlServicePersonRec;
    controls::OptionButton* ctlStandardMethod;
    controls::CheckBox* ctlCancelServiceperson;

    void Form_Load();

protected:
    bool store(const CostEntry& entry) override { return okServicePerson(returns_, entry); }
};

}  // namespace vesk::schedules
