// "Gas Station Motor Fuel Entry": motor fuel gallons and receipts, the local per-gallon motor fuel
// tax deductions of the client or site, and the prepaid sales tax of line 17.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "controls/CheckBox.h"
#include "controls/NumberEdit.h"
#include "schedules/windows/ScheduleDialog.h"

namespace vesk::schedules {

class frmGas : public ScheduleDialog {
    Q_OBJECT
public:
    explicit frmGas(OpenReturns& returns, QWidget* owner = nullptr);

    QGroupBox *FrameAmounts, *FrameRates;
    controls::CurrencyEdit *ctlGHolGal, *ctlGHolRec, *ctlGasGal, *ctlDieGal, *ctl90_99BioDGal, *ctl90_99BioDRec,
        *ctl1_89BioDRec, *ctl100BioDRec, *ctlMajEthRec;
    controls::CurrencyEdit *ctlGHolHR, *ctlGasHR, *ctlDieHR, *ctl90_99DieHR;
    controls::CurrencyEdit* ctlPrepaid;
    QPushButton *ctlEnterViewPST2s, *OK;
    controls::CheckBox* ctlCancelGas;
    QLabel *lblPrepaid, *lblAttachNote, *lblMultiSiteNote, *lbl90_99DieHR;

    void Form_Load();
    void ctlEnterViewPST2s_Click();
    void ctlEnterViewPST2s_GotFocus();
    void OK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vesk::schedules
