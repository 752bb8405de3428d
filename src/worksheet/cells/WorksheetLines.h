// Lines of the worksheet that the procedures select, lock or check beside TotReceipts.
#pragma once

#include "book/CellRef.h"

namespace vesk {

namespace WorksheetLines {
inline constexpr Cell a4 = a1("D10");  // locked for the tax-collected method
inline constexpr Cell kTotalGenMerchRate = a1("E8");  // the total general merchandise rate the template computes
inline constexpr Cell kGeneralRate = a1("N180");     // the general merchandise rate of ST-1 line 4
inline constexpr Cell kFoodRatePlusOne = a1("N284");  // 1 + the food, drug and medical appliance rate of line 5
inline constexpr Cell kLine4a = a1("F18");
inline constexpr Cell kLine17PrepaidTax = a1("H39");
inline constexpr Cell kLine20 = a1("H42");           // carries a sign
inline constexpr Cell kLine23TotalTaxDue = a1("H45");
inline constexpr Cell kLine24CreditMemo = a1("H46");
inline constexpr Cell kLine25PaymentDue = a1("H47");
inline constexpr Cell kSalesOfService = a1("D23");   // Schedule A line 15, described in DeductionTextCells
inline constexpr Cell kOtherDeductions = a1("D24");  // Schedule A line 16, described in DeductionTextCells
}  // namespace WorksheetLines

}  // namespace vesk
