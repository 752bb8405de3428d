// "Manually Set Dates": the period window. Its OK sets the liability period of the open return
// (the main window's, or the consolidated ST-2 return while gblMultiLocFlag is not 0).
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "controls/CheckBox.h"
#include "worksheet/LiabilityPeriod.h"

namespace vesk {

class OpenReturns;

class frmDates : public QDialog {
    Q_OBJECT
public:
    explicit frmDates(OpenReturns& returns, QWidget* owner = nullptr);
    QGroupBox *Frame1, *Frame2;
    QLabel *Label1, *Label2, *Label3;
    // Period buttons in PeriodChoice order: ctlJAN .. ctlDEC, ctl1Q .. ctl4Q, ctlANN.
    controls::OptionButton* periodButtons[17];
    // Year buttons ctl2021 down to ctl2012.
    controls::OptionButton* yearButtons[10];
    QPushButton *OK, *Command4;

    void Form_Load();
    void ChooseLiabilityPeriod_Click();
    void Command4_Click();

private:
    OpenReturns& returns_;
};

}  // namespace vesk
