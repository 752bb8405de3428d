// The motor fuel window's procedures: what it reads from the gas station table of the return and
// from the client's or site's record, and what its OK writes back (gallons, receipts, local
// per-gallon deductions, line 17 and the "HR MFT" attachment).
#pragma once

#include <QString>
#include <optional>

namespace vesk {

namespace book {
class Workbook;
}
namespace dao {
class Recordset;
}

namespace schedules {

// The boxes of the motor fuel window: amounts are whole gallons or dollars, rates dollars per gallon.
struct GasFigures {
    double GHolGal = 0, GHolRec = 0, GasGal = 0, DieGal = 0;
    double BioDGal90_99 = 0, BioDRec90_99 = 0, BioDRec1_89 = 0, BioDRec100 = 0, MajEthRec = 0;
    double GHolHR = 0, GasHR = 0, DieHR = 0, DieHR90_99 = 0;
    double Prepaid = 0;
    bool cancel = false;  // "Cancel Gas Station"
};

// Load: the three visible rates from the record (GHolHR, GasHR, DieHR, Null as 0), every other box
// from its cell of `book` (an empty cell gives 0); the cancel box unchecked.
GasFigures loadGasFigures(const book::Workbook& book, const dao::Recordset& record);

// OK: writes the record (CancelGas and the four rates; on cancel 1 and zeros) and then, only when that
// succeeded, the cells of `book`, gblCancelGas and, when the local motor fuel deduction is above 0,
// "HR MFT" in the attached-schedules list. False after a database error (told to the user), with
// nothing changed.
bool okGasFigures(book::Workbook& book, dao::Recordset& record, const GasFigures& figures);

// The local motor fuel deduction that decides "HR MFT": Q319 + N311 x L313 + P312 x L313, each read
// from its cell text (empty as 0).
double localMotorFuelDeduction(const book::Workbook& book);

// What the PST-2 button's focus puts into the prepaid box: the text of BF354 of the main window's
// workbook when the return is single-site and that total is not 0; nothing otherwise.
std::optional<QString> pst2TotalForPrepaid(const book::Workbook& mainBook);

}  // namespace schedules
}  // namespace vesk
