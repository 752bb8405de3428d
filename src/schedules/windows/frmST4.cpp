// The ST-4 window.
#include "schedules/windows/frmST4.h"

#include <QSignalBlocker>

#include "schedules/ScheduleFrame.h"
#include "schedules/frmST4.h"

namespace vesk::schedules {

namespace {
using controls::ControlKind;
// Rows in tab order.
const controls::ControlSpec kST4Controls[] = {
    {"Frame2", ControlKind::Frame, 120, 120, 4500, 1020, "Base to Use for MPEA Tax:"},
    {"ctlSameAsState", ControlKind::Option, 180, 300, 4100, 300, "Same Base As State Gen. Merch.", "Frame2"},
    {"ctlEnterBase", ControlKind::Option, 180, 630, 4100, 300, "Enter Base ", "Frame2"},
    {"Frame1", ControlKind::Frame, 120, 1260, 4500, 1500, "ST-4 (MPEA) Base Amount below is:"},
    {"ctlSalesOnly", ControlKind::Option, 180, 300, 4100, 300, "Sales Only (no tax incl.)", "Frame1"},
    {"ctlBase", ControlKind::Currency, 2580, 1020, 1620, 330, " 0", "Frame1"},
    {"OK", ControlKind::Button, 3360, 3000, 1200, 400, "OK"},
    {"ctlCancelST4", ControlKind::Check, 240, 3060, 2800, 300, "Cancel ST-4 (MPEA)"},
    {"ctlTaxIncl", ControlKind::Option, 180, 630, 4100, 300, "All Taxes Included", "Frame1"},
    {"Label2", ControlKind::Label, 180, 1050, 2340, 270, "ST-4 (MPEA) Base Amount:", "Frame1"},
};
}  // namespace

// Connects the two base options before Form_Load runs, so setting an option there can start its
// click handler. Form_Load allows for this in both of its branches.
frmST4::frmST4(OpenReturns& returns, QWidget* owner)
    : ScheduleDialog(returns, "frmST4", "ST-4 MPEA Food & Beverage Tax", 4740, 3600, owner) {
    const controls::ControlSet ui = build(kST4Controls);
    Frame1 = ui.get<QGroupBox>("Frame1");
    Frame2 = ui.get<QGroupBox>("Frame2");
    ctlSameAsState = ui.get<controls::OptionButton>("ctlSameAsState");
    ctlEnterBase = ui.get<controls::OptionButton>("ctlEnterBase");
    ctlSalesOnly = ui.get<controls::OptionButton>("ctlSalesOnly");
    ctlTaxIncl = ui.get<controls::OptionButton>("ctlTaxIncl");
    ctlBase = ui.get<controls::CurrencyEdit>("ctlBase");
    ctlCancelST4 = ui.get<controls::CheckBox>("ctlCancelST4");
    OK = ui.get<QPushButton>("OK");
    Label2 = ui.get<QLabel>("Label2");
    setUpAmountBox(ctlBase, 0, 99999999);
    enterActsAsTab({ctlSameAsState, ctlEnterBase, ctlSalesOnly, ctlTaxIncl, ctlBase, ctlCancelST4});
    OK->setAutoDefault(false);
    connect(ctlEnterBase, &controls::OptionButton::clickEffect, this, &frmST4::ctlEnterBase_Click);
    connect(ctlSameAsState, &controls::OptionButton::clickEffect, this, &frmST4::ctlSameAsState_Click);
    connect(OK, &QPushButton::clicked, this, &frmST4::OK_Click);
    Form_Load();
}

// Leaves neither kind chosen. Qt does not let the checked button of an exclusive group be
// unchecked, so exclusiveness is lifted for the change and then put back. OK_Click depends on
// this: a kind left checked would be stored in place of the state base.
void frmST4::clearKinds() {
    for (controls::OptionButton* b : {ctlSalesOnly, ctlTaxIncl}) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

// The stored base is optional and gives three cases: the state base, an entered base of one of two
// kinds, or none. With none, neither branch runs and the options and the amount stay as built.
void frmST4::Form_Load() {
    centre();
    const St4Choice choice = loadSt4Choice(scheduleBook(returns_, ReturnScope::Site));
    if (choice.base == St4Base::State) {
        // No blocker is needed here, because ctlSameAsState_Click sets the same controls to the
        // same state as the lines below.
        ctlSameAsState->setValue(true);
        ctlEnterBase->setEnabled(true);
        clearKinds();
        ctlTaxIncl->setEnabled(false);
        ctlSalesOnly->setEnabled(false);
        ctlBase->setEnabled(false);
    } else if (choice.base) {
        QSignalBlocker quiet(ctlEnterBase);  // Load puts the cell's amount itself
        // Unblocked, ctlEnterBase_Click would choose Sales Only and fetch an amount of its own.
        // The stored kind and amount are put below instead.
        ctlEnterBase->setValue(true);
        // The casts give the list one element type; the option and amount pointers differ, and the
        // loop could not deduce a type from them.
        for (QWidget* w : {static_cast<QWidget*>(ctlEnterBase), static_cast<QWidget*>(ctlTaxIncl),
                           static_cast<QWidget*>(ctlSalesOnly), static_cast<QWidget*>(ctlBase)})
            w->setEnabled(true);
        (*choice.base == St4Base::SalesOnly ? ctlSalesOnly : ctlTaxIncl)->setValue(true);
        ctlBase->setValue(choice.amount);
    }
    ctlCancelST4->setValue(0);
}

// Opens the kinds and the amount, and chooses Sales Only as a start. Some kind has to be chosen,
// because OK_Click takes "no kind" for the state base. The amount comes from the Site workbook, so
// anything typed before is replaced.
void frmST4::ctlEnterBase_Click() {
    ctlEnterBase->setEnabled(true);
    ctlTaxIncl->setEnabled(true);
    ctlSalesOnly->setEnabled(true);
    ctlSalesOnly->setValue(true);
    ctlBase->setEnabled(true);
    ctlBase->setValue(st4EnteredBase(scheduleBook(returns_, ReturnScope::Site)));
}

// Goes back to the state base: the kinds are cleared and closed and the amount is set to 0.
// ctlEnterBase stays enabled so that the user can change over again.
void frmST4::ctlSameAsState_Click() {
    ctlEnterBase->setEnabled(true);
    clearKinds();
    ctlTaxIncl->setEnabled(false);
    ctlSalesOnly->setEnabled(false);
    ctlBase->setEnabled(false);
    ctlBase->setValue(0);
}

void frmST4::OK_Click() {
    book::Workbook& book = scheduleBook(returns_, ReturnScope::Site);
    dao::Recordset* rs = scheduleRecord();
    if (!rs) return;
    // Judges by the two kinds and does not read ctlSameAsState or ctlEnterBase. With Tax Included
    // checked the result is TaxIncluded, and with both kinds clear it is State.
    const St4Base base = ctlTaxIncl->value() ? St4Base::TaxIncluded : ctlSalesOnly->value() ? St4Base::SalesOnly
                                                                                              : St4Base::State;
    // When okSt4Choice returns false, finishOk is skipped and the user's entries remain in the
    // window.
    if (!okSt4Choice(book, *rs, base, ctlBase->value(), ctlCancelST4->value() != 0)) return;
    finishOk();
}

}  // namespace vesk::schedules
