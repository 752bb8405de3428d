// The motor fuel window.
#include "schedules/windows/frmGas.h"

#include <QEvent>

#include "core/Globals.h"
#include "platform/WindowHost.h"
#include "schedules/ScheduleFrame.h"
#include "schedules/frmGas.h"

namespace vesk::schedules {

namespace {
using controls::ControlKind;
// Rows in tab order: the left group top to bottom, the PST-2 button, the prepaid box, the check box, OK.
const controls::ControlSpec kGasControls[] = {
    {"FrameAmounts", ControlKind::Frame, 120, 60, 4380, 3660},
    {"Label1", ControlKind::Label, 120, 270, 2280, 270, "Gasohol Gallons:", "FrameAmounts"},
    {"ctlGHolGal", ControlKind::Currency, 2460, 240, 1740, 330, "", "FrameAmounts"},
    {"Label2", ControlKind::Label, 120, 630, 2280, 270, "Gasohol $ Receipts:", "FrameAmounts"},
    {"ctlGHolRec", ControlKind::Currency, 2460, 600, 1740, 330, "", "FrameAmounts"},
    {"Label3", ControlKind::Label, 120, 990, 2280, 270, "Gasoline Gallons:", "FrameAmounts"},
    {"ctlGasGal", ControlKind::Currency, 2460, 960, 1740, 330, "", "FrameAmounts"},
    {"Label4", ControlKind::Label, 120, 1350, 2280, 270, "Diesel Gallons:", "FrameAmounts"},
    {"ctlDieGal", ControlKind::Currency, 2460, 1320, 1740, 330, "", "FrameAmounts"},
    {"Label5", ControlKind::Label, 120, 1710, 4200, 270, "1-10 BioDiesel Gal: (Include in Diesel above)",
     "FrameAmounts"},
    {"ctl90_99BioDGal", ControlKind::Currency, 2460, 1680, 1740, 330, "", "FrameAmounts"},
    {"Label6", ControlKind::Label, 120, 2070, 2280, 270, "1%-10% BioD $ Rec:", "FrameAmounts"},
    {"ctl90_99BioDRec", ControlKind::Currency, 2460, 2040, 1740, 330, "", "FrameAmounts"},
    {"Label7", ControlKind::Label, 120, 2430, 2280, 270, ">10%-99% BioD $ Rec:", "FrameAmounts"},
    {"ctl1_89BioDRec", ControlKind::Currency, 2460, 2400, 1740, 330, "", "FrameAmounts"},
    {"Label8", ControlKind::Label, 120, 2790, 2280, 270, "100% BioDiesel $ Rec:", "FrameAmounts"},
    {"ctl100BioDRec", ControlKind::Currency, 2460, 2760, 1740, 330, "", "FrameAmounts"},
    {"Label9", ControlKind::Label, 120, 3150, 2280, 270, "Major Ethanl $ Rec:", "FrameAmounts"},
    {"ctlMajEthRec", ControlKind::Currency, 2460, 3120, 1740, 330, "", "FrameAmounts"},
    {"ctlEnterViewPST2s", ControlKind::Button, 120, 4980, 3000, 400, "Enter / View PST2's for eFile"},
    {"lblMultiSiteNote", ControlKind::Label, 120, 4980, 9000, 400,
     "Enter PST-2's from Consolidated ST-1 (for ST-2 Type Client) Screen."},
    {"lblPrepaid", ControlKind::Label, 120, 5520, 2000, 270, "Prepaid Sales Tax: $ "},
    {"ctlPrepaid", ControlKind::Currency, 2160, 5490, 1500, 330},
    {"lblAttachNote", ControlKind::Label, 3720, 5520, 3600, 270, " <- Attach original PST-2 Copy A to ST-1"},
    {"ctlCancelGas", ControlKind::Check, 120, 6960, 3000, 300, "Cancel Gas Station"},
    {"OK", ControlKind::Button, 7800, 6900, 1200, 400, "OK"},
    {"FrameRates", ControlKind::Frame, 4620, 60, 4500, 3660, "Other Home Rule Per Gal. Deductions"},
    {"Label10", ControlKind::Label, 120, 270, 2760, 270, "Gasohol Per Gal. Deduction:", "FrameRates"},
    {"ctlGHolHR", ControlKind::Currency, 2940, 240, 1200, 330, "", "FrameRates"},
    {"Label11", ControlKind::Label, 120, 630, 2760, 270, "Gasoline Per Gal. Deduction:", "FrameRates"},
    {"ctlGasHR", ControlKind::Currency, 2940, 600, 1200, 330, "", "FrameRates"},
    {"Label12", ControlKind::Label, 120, 990, 2760, 270, "Diesel Per Gal. Deduction:", "FrameRates"},
    {"ctlDieHR", ControlKind::Currency, 2940, 960, 1200, 330, "", "FrameRates"},
    {"lbl90_99DieHR", ControlKind::Label, 120, 1350, 2760, 270, "90-99%  BioD per Gal. Ded.:", "FrameRates"},
    {"ctl90_99DieHR", ControlKind::Currency, 2940, 1320, 1200, 330, "", "FrameRates"},
    {"Label13", ControlKind::Label, 120, 1740, 4260, 1800,
     "Note: Enter amounts above as decimal  (.04 for 4 cents). Use these for deductible motor fuel taxes filed "
     "with Municipalities (like Rosemont and Evanston). You need to change these if the rate changes.",
     "FrameRates"},
    {"Label14", ControlKind::Label, 120, 3780, 4380, 540,
     "Note: Gas Station calculations are not date sensitive. Contact Rorurez Software for info."},
    {"Label15", ControlKind::Label, 120, 4320, 4380, 540,
     "Note: For Gasoline/Gasohol, enter gallons in either Gasoline OR Gasohol, not both."},
    {"Label16", ControlKind::Label, 4620, 3780, 4500, 720,
     "Note: For 10%-99% bio Biodiesel, 100% bio BioDiesel, and Major Ethanol enter the $ received only."},
    {"Label17", ControlKind::Label, 120, 5940, 9000, 900,
     "Important Note: Vesk Tax automatically handles the Gasohol deduction and motor fuel tax deductions for IL "
     "MFT, Cook County MFT, and Chicago MFT. Do Not enter these in the Other Home Rule Per Gal. above. The county "
     "MFT's for DuPage, Kane, McHenry are not deductible."},
};

// Pairs a control's name with its tooltip; both pointers refer to string literals, so nothing has
// to be freed.
struct Tip {
    const char* box;
    const char* text;
};
// The names must match rows of kGasControls, because the constructor uses each one to find the
// box. The tooltips give the petroleum share while the captions give the biodiesel share: 90-99%
// petroleum is the 1%-10% biodiesel row, and 1-89% petroleum is the row captioned >10%-99%.
const Tip kTips[] = {
    {"ctlGHolGal", "Enter Gasohol Gallons"},
    {"ctlGHolRec", "Enter Gasohol Dollar Receipts"},
    {"ctlGasGal", "Enter Gasoline Gallons"},
    {"ctlDieGal", "Enter Diesel Gallons"},
    {"ctl90_99BioDGal", "Enter 90-99% Petroleum BioDiesel Gallons"},
    {"ctl90_99BioDRec", "Enter 90-99% Petroleum BioDiesel Dollar Receipts"},
    {"ctl1_89BioDRec", "Enter 1-89% Petroleum BioDiesel Dollar Receipts"},
    {"ctl100BioDRec", "Enter 100% BioDiesel Dollar Receipts"},
    {"ctlMajEthRec", "Enter Majority Blended Ethanol Dollar Receipts"},
};

// Hiding and disabling affects only the user. Code can still set and read the control's value, and
// Form_Load and OK_Click rely on that to carry figures whose boxes are not shown.
void hideAndDisable(QWidget* w) {
    w->hide();
    w->setEnabled(false);
}
}  // namespace

frmGas::frmGas(OpenReturns& returns, QWidget* owner)
    : ScheduleDialog(returns, "frmGas", "Gas Station Motor Fuel Entry", 9240, 7500, owner) {
    const controls::ControlSet ui = build(kGasControls);
    // Shortens the many amount box lookups. It holds a reference to the local control set, so it
    // must not be kept beyond the constructor.
    auto box = [&ui](const char* name) { return ui.get<controls::CurrencyEdit>(QString::fromLatin1(name)); };
    FrameAmounts = ui.get<QGroupBox>("FrameAmounts");
    FrameRates = ui.get<QGroupBox>("FrameRates");
    ctlGHolGal = box("ctlGHolGal");
    ctlGHolRec = box("ctlGHolRec");
    ctlGasGal = box("ctlGasGal");
    ctlDieGal = box("ctlDieGal");
    ctl90_99BioDGal = box("ctl90_99BioDGal");
    ctl90_99BioDRec = box("ctl90_99BioDRec");
    ctl1_89BioDRec = box("ctl1_89BioDRec");
    ctl100BioDRec = box("ctl100BioDRec");
    ctlMajEthRec = box("ctlMajEthRec");
    ctlGHolHR = box("ctlGHolHR");
    ctlGasHR = box("ctlGasHR");
    ctlDieHR = box("ctlDieHR");
    ctl90_99DieHR = box("ctl90_99DieHR");
    ctlPrepaid = box("ctlPrepaid");
    ctlEnterViewPST2s = ui.get<QPushButton>("ctlEnterViewPST2s");
    OK = ui.get<QPushButton>("OK");
    ctlCancelGas = ui.get<controls::CheckBox>("ctlCancelGas");
    lblPrepaid = ui.get<QLabel>("lblPrepaid");
    lblAttachNote = ui.get<QLabel>("lblAttachNote");
    lblMultiSiteNote = ui.get<QLabel>("lblMultiSiteNote");
    lbl90_99DieHR = ui.get<QLabel>("lbl90_99DieHR");
    for (const char* name : {"Label13", "Label14", "Label15", "Label16", "Label17"})
        wrapLabels({ui.widget(QString::fromLatin1(name))});

    // Gallons, dollar receipts and the prepaid tax are all whole numbers with the same limit of
    // 99,999,999.
    for (controls::CurrencyEdit* b : {ctlGHolGal, ctlGHolRec, ctlGasGal, ctlDieGal, ctl90_99BioDGal, ctl90_99BioDRec,
                                      ctl1_89BioDRec, ctl100BioDRec, ctlMajEthRec, ctlPrepaid})
        setUpAmountBox(b, 0, 99999999);
    for (controls::CurrencyEdit* b : {ctlGHolHR, ctlGasHR, ctlDieHR, ctl90_99DieHR}) {
        // Deductions are dollars per gallon with four decimals, so 4 cents is entered as 0.04. The
        // limit of 0.99 is below one dollar, so a 4 meant as cents lies outside the range.
        setUpAmountBox(b, 4, 0.99);
        b->setFocusPolicy(Qt::ClickFocus);  // reached with the mouse only
    }
    for (const Tip& t : kTips) ui.widget(QString::fromLatin1(t.box))->setToolTip(QString::fromLatin1(t.text));
    // Hidden from the start.
    ctl90_99BioDGal->hide();
    // Taken out of the focus order as well as hidden, so that neither the mouse nor the Tab key
    // can lead to it.
    ctl90_99BioDGal->setFocusPolicy(Qt::NoFocus);
    ctl90_99DieHR->hide();
    lbl90_99DieHR->hide();
    // Shown again by Form_Load for a multi-site client, where it takes the place of the PST-2
    // button at the same position.
    lblMultiSiteNote->hide();

    // The deduction boxes are included although Tab does not stop at them: once one has been
    // clicked, Enter moves on from it like from the others.
    enterActsAsTab({ctlGHolGal, ctlGHolRec, ctlGasGal, ctlDieGal, ctl90_99BioDGal, ctl90_99BioDRec, ctl1_89BioDRec,
                    ctl100BioDRec, ctlMajEthRec, ctlGHolHR, ctlGasHR, ctlDieHR, ctl90_99DieHR, ctlPrepaid,
                    ctlCancelGas});
    OK->setAutoDefault(false);
    ctlEnterViewPST2s->setAutoDefault(false);
    // Arriving at the button, by mouse or by keyboard, brings the PST-2 total into the prepaid
    // box, and only an event filter sees that moment.
    ctlEnterViewPST2s->installEventFilter(this);
    connect(ctlEnterViewPST2s, &QPushButton::clicked, this, &frmGas::ctlEnterViewPST2s_Click);
    connect(OK, &QPushButton::clicked, this, &frmGas::OK_Click);
    // Comes last because it fills the boxes found and set up above, and it changes some of the
    // visibility set there.
    Form_Load();
}

void frmGas::Form_Load() {
    centre();
    // The button and the attachment note exclude each other: an e-filed return takes its PST-2s
    // through the button, any other filing type shows the note to attach the originals. The
    // comparison is case-sensitive, so the text must be exactly eFile.
    const bool eFile = gbl().gblFilingType == QLatin1String("eFile");
    ctlEnterViewPST2s->setVisible(eFile);
    lblAttachNote->setVisible(!eFile);
    hideAndDisable(ctlGHolRec);
    hideAndDisable(ctl90_99BioDRec);

    dao::Recordset* rs = scheduleRecord();
    GasFigures f;
    // Without a schedule record the figures keep their defaults and the window still opens;
    // OK_Click then has nothing to write to.
    if (rs) f = loadGasFigures(scheduleBook(returns_, ReturnScope::Site), *rs);
    // This has to follow the filing type step, which may just have made the button or the
    // attachment note visible. For a multi-site client both are hidden again, together with the
    // prepaid label and box.
    if (multiSite()) {
        for (QWidget* w : {static_cast<QWidget*>(ctlEnterViewPST2s), static_cast<QWidget*>(lblPrepaid),
                           static_cast<QWidget*>(lblAttachNote), static_cast<QWidget*>(ctlPrepaid)})
            hideAndDisable(w);
        lblMultiSiteNote->show();
    }
    ctlGHolHR->setValue(f.GHolHR);
    ctlGasHR->setValue(f.GasHR);
    ctlDieHR->setValue(f.DieHR);
    ctlGHolGal->setValue(f.GHolGal);
    // This box is hidden, but it is loaded all the same so that OK_Click hands the stored figure
    // back instead of a blank one. The same goes for the other hidden boxes.
    ctlGHolRec->setValue(f.GHolRec);
    ctlGasGal->setValue(f.GasGal);
    ctlDieGal->setValue(f.DieGal);
    ctl90_99BioDGal->setValue(f.BioDGal90_99);
    ctl90_99BioDRec->setValue(f.BioDRec90_99);
    ctl90_99DieHR->setValue(f.DieHR90_99);
    ctl1_89BioDRec->setValue(f.BioDRec1_89);
    ctl100BioDRec->setValue(f.BioDRec100);
    ctlMajEthRec->setValue(f.MajEthRec);
    ctlPrepaid->setValue(f.Prepaid);
    // The check box is not taken from the loaded figures, so each opening starts without a
    // cancellation.
    ctlCancelGas->setValue(0);
}

bool frmGas::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ctlEnterViewPST2s && event->type() == QEvent::FocusIn) ctlEnterViewPST2s_GotFocus();
    return ScheduleDialog::eventFilter(watched, event);
}

