// What the amount cells of the return take when the user types into them, and the largest amount the
// printed forms can carry.
#pragma once

#include <QString>

namespace vesk {
namespace book {
class Workbook;
}

// The widest amount field of the printed forms holds "99,999,999.00": a larger amount, rounded to whole
// dollars, cannot be printed (nor, a fortiori, e-filed).
inline constexpr double kLargestFormAmount = 99999999;

// True when `amount` rounded to whole dollars fits the forms' amount fields.
bool fitsTheForms(double amount);

// Puts what the user typed into an amount cell of `book`. Taken: a number the forms can carry (a formula
// whose result is one included) or nothing (the cell empties to 0). Refused, with a message saying why,
// the cell left as it was: a text that is not a number, an error value, an amount too large for the
// forms. A negative amount is taken with a word that such a return is filed on paper and takes no
// discount. Returns whether the entry was taken.
bool takeAmountEntry(book::Workbook& book, int row, int col, const QString& entry, bool allowFormulas);

}  // namespace vesk
