// "ST-4 MPEA Food & Beverage Tax": whether the return carries the ST-4 and on which base the MPEA
// receipts are figured.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "controls/CheckBox.h"
#include "controls/NumberEdit.h"
#include "schedules/windows/ScheduleDialog.h"

namespace vesk::schedules {

class frmST4 : public ScheduleDialog {
    Q_OBJECT
public:
    explicit frmST4(OpenReturns& returns, QWidget* owner = nullptr);

    QGroupBox *Frame1, *Frame2;
    controls::OptionButton *ctlSameAsState, *ctlEnterBase, *ctlSalesOnly, *ctlTaxIncl;
    controls::CurrencyEdit* ctlBase;
    controls::CheckBox* ctlCancelST4;
    QPushButton* OK;
    QLabel* Label2;

    void Form_Load();
    void ctlEnterBase_Click();
    void ctlSameAsState_Click();
    void OK_Click();

private:
    // Both kinds cleared (an option group cannot clear its last selected button by itself).
    void clearKinds();
};

}  // namespace vesk::schedules
