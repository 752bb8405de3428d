// The ST-14 (Chicago soft drink tax) window's procedures: the amount and its kind shown when it
// loads, and what its OK writes into the return workbook, ST14Default and gblST14Default.
#pragma once

#include "core/Globals.h"
#include "worksheet/ReturnCells.h"

namespace vesk {

namespace dao {
class Recordset;
}

namespace schedules {

namespace st14cells {
inline constexpr Cell N31{31, 14};  // ST-14 marker ("<-POP MARKER")
inline constexpr Cell U83{83, 21};  // the marker's twin of the macro texts
inline constexpr Cell N32{32, 14};  // base without any tax ("NO TAX INCL")
inline constexpr Cell O32{32, 15};  // base with all taxes ("ALL TAX INCL")
inline constexpr Cell P32{32, 16};  // base with the soft drink tax only ("ONLY CSD INCL")
}  // namespace st14cells

// The kind of the amount: the option chosen, with the ST14Default each one stores.
enum class ST14Kind { Cancel = 0, TaxIncl = 1, SalesOnly = 2, TaxOnly = 3 };

struct ST14Entry {
    double ctlST14Amt = 0;
    ST14Kind kind = ST14Kind::SalesOnly;
};

// Load: `flag` (gblST14Default) 3 opens on "Sales + ST14 Tax only" with P32, 1 on "All Taxes
// Included" with O32, any other value on "Sales Only (no tax incl.)" with N32.
ST14Entry LoadST14(const book::Workbook& book, int flag);

// OK: cancelled, 0 into N31, U83 and N32:P32 of `book` (the home workbook's marker is left as the
// consolidation of the sites set it); otherwise 1 into N31 and U83 (and N31 of `home`, the ST-2
// home workbook, when given), "ST-14" added to the attached-schedules text, the amount into the base
// cell of its kind and 0 into the other two. ST14Default of `rs` (between its Edit and Update) and
// then gblST14Default take the kind. False when the record could not be written.
bool OkST14(book::Workbook& book, book::Workbook* home, dao::Recordset* rs, const ST14Entry& entry);

}  // namespace schedules
}  // namespace vesk
