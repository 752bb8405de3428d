// "Business District Add-On": the rate of a municipal business district tax added to the client's
// or site's general merchandise rate, with a link to the state's rate finder.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "controls/CheckBox.h"
#include "controls/NumberEdit.h"
#include "schedules/windows/ScheduleDialog.h"

namespace vesk::schedules {

class frmBusDist : public ScheduleDialog {
    Q_OBJECT
public:
    explicit frmBusDist(OpenReturns& returns, QWidget* owner = nullptr);

    QGroupBox* Frame1;
    controls::CurrencyEdit* ctlRate;
    controls::CheckBox* ctlCancelBD;
    QPushButton* OK;
    QLabel *Label1, *Label3, *Label4, *Label9;

    void Form_Load();
    void Form_Activate();
    void Label3_Click();
    void OK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void paintLink(const QColor& colour);
    bool activated_ = false;
};

}  // namespace vesk::schedules
