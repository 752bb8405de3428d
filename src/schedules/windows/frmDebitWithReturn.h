// "Debit With eFile Return": the settlement date and the amount to debit with each form of a
// return paid by debit, shown just before it is e-filed; OK lets the e-file go on, Cancel stops it.
#pragma once

#include <QLabel>
#include <QPushButton>

#include "controls/DateEdit.h"
#include "controls/NumberEdit.h"
#include "schedules/frmDebitWithReturn.h"
#include "schedules/windows/ScheduleDialog.h"

namespace vesk::schedules {

class frmDebitWithReturn : public ScheduleDialog {
    Q_OBJECT
public:
    explicit frmDebitWithReturn(OpenReturns& returns, QWidget* owner = nullptr);

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    controls::DateEdit* ctlSettlementDate;
    controls::CurrencyEdit *ctlDebitWith_eFile, *ctlDebitWith_eFileST4, *ctlDebitWith_eFileST8, *ctlDebitWith_eFileST14;
    QLabel *ctlTaxTypeST4, *ctlDebitTextST4, *ctlTaxTypeST8, *ctlDebitTextST8, *ctlTaxTypeST14, *ctlDebitTextST14;
    QPushButton *ctlOK, *ctlCancel;

    void Form_Load();
    // The settlement date check that runs when OK receives the focus. False when the date was refused
    // (the message shown and the focus back on the date).
    bool ctlOK_GotFocus();
    void ctlOK_Click();
    void ctlCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void escapePressed() override { ctlCancel_Click(); }
    void closeRequested() override { ctlCancel_Click(); }

private:
    DebitEntry shown_;
    bool refused_ = false;  // the focus check refused the date; the click that brought the focus does nothing
};

}  // namespace vesk::schedules
