// MultiLocFlagCell: the cell of the return that tells the template whether it is a multi-site return.
#pragma once

#include "book/CellRef.h"

namespace vesk {

inline constexpr Cell MultiLocFlagCell = a1("BC4");

}  // namespace vesk
