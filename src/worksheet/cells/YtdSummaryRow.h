// YtdSummaryRow: the figures of the return that the year-to-date summary keeps.
#pragma once

#include "book/CellRef.h"

namespace vesk {

namespace YtdSummaryRow {
inline constexpr Cell kPeriod = a1("A125");
inline constexpr Cell kTotReceipts = a1("B125");
inline constexpr Cell kUseTax = a1("C125");
inline constexpr Cell kCompanionTax = a1("D125");  // ST-4, ST-14 and ST-8 tax
inline constexpr Cell kST1Tax = a1("E125");
}  // namespace YtdSummaryRow

}  // namespace vesk
