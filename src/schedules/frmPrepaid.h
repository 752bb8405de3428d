// The prepaid tax window's procedures: the accelerated payments (line 18, H40) and the prior
// overpayment and credit memo (line 24, H46) of the open return, and the client's AccelFlag.
#pragma once

namespace vesk {

namespace book {
class Workbook;
}
namespace dao {
class Recordset;
}

namespace schedules {

struct PrepaidFigures {
    double accel = 0;  // H40
    double prior = 0;  // H46
    bool cancel = false;  // "Cancel Prepaid Sales Tax"
};

// Load: H40 and H46 of `book` read through their texts; the cancel box unchecked.
PrepaidFigures loadPrepaidFigures(const book::Workbook& book);

// OK: the client's row (rsClient in both modes) first: AccelFlag 0 on cancel; 1 for a single-site
// client, 0 in multi-site mode, when the accelerated amount is above 0; untouched otherwise. Then,
// when that succeeded, H40 and H46 are entered ("0" on cancel). gblAccelFlag is left alone. False
// after a database error (told to the user), with nothing changed.
bool okPrepaidFigures(book::Workbook& book, dao::Recordset& client, const PrepaidFigures& figures);

}  // namespace schedules
}  // namespace vesk
