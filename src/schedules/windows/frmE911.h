// "E911 Surcharge on Prepaid Wireless Telecomm Service": the receipts the surcharge is due on and
// the rate of the client's location.
#pragma once

#include <QLabel>
#include <QPushButton>

#include "controls/CheckBox.h"
#include "controls/NumberEdit.h"
#include "controls/TextEdit.h"
#include "schedules/windows/ScheduleDialog.h"

namespace vesk::schedules {

class frmE911 : public ScheduleDialog {
    Q_OBJECT
public:
    explicit frmE911(OpenReturns& returns, QWidget* owner = nullptr);

    controls::CurrencyEdit* ctlE911Sales;
    controls::TextEdit* ctlRate;
    controls::OptionButton* ctlCancelE911;
    QPushButton* OK;
    QLabel *Label1, *lblRate, *Label2;

    void Form_Load();
    void OK_Click();
};

}  // namespace vesk::schedules
