// AckStatusBlock: the acknowledgement status page as the confirmation reprint fills it.
#pragma once

#include "book/CellRef.h"
#include <array>

namespace vesk {

namespace AckStatusBlock {
inline constexpr Cell kTitle = a1("B180");
// The confirmation's lines 1 to 13, in order; line 9 is not shown and line 11 is the amount.
inline constexpr std::array<Cell, 13> kLines{a1("F182"), a1("F184"), a1("F185"), a1("F186"), a1("F188"),
                                             a1("F190"), a1("F192"), a1("F193"), a1("F195"), a1("F196"),
                                             a1("F197"), a1("F198"), a1("F200")};
inline constexpr char kPrintArea[] = "$B$180:$H$200";
}  // namespace AckStatusBlock

}  // namespace vesk
