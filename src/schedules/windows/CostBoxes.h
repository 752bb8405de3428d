// The twin windows of line 15, prescriptions and servicepersons: receipts, a method of stating the
// cost (dollar or percent; servicepersons also standard), the two cost boxes and a cancel check box.
// The box of the chosen method is enabled, the other is disabled (and, on a method click, set to 0).
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "controls/CheckBox.h"
#include "controls/NumberEdit.h"
#include "schedules/CostSchedules.h"
#include "schedules/windows/ScheduleDialog.h"

namespace vesk::schedules {

class CostScheduleDialog : public ScheduleDialog {
    Q_OBJECT
public:
    QGroupBox *Frame1, *Frame2;
    controls::CurrencyEdit *ctlDollarCost, *ctlPercentCost;
    controls::OptionButton *ctlDollarMethod, *ctlPercentMethod;
    QPushButton* OK;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label9;

    void ctlDollarMethod_Click() { chooseMethod(CostMethod::Dollar); }
    void ctlPercentMethod_Click() { chooseMethod(CostMethod::Percent); }
    void OK_Click();

protected:
    // Builds the window from `table`, which names the receipts box `receipts`, the cancel check box
    // `cancel` and, for servicepersons, the standard option `standard` (else null).
    CostScheduleDialog(OpenReturns& returns, const char* name, const char* caption, int widthTwips, int heightTwips,
                       QWidget* owner, std::span<const controls::ControlSpec> table, const char* receipts, const char* cancel,
                       const char* standard);
    // Load after centring: selects the method, enables its box and fills the boxes.
    void showLoad(const CostLoad& load);
    // Enables the box of `method`, sets the other box (both for the standard method) to 0 and disables it.
    void chooseMethod(CostMethod method);
    // Stores what OK took from the boxes; false keeps the window open.
    virtual bool store(const CostEntry& entry) = 0;

    controls::CurrencyEdit* receiptsBox;
    controls::CheckBox* cancelBox;
    controls::OptionButton* standardOption;  // null in the prescriptions window

private:
    void enableFor(CostMethod method);
};

}  // namespace vesk::schedules
