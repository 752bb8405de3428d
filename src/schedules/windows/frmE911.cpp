// The E911 surcharge window.
#include "schedules/windows/frmE911.h"

#include "schedules/ScheduleFrame.h"
#include "schedules/frmE911.h"

namespace vesk::schedules {

namespace {
using controls::ControlKind;
// The rate is a plain text box, unlike the sales amount, so it shows the loaded text as it stands
// instead of formatting a number.
const controls::ControlSpec kE911Controls[] = {
    {"Label1", ControlKind::Label, 240, 300, 2700, 300, "E911 Surcharge Taxable Sales:"},
    {"ctlE911Sales", ControlKind::Currency, 3000, 240, 1800, 330},
    {"lblRate", ControlKind::Label, 240, 780, 2700, 300, "Rate:"},
    {"ctlRate", ControlKind::Text, 3000, 720, 1800, 330, ".00"},
    // Alone in its group: once chosen it stays chosen until the window closes.
    {"ctlCancelE911", ControlKind::Option, 240, 1260, 4200, 300, "Cancel E911 Surcharge"},
    {"OK", ControlKind::Button, 1980, 1800, 1200, 400, "OK"},
    {"Label2", ControlKind::Label, 240, 2340, 4800, 600,
     "Note: Do Not include any tax-exempt sales or any taxes collected on these sales."},
};
}  // namespace

frmE911::frmE911(OpenReturns& returns, QWidget* owner)
    : ScheduleDialog(returns, "frmE911", "E911 Surcharge on Prepaid Wireless Telecomm Service", 5160, 3180, owner) {
    const controls::ControlSet ui = build(kE911Controls);
    ctlE911Sales = ui.get<controls::CurrencyEdit>("ctlE911Sales");
    ctlRate = ui.get<controls::TextEdit>("ctlRate");
    ctlCancelE911 = ui.get<controls::OptionButton>("ctlCancelE911");
    OK = ui.get<QPushButton>("OK");
    Label1 = ui.get<QLabel>("Label1");
    lblRate = ui.get<QLabel>("lblRate");
    Label2 = ui.get<QLabel>("Label2");
    // Sales are entered in whole dollars, up to 99,999,999.
    setUpAmountBox(ctlE911Sales, 0, 99999999);
    wrapLabels({Label2});
    enterActsAsTab({ctlE911Sales, ctlCancelE911});
    // The text box has its own setting for moving on with Enter, so it is not in the list above.
    ctlRate->setEnterMovesNext(true);
    OK->setAutoDefault(false);
    connect(OK, &QPushButton::clicked, this, &frmE911::OK_Click);
    Form_Load();
}

void frmE911::Form_Load() {
    centre();
    const E911Entry e = LoadE911(scheduleBook(returns_), multiSite());
    ctlE911Sales->setValue(e.ctlE911Sales);
    ctlRate->setText(e.ctlRate);
    // The option starts unselected, so opening the window and pressing OK does not cancel the
    // surcharge by itself.
    ctlCancelE911->setValue(false);
}

void frmE911::OK_Click() {
    book::Workbook& book = scheduleBook(returns_);
    // Only the sales and the cancel choice are read back. The rate field of the entry keeps its
    // default, so text typed into the rate box is not passed to OkE911.
    E911Entry e;
    e.ctlE911Sales = ctlE911Sales->value();
    e.ctlCancelE911 = ctlCancelE911->value();
    // The window closes only when the entry is accepted; otherwise it stays open with the user's
    // figures.
    if (OkE911(book, scheduleRecord(), multiSite(), e)) finishOk();
}

}  // namespace vesk::schedules
