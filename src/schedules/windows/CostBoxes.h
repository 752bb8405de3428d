// The cost boxes of the prescriptions and servicepersons windows: the box of the chosen method is
// enabled, the other is disabled (and, on a method click, set to 0).
#pragma once

#include "controls/NumberEdit.h"
#include "schedules/CostSchedules.h"

namespace vesk::schedules {

// Enables the box of `method` and disables the other (both for the standard method); with `zero`
// the disabled boxes are set to 0, as a method click does.
inline void applyCostMethod(CostMethod method, controls::NumberEdit* dollar, controls::NumberEdit* percent, bool zero) {
    const bool dollarOn = method == CostMethod::Dollar, percentOn = method == CostMethod::Percent;
    if (zero && !dollarOn) dollar->setValue(0);
    if (zero && !percentOn) percent->setValue(0);
    dollar->setEnabled(dollarOn);
    percent->setEnabled(percentOn);
}

// Fills the boxes from what Load read (nothing when the schedule was never chosen).
inline void fillCostBoxes(const CostLoad& load, controls::NumberEdit* receipts, controls::NumberEdit* dollar,
                          controls::NumberEdit* percent) {
    if (!load.filled) return;
    receipts->setText(load.receiptsText);
    if (load.method == CostMethod::Dollar) dollar->setText(load.dollarText);
    if (load.method == CostMethod::Percent) percent->setValue(load.percent);
}

}  // namespace vesk::schedules
