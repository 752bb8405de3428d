// The ST-4 window's procedures: whether the return carries the MPEA food and beverage return and on
// which base (the state's general merchandise base, or an entered base with or without taxes).
#pragma once

#include <optional>

namespace vesk {

namespace book {
class Workbook;
}
namespace dao {
class Recordset;
}

namespace schedules {

// The window's base choice: the state base, or an entered base of one of the two kinds.
enum class St4Base { State, SalesOnly, TaxIncluded };

struct St4Choice {
    // nullopt: the stored flag is neither 0 nor 1, and Load leaves the options as they stand.
    std::optional<St4Base> base;
    double amount = 0;  // the entered base shown (0 for the state base)
};

// Load: by gblST4Flag and N21, O21 of `book` (N21 wins when both are non-zero).
St4Choice loadSt4Choice(const book::Workbook& book);

// The amount that choosing "Enter Base " shows: N21 of `book`.
double st4EnteredBase(const book::Workbook& book);

// OK. With `cancel` false: ST4Flag 1 in the record, then N15 "1", the iteration (14, 0.001), Q15
// "0", "ST-4" in the attached-schedules list, N21 and O21 set as texts by the base kind, and
// gblST4Flag 1. With `cancel` true: ST4Flag 0, N15 "0", N21 and O21 "0", gblST4Flag 0. The record
// is written first: false after a database error (told to the user), with nothing changed.
bool okSt4Choice(book::Workbook& book, dao::Recordset& record, St4Base base, double amount, bool cancel);

}  // namespace schedules
}  // namespace vesk
