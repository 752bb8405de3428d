// The PST-2 window.
#include "schedules/windows/frmPST2.h"

#include <QSignalBlocker>

#include "schedules/ScheduleFrame.h"
#include "schedules/frmPST2.h"

namespace vesk::schedules {

namespace {
using controls::ControlKind;
// Four equal frames, one per form, with tops 1560 apart (600, 2160, 3720, 5280) and a height of
// 1440, which leaves a gap of 120. Names inside them end in the form number 1 to 4, and the
// constructor puts these names together in a loop, so a renamed row breaks its lookup.
const controls::ControlSpec kPST2Controls[] = {
    {"Label1", ControlKind::Label, 120, 150, 4200, 270, "Gasohol, Gasoline,Other Motor Fuel Prepaid Rate:"},
    {"ctlOtherRate", ControlKind::Currency, 4380, 120, 1000, 330},
    {"Label2", ControlKind::Label, 5700, 150, 3000, 270, "Biodiesel (1%-10%) Prepaid Rate:"},
    {"ctlGHolRate", ControlKind::Currency, 8760, 120, 1000, 330},
    {"Frame1", ControlKind::Frame, 120, 600, 9840, 1440, "PST-2 Form Number 1"},
    {"LabelName1", ControlKind::Label, 120, 270, 2100, 270, "Reseller Business Name:", "Frame1"},
    {"ctl_ResellerBusName1", ControlKind::Mask, 2280, 240, 7380, 330, "", "Frame1"},
    {"LabelIBT1", ControlKind::Label, 120, 660, 2100, 270, "Reseller IBT Number:", "Frame1"},
    {"ctlIBTNo1", ControlKind::Mask, 2280, 630, 1200, 330, "####-####", "Frame1"},
    {"LabelOther1", ControlKind::Label, 3660, 660, 3600, 270, "Gasohol, Gasoline, Other Mo Fuel Gallons:", "Frame1"},
    {"ctlOtherGal1", ControlKind::Currency, 7320, 630, 1400, 330, "", "Frame1"},
    {"LabelGHol1", ControlKind::Label, 120, 1050, 2100, 270, "Biodiesel Gallons:", "Frame1"},
    {"ctlGHolGal1", ControlKind::Currency, 2280, 1020, 1200, 330, "", "Frame1"},
    {"LabelPrepaid1", ControlKind::Label, 5700, 1050, 1560, 270, "Total Prepaid Tax:", "Frame1"},
    {"ctlPrepaid1", ControlKind::Currency, 7320, 1020, 1400, 330, "", "Frame1"},
    {"Frame2", ControlKind::Frame, 120, 2160, 9840, 1440, "PST-2 Form Number 2"},
    {"LabelName2", ControlKind::Label, 120, 270, 2100, 270, "Reseller Business Name:", "Frame2"},
    {"ctl_ResellerBusName2", ControlKind::Mask, 2280, 240, 7380, 330, "", "Frame2"},
    {"LabelIBT2", ControlKind::Label, 120, 660, 2100, 270, "Reseller IBT Number:", "Frame2"},
    {"ctlIBTNo2", ControlKind::Mask, 2280, 630, 1200, 330, "####-####", "Frame2"},
    {"LabelOther2", ControlKind::Label, 3660, 660, 3600, 270, "Gasohol, Gasoline, Other Mo Fuel Gallons:", "Frame2"},
    {"ctlOtherGal2", ControlKind::Currency, 7320, 630, 1400, 330, "", "Frame2"},
    {"LabelGHol2", ControlKind::Label, 120, 1050, 2100, 270, "Biodiesel Gallons:", "Frame2"},
    {"ctlGHolGal2", ControlKind::Currency, 2280, 1020, 1200, 330, "", "Frame2"},
    {"LabelPrepaid2", ControlKind::Label, 5700, 1050, 1560, 270, "Total Prepaid Tax:", "Frame2"},
    {"ctlPrepaid2", ControlKind::Currency, 7320, 1020, 1400, 330, "", "Frame2"},
    {"Frame3", ControlKind::Frame, 120, 3720, 9840, 1440, "PST-2 Form Number 3"},
    {"LabelName3", ControlKind::Label, 120, 270, 2100, 270, "Reseller Business Name:", "Frame3"},
    {"ctl_ResellerBusName3", ControlKind::Mask, 2280, 240, 7380, 330, "", "Frame3"},
    {"LabelIBT3", ControlKind::Label, 120, 660, 2100, 270, "Reseller IBT Number:", "Frame3"},
    {"ctlIBTNo3", ControlKind::Mask, 2280, 630, 1200, 330, "####-####", "Frame3"},
    {"LabelOther3", ControlKind::Label, 3660, 660, 3600, 270, "Gasohol, Gasoline, Other Mo Fuel Gallons:", "Frame3"},
    {"ctlOtherGal3", ControlKind::Currency, 7320, 630, 1400, 330, "", "Frame3"},
    {"LabelGHol3", ControlKind::Label, 120, 1050, 2100, 270, "Biodiesel Gallons:", "Frame3"},
    {"ctlGHolGal3", ControlKind::Currency, 2280, 1020, 1200, 330, "", "Frame3"},
    {"LabelPrepaid3", ControlKind::Label, 5700, 1050, 1560, 270, "Total Prepaid Tax:", "Frame3"},
    {"ctlPrepaid3", ControlKind::Currency, 7320, 1020, 1400, 330, "", "Frame3"},
    {"Frame4", ControlKind::Frame, 120, 5280, 9840, 1440, "PST-2 Form Number 4"},
    {"LabelName4", ControlKind::Label, 120, 270, 2100, 270, "Reseller Business Name:", "Frame4"},
    {"ctl_ResellerBusName4", ControlKind::Mask, 2280, 240, 7380, 330, "", "Frame4"},
    {"LabelIBT4", ControlKind::Label, 120, 660, 2100, 270, "Reseller IBT Number:", "Frame4"},
    {"ctlIBTNo4", ControlKind::Mask, 2280, 630, 1200, 330, "####-####", "Frame4"},
    {"LabelOther4", ControlKind::Label, 3660, 660, 3600, 270, "Gasohol, Gasoline, Other Mo Fuel Gallons:", "Frame4"},
    {"ctlOtherGal4", ControlKind::Currency, 7320, 630, 1400, 330, "", "Frame4"},
    {"LabelGHol4", ControlKind::Label, 120, 1050, 2100, 270, "Biodiesel Gallons:", "Frame4"},
    {"ctlGHolGal4", ControlKind::Currency, 2280, 1020, 1200, 330, "", "Frame4"},
    {"LabelPrepaid4", ControlKind::Label, 5700, 1050, 1560, 270, "Total Prepaid Tax:", "Frame4"},
    {"ctlPrepaid4", ControlKind::Currency, 7320, 1020, 1400, 330, "", "Frame4"},
    {"OK", ControlKind::Button, 4440, 6900, 1200, 400, "OK"},
};
// One placeholder for each position of a reseller's name, 59 in all.
const QString kNameMask = QString(59, QLatin1Char('&'));
}  // namespace

// Sets up the two rates first, then the four forms in one loop, then OK. The gallons boxes are
// connected before Form_Load runs, which is why Form_Load has to silence them while it fills them.
frmPST2::frmPST2(OpenReturns& returns, QWidget* owner)
    : ScheduleDialog(returns, "frmPST2", "PST-2's for eFile", 10080, 7440, owner) {
    const controls::ControlSet ui = build(kPST2Controls);
    ctlOtherRate = ui.get<controls::CurrencyEdit>("ctlOtherRate");
    ctlGHolRate = ui.get<controls::CurrencyEdit>("ctlGHolRate");
    // The rates are amounts per gallon, so they take 4 and a limit of 0.99, where the gallons and
    // totals below take 0 and 99999999.
    setUpAmountBox(ctlOtherRate, 4, 0.99);
    setUpAmountBox(ctlGHolRate, 4, 0.99);
    enterActsAsTab({ctlOtherRate, ctlGHolRate});
    // The arrays count from 0 and the control names from 1: i = 0 fetches Frame1 and ctlIBTNo1, i
    // = 3 fetches Frame4 and ctlIBTNo4.
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        Frames[size_t(i)] = ui.get<QGroupBox>("Frame" + n);
        ctl_ResellerBusName[size_t(i)] = ui.get<controls::MaskEdit>("ctl_ResellerBusName" + n);
        ctlIBTNo[size_t(i)] = ui.get<controls::MaskEdit>("ctlIBTNo" + n);
        ctlOtherGal[size_t(i)] = ui.get<controls::CurrencyEdit>("ctlOtherGal" + n);
        ctlGHolGal[size_t(i)] = ui.get<controls::CurrencyEdit>("ctlGHolGal" + n);
        ctlPrepaid[size_t(i)] = ui.get<controls::CurrencyEdit>("ctlPrepaid" + n);
        ctl_ResellerBusName[size_t(i)]->setMask(kNameMask);
        // The same mask stands in the table rows of the four IBT boxes, so a change of format has
        // to be made in both places.
        ctlIBTNo[size_t(i)]->setMask(QStringLiteral("####-####"));
        for (controls::MaskEdit* m : {ctl_ResellerBusName[size_t(i)], ctlIBTNo[size_t(i)]}) {
            m->setPromptChar(QLatin1Char('_'));
            // Enter is set box by box here, while the two rates above get it through
            // enterActsAsTab.
            m->setEnterMovesNext(true);
        }
        // The total is set up as an amount box like the gallons. OK_Click stores what it shows,
        // whether that was loaded, calculated or typed.
        for (controls::CurrencyEdit* box : {ctlOtherGal[size_t(i)], ctlGHolGal[size_t(i)], ctlPrepaid[size_t(i)]}) {
            setUpAmountBox(box, 0, 99999999);
            box->setEnterMovesNext(true);
        }
        // The total is left out of this loop: a change to it must not start Gallons_Change, which
        // would overwrite a typed total.
        for (controls::CurrencyEdit* box : {ctlOtherGal[size_t(i)], ctlGHolGal[size_t(i)]}) {
            box->setToolTip(QStringLiteral("Enter Gasohol Gallons"));
            // The lambda copies i, because the loop variable is gone by the time the signal comes.
            // Passing this as the context ends the connection when the window is destroyed.
            connect(box, &controls::NumberEdit::changed, this, [this, i] { Gallons_Change(i); });
        }
    }
    OK = ui.get<QPushButton>("OK");
    // Keeps Enter for moving between the boxes, since an auto-default button in a Qt dialog can be
    // pressed by it.
    OK->setAutoDefault(false);
    connect(OK, &QPushButton::clicked, this, &frmPST2::OK_Click);
    Form_Load();
}