void frmGas::ctlEnterViewPST2s_GotFocus() {
    // When there is no total, the prepaid box keeps what it holds, including an amount typed by
    // the user. When there is one, it replaces that amount each time the button receives the
    // focus.
    if (const std::optional<QString> total = pst2TotalForPrepaid(scheduleBook(returns_, ReturnScope::Site)))
        ctlPrepaid->setText(*total);
}

void frmGas::ctlEnterViewPST2s_Click() {
    // The call is modal, so the lines below run after the PST-2 window has closed and its entries
    // can count in the total.
    windowHost().showModal(QStringLiteral("frmPST2"), this);
    // The button has the focus again once the PST-2 window is gone: the new total comes in.
    ctlEnterViewPST2s->setFocus();
    // Called directly because setFocus raises no focus event when the button already has the
    // focus, and the filter would then not run. If the event does come, the total is simply read
    // twice.
    ctlEnterViewPST2s_GotFocus();
}

void frmGas::OK_Click() {
    book::Workbook& book = scheduleBook(returns_, ReturnScope::Site);
    dao::Recordset* rs = scheduleRecord();
    // With no record there is nothing to store the figures in, so the press does nothing and the
    // window stays open.
    if (!rs) return;
    // Every figure is gathered from its box, hidden ones included, so a new field in GasFigures
    // needs a line both here and in Form_Load; with only one of them, its stored value would not
    // survive an OK.
    GasFigures f;
    f.GHolGal = ctlGHolGal->value();
    f.GHolRec = ctlGHolRec->value();
    f.GasGal = ctlGasGal->value();
    f.DieGal = ctlDieGal->value();
    f.BioDGal90_99 = ctl90_99BioDGal->value();
    f.BioDRec90_99 = ctl90_99BioDRec->value();
    f.BioDRec1_89 = ctl1_89BioDRec->value();
    f.BioDRec100 = ctl100BioDRec->value();
    f.MajEthRec = ctlMajEthRec->value();
    f.GHolHR = ctlGHolHR->value();
    f.GasHR = ctlGasHR->value();
    f.DieHR = ctlDieHR->value();
    f.DieHR90_99 = ctl90_99DieHR->value();
    f.Prepaid = ctlPrepaid->value();
    // The figures are passed together with the cancel flag, which leaves it to okGasFigures to
    // decide what a cancellation does with them.
    f.cancel = ctlCancelGas->value() != 0;
    // When the figures are not accepted, the window stays open with the entries unchanged.
    if (!okGasFigures(book, *rs, f)) return;
    finishOk();
}

}  // namespace vesk::schedules
