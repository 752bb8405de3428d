// TransmittalBlock: the letter's address lines and its notes on how the return was filed and paid.
#pragma once

#include "book/CellRef.h"

namespace vesk {

namespace TransmittalBlock {
inline constexpr Cell TransAddr1 = a1("C78");
inline constexpr Cell TransAddr2 = a1("C79");
inline constexpr Cell TransAddr3 = a1("C80");
inline constexpr Cell TransAddr4 = a1("C81");
inline constexpr Cell TransAddr5 = a1("C82");
inline constexpr Cell kFiledNote = a1("E90");    // "Return(s) have been eFiled"
inline constexpr Cell kPaymentNote = a1("E92");  // how the tax is paid
}  // namespace TransmittalBlock

}  // namespace vesk