// Fills the window from the Home workbook, the same one OK_Click writes to. The names, numbers,
// gallons and totals of the four lines come first, then the two rates.
void frmPST2::Form_Load() {
    centre();
    const Pst2Figures f = loadPst2Figures(scheduleBook(returns_, ReturnScope::Home));
    for (int i = 0; i < 4; ++i) {
        const Pst2Line& line = f.lines[size_t(i)];
        ctl_ResellerBusName[size_t(i)]->setText(line.name);
        ctlIBTNo[size_t(i)]->setText(line.ibt);
        // The shown totals come from the workbook at Load, not from the gallons just put.
        QSignalBlocker quietGHol(ctlGHolGal[size_t(i)]), quietOther(ctlOtherGal[size_t(i)]);
        // The rate boxes are not filled until after the loop. If these two calls reached
        // Gallons_Change, it would calculate with rates that are not loaded yet and replace the
        // stored total.
        ctlGHolGal[size_t(i)]->setValue(line.gholGal);
        ctlOtherGal[size_t(i)]->setValue(line.otherGal);
        // Puts the stored total as it is, so a total that was typed over the calculated one
        // survives reopening the window.
        ctlPrepaid[size_t(i)]->setValue(line.prepaid);
    }
    // The rate boxes have no change handler here, so setting them last leaves the loaded totals
    // alone.
    ctlGHolRate->setValue(f.gholRate);
    ctlOtherRate->setValue(f.otherRate);
}

