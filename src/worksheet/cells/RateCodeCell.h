// RateCodeCell: the client's rate code, and the method flag the template works out from it.
#pragma once

#include "book/CellRef.h"

namespace vesk {

inline constexpr Cell RateCodeCell = a1("I62");
inline constexpr Cell MethodFlagCell = a1("N63");  // "D" or "T" (the tax-collected method)

}  // namespace vesk
