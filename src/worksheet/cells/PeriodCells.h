// PeriodCells: the liability period of the return as the period procedures put it.
#pragma once

#include "book/CellRef.h"

namespace vesk {

namespace PeriodCells {
inline constexpr Cell kLabel = a1("C3");     // "MAR 1 - MAR 31, 2021"
inline constexpr Cell kDueDate = a1("C4");   // due date text
inline constexpr Cell kCode = a1("E4");      // period code "0321"
inline constexpr Cell kStart = a1("BM200");  // period start yyyymmdd
inline constexpr Cell kEnd = a1("BI205");    // period end yyyymmdd
inline constexpr Cell kPrintedLabel = a1("BI6");  // the ST-1 print image's copy of the label
}  // namespace PeriodCells

}  // namespace vesk
