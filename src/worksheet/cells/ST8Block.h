// ST8Block: the ST-8 tire user fee cells of the return that its window and the return print use.
#pragma once

#include "book/CellRef.h"

namespace vesk {

namespace ST8Block {
inline constexpr Cell kMarker = a1("B152");          // "<-TIRE TAX MARKER": 1 when the ST-8 goes with this return
inline constexpr Cell kMarkerTwin = a1("U84");       // the marker's twin of the macro texts
inline constexpr Cell kTiresSold = a1("B153");
inline constexpr Cell kDeductibleTires = a1("C153");
inline constexpr Cell kPriorOverpayment = a1("D153");  // no box of its own
inline constexpr Cell kCredit = a1("E153");
inline constexpr Cell kST1Deduction = a1("D148");    // "user entered ST-1 deduct->"
}  // namespace ST8Block

}  // namespace vesk
