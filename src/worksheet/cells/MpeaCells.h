// MpeaCells: the MPEA calculation area's marker and the starter of its circular figures.
#pragma once

#include "book/CellRef.h"

namespace vesk {

namespace MpeaCells {
inline constexpr Cell Marker = a1("N15");   // 1: the return carries the ST-4 (repeats I59 until the ST-4 window puts it)
inline constexpr Cell Starter = a1("Q15");  // the template's 1,000 that cuts the loop of the MPEA figures
}  // namespace MpeaCells

}  // namespace vesk
