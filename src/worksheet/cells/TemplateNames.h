// Cells the return template names itself (its defined names), and the town flag of the home-rule
// table.
#pragma once

#include "book/CellRef.h"

namespace vesk {

inline constexpr Cell TotReceipts = a1("D9");
inline constexpr Cell HR_FLAG = a1("X930");
inline constexpr Cell TownFlagCell = a1("X433");

}  // namespace vesk
