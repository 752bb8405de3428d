// Lines of the worksheet that the procedures select or lock beside TotReceipts.
#pragma once

#include "book/CellRef.h"

namespace vesk {

namespace WorksheetLines {
inline constexpr Cell a4 = a1("D10");  // locked for the tax-collected method
inline constexpr Cell kTotalGenMerchRate = a1("E8");  // the total general merchandise rate the template computes
}  // namespace WorksheetLines

}  // namespace vesk
