// The ST-14 window.
#include "schedules/windows/frmST14.h"

#include "core/Globals.h"
#include "schedules/ScheduleFrame.h"
#include "schedules/frmST14.h"

namespace vesk::schedules {

namespace {
using controls::ControlKind;
// Cancel is a fourth option in the same frame, not a check box as in frmHR or frmST4. It therefore
// excludes the three kinds of amount, and one choice describes the whole entry.
const controls::ControlSpec kST14Controls[] = {
    {"Label1", ControlKind::Label, 240, 240, 2000, 300, "ST-14 (CSD) Amount:"},
    {"ctlST14Amt", ControlKind::Currency, 2300, 200, 1800, 330},
    {"Frame1", ControlKind::Frame, 240, 720, 4200, 1560, "ST-14 (CSD) Amount below is:"},
    {"ctlSalesOnly", ControlKind::Option, 240, 300, 3600, 270, "Sales Only (no tax incl.)", "Frame1"},
    {"ctlTaxIncl", ControlKind::Option, 240, 600, 3600, 270, "All Taxes Included", "Frame1"},
    {"ctlTaxOnly", ControlKind::Option, 240, 900, 3600, 270, "Sales + ST14 Tax only", "Frame1"},
    {"ctlCancelST14", ControlKind::Option, 240, 1200, 3600, 270, "Cancel ST-14 (Soft Drink)", "Frame1"},
    {"OK", ControlKind::Button, 1740, 2460, 1200, 400, "OK"},
    {"Label2", ControlKind::Label, 240, 3000, 4200, 600,
     "Note: Do Not include any tax-exempt sales (like Food Stamps, Resale, etc.)."},
};
}  // namespace

// The options have no click handlers; OK_Click reads them when it needs them. Form_Load runs last,
// on the controls fetched above.
frmST14::frmST14(OpenReturns& returns, QWidget* owner)
    : ScheduleDialog(returns, "frmST14", "ST-14 Chicago Soft Drink Tax Receipts Entry", 4680, 3840, owner) {
    const controls::ControlSet ui = build(kST14Controls);
    ctlST14Amt = ui.get<controls::CurrencyEdit>("ctlST14Amt");
    Frame1 = ui.get<QGroupBox>("Frame1");
    ctlSalesOnly = ui.get<controls::OptionButton>("ctlSalesOnly");
    ctlTaxIncl = ui.get<controls::OptionButton>("ctlTaxIncl");
    ctlTaxOnly = ui.get<controls::OptionButton>("ctlTaxOnly");
    ctlCancelST14 = ui.get<controls::OptionButton>("ctlCancelST14");
    OK = ui.get<QPushButton>("OK");
    Label1 = ui.get<QLabel>("Label1");
    Label2 = ui.get<QLabel>("Label2");
    setUpAmountBox(ctlST14Amt, 0, 99999999);
    wrapLabels({Label2});
    enterActsAsTab({ctlST14Amt, ctlSalesOnly, ctlTaxIncl, ctlTaxOnly, ctlCancelST14});
    OK->setAutoDefault(false);
    connect(OK, &QPushButton::clicked, this, &frmST14::OK_Click);
    Form_Load();
}

void frmST14::Form_Load() {
    centre();
    // The global default goes in with the workbook, so LoadST14 can take it into account when it
    // settles the kind.
    const ST14Entry e = LoadST14(scheduleBook(returns_), gbl().gblST14Default);
    // Tax Only and Tax Included are matched by name, and whatever else comes back shows as Sales
    // Only. That includes Cancel, so the window does not open with Cancel chosen.
    controls::OptionButton* option = e.kind == ST14Kind::TaxOnly  ? ctlTaxOnly
                                     : e.kind == ST14Kind::TaxIncl ? ctlTaxIncl
                                                                   : ctlSalesOnly;
    option->setValue(true);
    ctlST14Amt->setValue(e.ctlST14Amt);
}

void frmST14::OK_Click() {
    book::Workbook& book = scheduleBook(returns_);
    ST14Entry e;
    e.ctlST14Amt = ctlST14Amt->value();
    // Turns the options into one kind, with Cancel tested first. Tax Included is what remains when
    // the other three are off, so it is also the result if no option is chosen. Form_Load chooses
    // one, which keeps that from being the normal case.
    e.kind = ctlCancelST14->value() ? ST14Kind::Cancel
             : ctlSalesOnly->value() ? ST14Kind::SalesOnly
             : ctlTaxOnly->value()   ? ST14Kind::TaxOnly
                                     : ST14Kind::TaxIncl;
    // The Home workbook is passed for a multi-site client. Otherwise the pointer is null, and
    // OkST14 gets the one workbook.
    book::Workbook* home = multiSite() ? &scheduleBook(returns_, ReturnScope::Home) : nullptr;
    // The window finishes when OkST14 accepts the entry. On false it stays open with the entry
    // unchanged.
    if (OkST14(book, home, scheduleRecord(), e)) finishOk();
}

}  // namespace vesk::schedules
