// ScheduleFlagCells: the client's schedule choices that the template's formulas read.
#pragma once

#include "book/CellRef.h"

namespace vesk {

namespace ScheduleFlagCells {
inline constexpr Cell ST14Default = a1("I55");
inline constexpr Cell ST4Flag = a1("I59");
inline constexpr Cell StClairMEDFlag = a1("I61");
inline constexpr Cell ST8Default = a1("I64");
}  // namespace ScheduleFlagCells

}  // namespace vesk
