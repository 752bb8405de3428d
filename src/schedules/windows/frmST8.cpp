// The ST-8 tire user fee window.
#include "schedules/windows/frmST8.h"

#include "core/Globals.h"
#include "schedules/ScheduleFrame.h"
#include "schedules/frmST8.h"

namespace vesk::schedules {

namespace {
using controls::ControlKind;
// The names are the keys that the constructor looks up, so renaming a row means changing its
// ui.get call too. A row whose last column names a frame is placed relative to that frame:
// ctlDedTires at 2760, 270 inside Frame2 at 240, 960 lands near 3000, 1230 of the window. The
// frames are 5400 wide with 240 on both sides, which gives the 5880 passed as the window's width.
const controls::ControlSpec kST8Controls[] = {
    {"Frame1", ControlKind::Frame, 240, 120, 5400, 720, "Number of Tires Sold"},
    {"Label1", ControlKind::Label, 240, 330, 2400, 270, "Tires Sold:", "Frame1"},
    {"ctlTiresSold", ControlKind::Currency, 2760, 270, 1800, 330, "", "Frame1"},
    {"Frame2", ControlKind::Frame, 240, 960, 5400, 1080, "ST-8 Deductions"},
    {"Label3", ControlKind::Label, 240, 330, 2400, 270, "# of Deductible Tires:", "Frame2"},
    {"ctlDedTires", ControlKind::Currency, 2760, 270, 1800, 330, "", "Frame2"},
    {"Label4", ControlKind::Label, 240, 690, 2400, 270, "Credit Amount: $ ", "Frame2"},
    {"ctlCreditMemo", ControlKind::Currency, 2760, 630, 1800, 330, "", "Frame2"},
    {"Frame3", ControlKind::Frame, 240, 2160, 5400, 1440, "Tire Tax Deduction on ST-1"},
    {"ctlAll3Mo", ControlKind::Option, 240, 300, 4800, 270, "Take all 3 months deductions on this ST-1", "Frame3"},
    {"ctlEnterDeduct", ControlKind::Option, 240, 630, 4800, 270, "Enter Deduction  ->", "Frame3"},
    {"Label5", ControlKind::Label, 240, 1020, 2600, 270, "ST-8 Deduction for this ST-1: $ ", "Frame3"},
    {"ctlDed", ControlKind::Currency, 2880, 960, 1800, 330, "", "Frame3"},
    {"ctlCancelST8", ControlKind::Check, 360, 3720, 4800, 300, "Cancel ST-8 (Tire Tax)"},
    {"OK", ControlKind::Button, 2220, 4140, 1200, 400, "OK"},
    {"Label2", ControlKind::Label, 240, 4680, 5400, 300, "Note: The ST-8 is a quarterly tax return."},
};
}  // namespace

// The order matters: build() must create the controls before the pointers are fetched, and the
// click handlers are connected before Form_Load picks an option, so that a click effect raised by
// that choice already finds its handler.
frmST8::frmST8(OpenReturns& returns, QWidget* owner)
    : ScheduleDialog(returns, "frmST8", "ST-8 Tire User Fee Entry", 5880, 5160, owner) {
    const controls::ControlSet ui = build(kST8Controls);
    Frame1 = ui.get<QGroupBox>("Frame1");
    Frame2 = ui.get<QGroupBox>("Frame2");
    Frame3 = ui.get<QGroupBox>("Frame3");
    ctlTiresSold = ui.get<controls::CurrencyEdit>("ctlTiresSold");
    ctlDedTires = ui.get<controls::CurrencyEdit>("ctlDedTires");
    ctlCreditMemo = ui.get<controls::CurrencyEdit>("ctlCreditMemo");
    ctlDed = ui.get<controls::CurrencyEdit>("ctlDed");
    ctlAll3Mo = ui.get<controls::OptionButton>("ctlAll3Mo");
    ctlEnterDeduct = ui.get<controls::OptionButton>("ctlEnterDeduct");
    ctlCancelST8 = ui.get<controls::CheckBox>("ctlCancelST8");
    OK = ui.get<QPushButton>("OK");
    Label1 = ui.get<QLabel>("Label1");
    Label2 = ui.get<QLabel>("Label2");
    Label3 = ui.get<QLabel>("Label3");
    Label4 = ui.get<QLabel>("Label4");
    Label5 = ui.get<QLabel>("Label5");
    for (controls::CurrencyEdit* box : {ctlTiresSold, ctlDedTires, ctlCreditMemo, ctlDed}) setUpAmountBox(box, 0, 99999999);
    // The tire boxes count tires.
    for (controls::CurrencyEdit* box : {ctlTiresSold, ctlDedTires}) box->setWhole(controls::NumberEdit::Whole::Number);
    ctlDed->setToolTip(QStringLiteral("Enter Premium Amount"));
    enterActsAsTab({ctlTiresSold, ctlDedTires, ctlCreditMemo, ctlDed, ctlAll3Mo, ctlEnterDeduct, ctlCancelST8});
    // Return is meant to move between the boxes here, so OK gives up the auto-default role that Qt
    // gives push buttons in dialogs.
    OK->setAutoDefault(false);
    connect(ctlAll3Mo, &controls::OptionButton::clickEffect, this, &frmST8::ctlAll3Mo_Click);
    connect(ctlEnterDeduct, &controls::OptionButton::clickEffect, this, &frmST8::ctlEnterDeduct_Click);
    connect(OK, &QPushButton::clicked, this, &frmST8::OK_Click);
    Form_Load();
}

// Fills the window from the stored entry. With multiSite() the credit box is disabled but still
// filled, and OK_Click reads it back like the others.
void frmST8::Form_Load() {
    centre();
    const ST8Entry e = LoadST8(scheduleBook(returns_), gbl().gblST8Default, multiSite());
    ctlCreditMemo->setEnabled(!multiSite());
    (e.ctlEnterDeduct ? ctlEnterDeduct : ctlAll3Mo)->setValue(true);
    ctlTiresSold->setValue(e.ctlTiresSold);
    ctlDedTires->setValue(e.ctlDedTires);
    ctlCreditMemo->setValue(e.ctlCreditMemo);
    // The stored deduction is shown just for the entered-amount choice; with all three months
    // chosen the box is left alone.
    if (e.ctlEnterDeduct) ctlDed->setValue(e.ctlDed);
    // Cancelling is a one-time request, so the box starts cleared whatever was stored.
    ctlCancelST8->setValue(0);
}

// Drops a typed deduction as well as locking the box: after typing 120 and choosing this option,
// OK_Click passes on 0.
void frmST8::ctlAll3Mo_Click() {
    ctlDed->setValue(0);
    ctlDed->setEnabled(false);
}

// Only unlocks the box; an amount zeroed by the other option does not come back.
void frmST8::ctlEnterDeduct_Click() { ctlDed->setEnabled(true); }

// Copies the controls into an ST8Entry and hands it to OkST8. The window finishes only when that
// returns true; otherwise the entries stay on screen.
void frmST8::OK_Click() {
    book::Workbook& book = scheduleBook(returns_);
    ST8Entry e;
    e.ctlTiresSold = ctlTiresSold->value();
    e.ctlDedTires = ctlDedTires->value();
    e.ctlCreditMemo = ctlCreditMemo->value();
    e.ctlDed = ctlDed->value();
    e.ctlEnterDeduct = ctlEnterDeduct->value();
    e.ctlCancelST8 = ctlCancelST8->value() != 0;
    if (OkST8(book, scheduleRecord(), e)) finishOk();
}

}  // namespace vesk::schedules
