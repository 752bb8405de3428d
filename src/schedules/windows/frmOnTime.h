// "On-Time or Late Return": whether the return is filed on time (R73 0) or late (R73 1).
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "controls/CheckBox.h"
#include "controls/NumberEdit.h"
#include "schedules/windows/ScheduleDialog.h"

namespace vesk::schedules {

class frmOnTime : public ScheduleDialog {
    Q_OBJECT
public:
    explicit frmOnTime(OpenReturns& returns, QWidget* owner = nullptr);

    QGroupBox* Frame2;
    controls::OptionButton *ctlLate, *ctlOnTime;
    QPushButton* OK;
    QLabel* Label9;

    void Form_Load();
    void OK_Click();
};

// "General Merchandise Tax Collected Entry": the tax collected for clients on the tax-collected
// method, into H9.
class frmTaxCollected : public ScheduleDialog {
    Q_OBJECT
public:
    explicit frmTaxCollected(OpenReturns& returns, QWidget* owner = nullptr);

    QLabel *Label1, *Label2;
    controls::NumberEdit* ctlTaxCollected;
    QPushButton* OK;

    void Form_Load();
    void OK_Click();
};

}  // namespace vesk::schedules
