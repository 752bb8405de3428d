// E911Block: the E911 surcharge cells of the return that its window fills.
#pragma once

#include "book/CellRef.h"

namespace vesk {

namespace E911Block {
inline constexpr Cell kChicagoRate = a1("BP114");     // "Chicago Rate->"
inline constexpr Cell kNonChicagoRate = a1("BP115");  // "NonChicago Rate->"
inline constexpr Cell kRateMarker = a1("BP116");      // "Rate Marker->": 0 Chicago, 1 elsewhere
inline constexpr Cell kReceipts = a1("BR118");        // "Line 1->"
}  // namespace E911Block

}  // namespace vesk
