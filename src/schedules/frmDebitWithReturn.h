// The debit-with-return window's procedures: the settlement date and the amount due of each form
// shown before a debit-paid return is e-filed, and what its OK leaves for the e-file writers (the
// gblDebit... values and the debit cells of the return workbook).
#pragma once

#include <QString>
#include <cstdint>

#include "worksheet/ReturnCells.h"

namespace vesk::schedules {

namespace debitcells {
inline constexpr Cell H47{47, 8};     // ST-1 "Payment due->>"
inline constexpr Cell D53{53, 4};     // ST-4 "Payment due"
inline constexpr Cell E166{166, 5};   // ST-8 amount due
inline constexpr Cell S40{40, 19};    // ST-14 net tax
inline constexpr Cell BM242{242, 65};  // ST-1 debit amount (DebitAmountCells)
inline constexpr Cell BX224{224, 76};  // ST-4
inline constexpr Cell CG220{220, 85};  // ST-8
inline constexpr Cell BM167{167, 65};  // ST-14
}  // namespace debitcells

// The window's fields. A row of a form that is not filed stays hidden and holds 0.
struct DebitEntry {
    QString ctlSettlementDate;
    double st1 = 0, st4 = 0, st8 = 0, st14 = 0;
    bool showST4 = false, showST8 = false, showST14 = false;
};

// The amount due of a cell as the window takes it: the cell's text in the Currency format
// ("$1,234.00", "($12.00)"), read back as a number; a text that is no amount gives 0.
double currencyAmount(const book::Workbook& book, Cell cell);

// Load: the due date as the settlement date; the ST-1 amount due H47 always; ST-4 (D53) when
// gblST4Flag is not 0, ST-8 (E166) when gblST8Default is above 0 and the return's own
// period (its E4) is a quarter's last month, ST-14 (S40)
// when gblST14Default is not 0.
DebitEntry LoadDebitWithReturn(const book::Workbook& book);

// The message shown, titled "Invalid Date", when the settlement date is not a date.
QString invalidSettlementDateMessage();

// An amount as a whole number, a half going to the even one.
std::int32_t wholeDollars(double amount);

// OK: gblDebitAmtST1/4/14/8 from the shown fields (hidden ones 0), gblDebitDate the date text, the
// four amounts as plain digit texts into BM242, BX224, BM167 and CG220, and gblEFileNow true. The
// caller has refused an invalid date before.
void OkDebitWithReturn(book::Workbook& book, const DebitEntry& entry);

// Cancel: gblEFileNow false; nothing else changes.
void CancelDebitWithReturn();

}  // namespace vesk::schedules
