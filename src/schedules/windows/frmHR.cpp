// The home-rule window.
#include "schedules/windows/frmHR.h"

#include <QSignalBlocker>

#include "schedules/ScheduleFrame.h"
#include "schedules/frmHR.h"

namespace vesk::schedules {

namespace {
using controls::ControlKind;
// Rows in tab order.
const controls::ControlSpec kHRControls[] = {
    {"Frame2", ControlKind::Frame, 120, 120, 6000, 1020, "Other Home Rule Tax Base:"},
    {"ctlSameAsState", ControlKind::Option, 180, 300, 3600, 300, "Same Base As State Gen. Merch.", "Frame2"},
    {"ctlEnterBase", ControlKind::Option, 180, 630, 1500, 300, "Enter Base  ->", "Frame2"},
    {"ctlBase", ControlKind::Currency, 4260, 600, 1560, 330, " 0", "Frame2"},
    {"Frame1", ControlKind::Frame, 120, 1260, 6000, 660, "Other HR % Rate"},
    {"ctlRate", ControlKind::Currency, 1620, 240, 1200, 330, " 0.00", "Frame1"},
    {"OK", ControlKind::Button, 4800, 3120, 1200, 400, "OK"},
    {"ctlCancelHR", ControlKind::Check, 240, 3180, 3000, 300, "Cancel Other Home Rule"},
    {"Label1", ControlKind::Label, 180, 270, 1380, 270, "Other HR Rate:", "Frame1"},
    {"Label9", ControlKind::Label, 120, 2040, 6000, 900,
     "Important Note: Use this screen for \"Other\" deductible Home Rule taxes paid to municipalities. The most "
     "common of these are restaurant taxes filed and paid to villages or cities."},
    {"Label5", ControlKind::Label, 1740, 660, 2460, 270, "Other Home Rule Tax Base: $", "Frame2"},
    {"Label2", ControlKind::Label, 2880, 270, 300, 270, "%", "Frame1"},
};
}  // namespace

// Builds the controls from kHRControls and fetches each one by its row name, so a name changed in
// the table has to change here too. The members are plain pointers without initial values and
// Form_Load uses them, so it comes last, after the lookups.
frmHR::frmHR(OpenReturns& returns, QWidget* owner)
    : ScheduleDialog(returns, "frmHR", "Other Home Rule Tax Deduction", 6240, 3720, owner) {
    const controls::ControlSet ui = build(kHRControls);
    Frame1 = ui.get<QGroupBox>("Frame1");
    Frame2 = ui.get<QGroupBox>("Frame2");
    ctlSameAsState = ui.get<controls::OptionButton>("ctlSameAsState");
    ctlEnterBase = ui.get<controls::OptionButton>("ctlEnterBase");
    ctlBase = ui.get<controls::CurrencyEdit>("ctlBase");
    ctlRate = ui.get<controls::CurrencyEdit>("ctlRate");
    ctlCancelHR = ui.get<controls::CheckBox>("ctlCancelHR");
    OK = ui.get<QPushButton>("OK");
    Label1 = ui.get<QLabel>("Label1");
    Label2 = ui.get<QLabel>("Label2");
    Label5 = ui.get<QLabel>("Label5");
    Label9 = ui.get<QLabel>("Label9");
    setUpAmountBox(ctlBase, 0, 99999999);
    setUpAmountBox(ctlRate, 2, 99999999);
    wrapLabels({Label9});
    enterActsAsTab({ctlSameAsState, ctlEnterBase, ctlBase, ctlRate, ctlCancelHR});
    // An auto-default button in a Qt dialog can be pressed by Enter. Here Enter is meant to step
    // through the fields, so OK gives that up.
    OK->setAutoDefault(false);
    connect(ctlEnterBase, &controls::OptionButton::clickEffect, this, &frmHR::ctlEnterBase_Click);
    connect(ctlSameAsState, &controls::OptionButton::clickEffect, this, &frmHR::ctlSameAsState_Click);
    connect(OK, &QPushButton::clicked, this, &frmHR::OK_Click);
    Form_Load();
}

// Puts the stored choice into the window. Without a record the HrChoice stays as constructed, and
// its defaults are shown instead.
void frmHR::Form_Load() {
    centre();
    book::Workbook& book = scheduleBook(returns_, ReturnScope::Site);
    dao::Recordset* rs = scheduleRecord();
    HrChoice choice;
    if (rs) choice = loadHrChoice(book, *rs);
    {
        // The click handlers are already connected, and ctlSameAsState_Click would zero and
        // disable the base box. Both options are silenced until the end of this block.
        QSignalBlocker quietState(ctlSameAsState), quietEntered(ctlEnterBase);
        (choice.base == HrBase::State ? ctlSameAsState : ctlEnterBase)->setValue(true);
    }
    // With the handlers silenced, the enabling they would do is done here by hand.
    ctlBase->setEnabled(choice.base == HrBase::Entered);
    ctlEnterBase->setEnabled(choice.enterBaseAvailable);
    if (choice.base == HrBase::Entered) ctlBase->setValue(choice.amount);
    ctlRate->setValue(choice.rate);
    ctlCancelHR->setValue(0);
}

// Leaves the amount alone, so after a visit to "Same Base As State" the box opens at 0.
void frmHR::ctlEnterBase_Click() { ctlBase->setEnabled(true); }

// Drops the entered base, so OK_Click passes 0 with the state base. An amount of 5000 is lost by
// clicking here, and going back to "Enter Base" does not restore it.
void frmHR::ctlSameAsState_Click() {
    ctlBase->setValue(0);
    ctlBase->setEnabled(false);
}

void frmHR::OK_Click() {
    book::Workbook& book = scheduleBook(returns_, ReturnScope::Site);
    dao::Recordset* rs = scheduleRecord();
    if (!rs) return;
    // Reads one option: anything other than a chosen "Enter Base" counts as the state base.
    const HrBase base = ctlEnterBase->value() ? HrBase::Entered : HrBase::State;
    // A false result skips finishOk, and the entries stay in the boxes.
    if (!okHrChoice(book, *rs, base, ctlRate->value(), ctlBase->value(), ctlCancelHR->value() != 0)) return;
    finishOk();
}

}  // namespace vesk::schedules