// Takes the array index, not the form number: index 2 recalculates "PST-2 Form Number 3". The
// rates are read at this moment, so the total reflects what the two rate boxes hold when the
// gallons change. A total typed by hand is replaced.
void frmPST2::Gallons_Change(int index) {
    const size_t i = size_t(index);
    // The order is biodiesel before other, first for the gallons and then for the rates. The boxes
    // share one type, so the compiler would not notice a swap.
    ctlPrepaid[i]->setValue(
        pst2LineTotal(ctlGHolGal[i]->value(), ctlOtherGal[i]->value(), ctlGHolRate->value(), ctlOtherRate->value()));
}

// Collects the whole window into one Pst2Figures before anything is stored. The check can then
// turn the entry down with the workbook still as it was.
void frmPST2::OK_Click() {
    book::Workbook& book = scheduleBook(returns_, ReturnScope::Home);
    Pst2Figures f;
    f.gholRate = ctlGHolRate->value();
    f.otherRate = ctlOtherRate->value();
    for (int i = 0; i < 4; ++i) {
        const size_t k = size_t(i);
        // Filled by position: name, IBT number, ctlGHolGal, ctlOtherGal, total. This has to follow
        // the member order of the line type, and the two gallons are easy to swap because both are
        // numbers. Form_Load reads the same members by name.
        f.lines[k] = {ctl_ResellerBusName[k]->text(), ctlIBTNo[k]->text(), ctlGHolGal[k]->value(),
                      ctlOtherGal[k]->value(), ctlPrepaid[k]->value()};
    }
    // A reseller's number typed in part would be filed as zeros: told, and the window stays open.
    if (const int line = resellerIbtTypedInPart(f); line >= 0) {
        // The result is an array index, and a negative one means that no number is incomplete. A
        // result of 0 is a real finding, on form 1, so the test is >= 0 and the index goes
        // straight into ctlIBTNo.
        tellResellerIbtTypedInPart(line);
        // Takes the user to the number that has to be completed or cleared.
        ctlIBTNo[size_t(line)]->setFocus();
        return;
    }
    // Reached when no number is typed in part. The window then closes without the
    // showReturnAfterOk that follows in frmPrepaid.
    okPst2Figures(book, f);
    closeAccepted();
}

}  // namespace vesk::schedules
