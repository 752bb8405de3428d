// The debit-with-return window.
#include "schedules/windows/frmDebitWithReturn.h"

#include <QEvent>

#include "core/Globals.h"
#include "platform/MsgBox.h"
#include "schedules/ScheduleFrame.h"

namespace vesk::schedules {

namespace {
using controls::ControlKind;
// Shared by the four amount rows so that their wording stays the same.
constexpr char kDebitText[] = "Debit Amount being paid with return:  $";
// Each form of return has a row of three controls: form name, caption and amount box. The ST-4,
// ST-8 and ST-14 rows have fixed places, so when one of them is hidden its space stays empty and
// the rows below do not move up.
const controls::ControlSpec kDebitWithReturnControls[] = {
    {"Label2", ControlKind::Label, 240, 300, 2600, 300, "Requested Settlement Date:"},
    {"ctlSettlementDate", ControlKind::Date, 2900, 240, 1700, 330},
    {"Label3", ControlKind::Label, 240, 900, 700, 300, "ST-1"},
    {"Label1", ControlKind::Label, 1000, 900, 3300, 300, kDebitText},
    {"ctlDebitWith_eFile", ControlKind::Currency, 4400, 840, 1800, 330},
    {"ctlTaxTypeST4", ControlKind::Label, 240, 1320, 700, 300, "ST-4"},
    {"ctlDebitTextST4", ControlKind::Label, 1000, 1320, 3300, 300, kDebitText},
    {"ctlDebitWith_eFileST4", ControlKind::Currency, 4400, 1260, 1800, 330},
    {"ctlTaxTypeST8", ControlKind::Label, 240, 1740, 700, 300, "ST-8"},
    {"ctlDebitTextST8", ControlKind::Label, 1000, 1740, 3300, 300, kDebitText},
    {"ctlDebitWith_eFileST8", ControlKind::Currency, 4400, 1680, 1800, 330},
    {"ctlTaxTypeST14", ControlKind::Label, 240, 2160, 700, 300, "ST-14"},
    {"ctlDebitTextST14", ControlKind::Label, 1000, 2160, 3300, 300, kDebitText},
    {"ctlDebitWith_eFileST14", ControlKind::Currency, 4400, 2100, 1800, 330},
    {"Label4", ControlKind::Label, 240, 2640, 6000, 300,
     "You can change the amount you want to pay for each return shown above."},
    {"Label5", ControlKind::Label, 240, 3000, 6000, 300,
     "Clicking on \"OK,eFile Now\" will immediately eFile return(s) and payment(s)!!!"},
    {"ctlOK", ControlKind::Button, 960, 3480, 2000, 420, "OK, eFile Now"},
    {"ctlCancel", ControlKind::Button, 3480, 3480, 2000, 420, "Cancel, Do Not eFile"},
};
}  // namespace

frmDebitWithReturn::frmDebitWithReturn(OpenReturns& returns, QWidget* owner)
    : ScheduleDialog(returns, "frmDebitWithReturn", "Debit With eFile Return", 6480, 4140, owner) {
    const controls::ControlSet ui = build(kDebitWithReturnControls);
    Label1 = ui.get<QLabel>("Label1");
    Label2 = ui.get<QLabel>("Label2");
    Label3 = ui.get<QLabel>("Label3");
    Label4 = ui.get<QLabel>("Label4");
    Label5 = ui.get<QLabel>("Label5");
    ctlSettlementDate = ui.get<controls::DateEdit>("ctlSettlementDate");
    ctlDebitWith_eFile = ui.get<controls::CurrencyEdit>("ctlDebitWith_eFile");
    ctlDebitWith_eFileST4 = ui.get<controls::CurrencyEdit>("ctlDebitWith_eFileST4");
    ctlDebitWith_eFileST8 = ui.get<controls::CurrencyEdit>("ctlDebitWith_eFileST8");
    ctlDebitWith_eFileST14 = ui.get<controls::CurrencyEdit>("ctlDebitWith_eFileST14");
    ctlTaxTypeST4 = ui.get<QLabel>("ctlTaxTypeST4");
    ctlDebitTextST4 = ui.get<QLabel>("ctlDebitTextST4");
    ctlTaxTypeST8 = ui.get<QLabel>("ctlTaxTypeST8");
    ctlDebitTextST8 = ui.get<QLabel>("ctlDebitTextST8");
    ctlTaxTypeST14 = ui.get<QLabel>("ctlTaxTypeST14");
    ctlDebitTextST14 = ui.get<QLabel>("ctlDebitTextST14");
    ctlOK = ui.get<QPushButton>("ctlOK");
    ctlCancel = ui.get<QPushButton>("ctlCancel");

    for (controls::CurrencyEdit* box : {ctlDebitWith_eFile, ctlDebitWith_eFileST4, ctlDebitWith_eFileST8,
                                        ctlDebitWith_eFileST14}) {
        // Whole dollars with a dollar sign and separators; a credit in parentheses.
        box->setDecimalPlaces(0);
        // Negative amounts are allowed because a row can hold a credit; -1250, for example, is
        // shown in parentheses with the dollar sign and the thousands separator.
        box->setMinValue(-99999999);
        box->setMaxValue(99999999);
        box->setLeadingBlank(false);
        box->setCurrencySymbol(QStringLiteral("$"));
        box->setThousandsSeparator(true);
        box->setNegativeInParentheses(true);
        // This zero also matters for rows that stay hidden: Form_Load does not fill their boxes,
        // yet ctlOK_Click reads them.
        box->setValue(0);
        box->setEnterMovesNext(true);
    }
    ctlSettlementDate->setEnterMovesNext(true);
    // The three optional rows start hidden and Form_Load only ever reveals them; the ST-1 row is
    // left out because it is shown every time. The casts give the list one element type, which
    // labels and amount boxes mixed together would not have.
    for (QWidget* w : {static_cast<QWidget*>(ctlTaxTypeST4), static_cast<QWidget*>(ctlDebitTextST4),
                       static_cast<QWidget*>(ctlDebitWith_eFileST4), static_cast<QWidget*>(ctlTaxTypeST8),
                       static_cast<QWidget*>(ctlDebitTextST8), static_cast<QWidget*>(ctlDebitWith_eFileST8),
                       static_cast<QWidget*>(ctlTaxTypeST14), static_cast<QWidget*>(ctlDebitTextST14),
                       static_cast<QWidget*>(ctlDebitWith_eFileST14)})
        w->setVisible(false);
    ctlOK->setAutoDefault(false);
    ctlCancel->setAutoDefault(false);
    // QPushButton has no signal for receiving the focus, so the date check is started from
    // eventFilter.
    ctlOK->installEventFilter(this);
    // Once the date is edited the earlier refusal no longer counts, so the next press of OK can
    // show the message again if the new date is also invalid.
    connect(ctlSettlementDate, &controls::DateEdit::changed, this, [this] { refused_ = false; });
    connect(ctlOK, &QPushButton::clicked, this, &frmDebitWithReturn::ctlOK_Click);
    connect(ctlCancel, &QPushButton::clicked, this, &frmDebitWithReturn::ctlCancel_Click);
    Form_Load();
}

void frmDebitWithReturn::Form_Load() {
    centre();
    // The loaded entry is kept in a member because ctlOK_Click starts from a copy of it.
    shown_ = LoadDebitWithReturn(scheduleBook(returns_, ReturnScope::Home));
    ctlSettlementDate->setText(shown_.ctlSettlementDate);
    ctlDebitWith_eFile->setValue(shown_.st1);
    const struct {
        bool show;
        double amount;
        QWidget *type, *text;
        controls::CurrencyEdit* box;
    } rows[] = {{shown_.showST4, shown_.st4, ctlTaxTypeST4, ctlDebitTextST4, ctlDebitWith_eFileST4},
                {shown_.showST8, shown_.st8, ctlTaxTypeST8, ctlDebitTextST8, ctlDebitWith_eFileST8},
                {shown_.showST14, shown_.st14, ctlTaxTypeST14, ctlDebitTextST14, ctlDebitWith_eFileST14}};
    for (const auto& row : rows) {
        // A form that is not part of this debit keeps its row hidden and its box at the
        // constructor's zero, even if the loaded entry holds an amount for it.
        if (!row.show) continue;
        row.text->setVisible(true);
        row.box->setVisible(true);
        row.box->setValue(row.amount);
        row.type->setVisible(true);
    }
}

bool frmDebitWithReturn::ctlOK_GotFocus() {
    if (ctlSettlementDate->isValid()) return true;
    // Set before the message opens, because a modal box runs its own event loop and events handled
    // there must already see the refusal.
    refused_ = true;
    MsgBox(invalidSettlementDateMessage(), vbOKOnly, QStringLiteral("Invalid Date"));
    ctlSettlementDate->setFocus();
    return false;
}

bool frmDebitWithReturn::eventFilter(QObject* watched, QEvent* event) {
    // The result is not needed here: the refusal is remembered in refused_ and the focus event
    // still goes on to the base class.
    if (watched == ctlOK && event->type() == QEvent::FocusIn) ctlOK_GotFocus();
    return ScheduleDialog::eventFilter(watched, event);
}

void frmDebitWithReturn::ctlOK_Click() {
    // A click that brought the focus to OK was refused by the focus check already; a press from code
    // without the focus makes the check here.
    if (!ctlSettlementDate->isValid()) {
        // With an invalid date, clicking OK from another field first raises the focus check, which
        // shows the message and sets refused_; if the click then arrives, it skips a second
        // message. When the press comes without that check, refused_ is false and the message is
        // shown from here. Clearing the flag afterwards lets a later press be checked afresh.
        if (!refused_) ctlOK_GotFocus();
        refused_ = false;
        return;
    }
    book::Workbook& book = scheduleBook(returns_, ReturnScope::Home);
    // Starting from the loaded entry keeps the fields this window does not edit, such as the flags
    // for which forms are shown.
    DebitEntry e = shown_;
    // Always the field's shown form, which the debit records turn into yyyymmdd.
    e.ctlSettlementDate = ctlSettlementDate->date().toString(ctlSettlementDate->displayFormat());
    e.st1 = ctlDebitWith_eFile->value();
    // A hidden row gives zero here, which replaces whatever amount the loaded entry had for that
    // form.
    e.st4 = ctlDebitWith_eFileST4->value();
    e.st8 = ctlDebitWith_eFileST8->value();
    e.st14 = ctlDebitWith_eFileST14->value();
    // The entry must be handed over before the window closes, since the values come from its
    // controls.
    OkDebitWithReturn(book, e);
    closeAccepted();
}

// Escape and a request to close the window also end up here, so every refusal goes through
// CancelDebitWithReturn before the window is unloaded.
void frmDebitWithReturn::ctlCancel_Click() {
    CancelDebitWithReturn();
    unloadNow();
}

}  // namespace vesk::schedules
