// The base of the prescriptions and servicepersons windows.
#include "schedules/windows/CostBoxes.h"

namespace vesk::schedules {

// One constructor serves both windows: the controls they share are fetched by fixed names, and the
// three whose names differ come in as parameters. The names must match those in the table. The
// boxes start at 0 here; the method and the stored amounts come later, when the derived window
// calls showLoad.
CostScheduleDialog::CostScheduleDialog(OpenReturns& returns, const char* name, const char* caption, int widthTwips,
                                       int heightTwips, QWidget* owner, std::span<const controls::ControlSpec> table,
                                       const char* receipts, const char* cancel, const char* standard)
    : ScheduleDialog(returns, name, caption, widthTwips, heightTwips, owner) {
    const controls::ControlSet ui = build(table);
    Frame1 = ui.get<QGroupBox>("Frame1");
    Frame2 = ui.get<QGroupBox>("Frame2");
    receiptsBox = ui.get<controls::CurrencyEdit>(QString::fromLatin1(receipts));
    ctlDollarCost = ui.get<controls::CurrencyEdit>("ctlDollarCost");
    ctlPercentCost = ui.get<controls::CurrencyEdit>("ctlPercentCost");
    // A null name leaves standardOption null, so code that uses the option has to test it first,
    // as the connection below, showLoad and OK_Click do.
    standardOption = standard ? ui.get<controls::OptionButton>(QString::fromLatin1(standard)) : nullptr;
    ctlDollarMethod = ui.get<controls::OptionButton>("ctlDollarMethod");
    ctlPercentMethod = ui.get<controls::OptionButton>("ctlPercentMethod");
    cancelBox = ui.get<controls::CheckBox>(QString::fromLatin1(cancel));
    OK = ui.get<QPushButton>("OK");
    Label1 = ui.get<QLabel>("Label1");
    Label2 = ui.get<QLabel>("Label2");
    Label3 = ui.get<QLabel>("Label3");
    Label4 = ui.get<QLabel>("Label4");
    Label9 = ui.get<QLabel>("Label9");
    // Both money boxes take whole dollars up to 99,999,999, and the percentage is a whole number
    // from 0 to 100.
    setUpAmountBox(receiptsBox, 0, 99999999);
    setUpAmountBox(ctlDollarCost, 0, 99999999);
    setUpAmountBox(ctlPercentCost, 0, 100);
    ctlPercentCost->setWhole(controls::NumberEdit::Whole::Percent);
    wrapLabels({Label9});
    // standardOption may be null in this list; enterActsAsTab passes over it because qobject_cast
    // of a null pointer gives null.
    enterActsAsTab({receiptsBox, ctlDollarCost, ctlPercentCost, standardOption, ctlDollarMethod, ctlPercentMethod, cancelBox});
    if (standardOption)
        connect(standardOption, &controls::OptionButton::clickEffect, this, [this] { chooseMethod(CostMethod::Standard); });
    connect(ctlDollarMethod, &controls::OptionButton::clickEffect, this, &CostScheduleDialog::ctlDollarMethod_Click);
    connect(ctlPercentMethod, &controls::OptionButton::clickEffect, this, &CostScheduleDialog::ctlPercentMethod_Click);
    connect(OK, &QPushButton::clicked, this, &CostScheduleDialog::OK_Click);
}

// Standard matches neither comparison, so it disables both cost boxes. No value is changed here,
// which is why showLoad can use this method without losing amounts.
void CostScheduleDialog::enableFor(CostMethod method) {
    ctlDollarCost->setEnabled(method == CostMethod::Dollar);
    ctlPercentCost->setEnabled(method == CostMethod::Percent);
}

// Clearing the boxes that are not chosen matters because OK_Click reads both whatever the method.
// If 500 is typed as dollars and percent is then clicked, the dollar box becomes 0, and going back
// to dollar shows 0, not 500.
void CostScheduleDialog::chooseMethod(CostMethod method) {
    if (method != CostMethod::Dollar) ctlDollarCost->setValue(0);
    if (method != CostMethod::Percent) ctlPercentCost->setValue(0);
    enableFor(method);
}

void CostScheduleDialog::showLoad(const CostLoad& load) {
    controls::OptionButton* option = load.method == CostMethod::Dollar    ? ctlDollarMethod
                                     : load.method == CostMethod::Percent ? ctlPercentMethod
                                                                          : standardOption;
    // For the Standard method in a window without that option there is nothing to select, and both
    // cost boxes end up disabled.
    if (option) option->setValue(true);
    enableFor(load.method);
    // Without filled, the amounts stay as they are, which on a new window means the zeros set by
    // the constructor. Otherwise only the box of the loaded method is filled, so the other keeps
    // its 0.
    if (load.filled) {
        receiptsBox->setText(load.receiptsText);
        if (load.method == CostMethod::Dollar) ctlDollarCost->setText(load.dollarText);
        if (load.method == CostMethod::Percent) ctlPercentCost->setValue(load.percent);
    }
    cancelBox->setValue(0);
}

void CostScheduleDialog::OK_Click() {
    CostEntry e;
    e.cancel = cancelBox->value() != 0;
    // Dollar is the fallback: it is taken when neither the standard nor the percent option is on,
    // even if ctlDollarMethod is not on either.
    e.method = standardOption && standardOption->value() ? CostMethod::Standard
               : ctlPercentMethod->value()                ? CostMethod::Percent
                                                          : CostMethod::Dollar;
    e.receipts = receiptsBox->value();
    e.dollar = ctlDollarCost->value();
    e.percent = ctlPercentCost->value();
    // finishOk closes the window, so it runs only once store has succeeded; after a failure the
    // boxes keep what the user typed.
    if (store(e)) finishOk();
}

}  // namespace vesk::schedules
