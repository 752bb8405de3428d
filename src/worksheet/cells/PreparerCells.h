// PreparerCells: the preparer's lines of the forms and of the transmittal letter, and the choice made.
#pragma once

#include "book/CellRef.h"

namespace vesk {

namespace PreparerCells {
inline constexpr Cell Prep1 = a1("D58");
inline constexpr Cell Prep2 = a1("D59");
inline constexpr Cell PrepTrans1 = a1("A74");
inline constexpr Cell PrepTrans2 = a1("A75");
inline constexpr Cell PrepTrans3 = a1("A76");
inline constexpr Cell kChoice = a1("R337");  // 1 name and date, 2 name only, 3 nothing
}  // namespace PreparerCells

}  // namespace vesk
