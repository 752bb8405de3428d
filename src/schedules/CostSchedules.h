// The two twin schedules of Schedule A line 15 (D23): prescriptions (receipts I18, cost J19 in
// dollars or L19 in percent, switch P395) and servicepersons (receipts I13, cost J14 or L14, switches
// Q381 and R381). Each keeps its method and percentage in the client's or site's record.
#pragma once

#include <QString>

namespace vesk {
class OpenReturns;
}

namespace vesk::schedules {

// How the cost is known. Prescriptions offer Percent and Dollar; servicepersons also Standard (no
// cost: the template takes the standard materials cost).
enum class CostMethod { Standard, Percent, Dollar };

struct CostLoad {
    CostMethod method = CostMethod::Percent;
    bool filled = false;   // false: the boxes keep their starting 0 (the schedule was never chosen)
    QString receiptsText;  // the receipts cell's text
    QString dollarText;    // the dollar cost cell's text (dollar method only)
    double percent = 0;    // the record's percentage (percent method only)
};

struct CostEntry {
    bool cancel = false;
    CostMethod method = CostMethod::Percent;
    double receipts = 0, dollar = 0, percent = 0;
};

// Load of the prescriptions window, by gblPrescriptDefault: 0 percent method, nothing filled;
// 1 percent method with PrescriptPercentCost and I18; any other dollar method with I18 and J19.
// Enters "1" into P395 whatever the flag: opening the window switches the deduction on.
CostLoad loadPrescripts(OpenReturns& returns);
// OK of the prescriptions window. Cancelled: "0" into L19, J19, I18 and P395, PrescriptPercentCost and
// PrescriptDefault 0. Otherwise the boxes into L19, J19 and I18, "1" into P395, the percentage kept,
// PrescriptDefault 1 (percent) or 2 (dollar), and in single-site mode "Prescriptions" named in B23.
// gblPrescriptDefault follows the stored value. False when nothing could be stored (the user was told).
bool okPrescripts(OpenReturns& returns, const CostEntry& entry);

// Load of the servicepersons window, by gblServicePersonDefault: 0 standard, nothing filled; 1 or 11
// standard with I13; 2 or 12 percent with ServicePersonPercent and I13; any other dollar with I13 and
// J14. Enters "0" into Q381 and "1" into R381 whatever the flag.
CostLoad loadServicePerson(OpenReturns& returns);
// OK of the servicepersons window. Cancelled: "0" into L14, J14, I13, Q381 and R381, both fields 0.
// Otherwise the boxes into L14, J14 and I13, the percentage kept, "ServicePerson" named in B23 (both
// modes), ServicePersonDefault 11 (standard), 12 (percent) or 13 (dollar).
bool okServicePerson(OpenReturns& returns, const CostEntry& entry);

}  // namespace vesk::schedules
