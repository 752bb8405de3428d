// DeductionTextCells: the names of the sales-of-service deductions and of the schedules attached.
#pragma once

#include "book/CellRef.h"

namespace vesk {

namespace DeductionTextCells {
inline constexpr Cell kServiceNames = a1("B23");
inline constexpr Cell kAttachedSchedules = a1("B24");
}  // namespace DeductionTextCells

}  // namespace vesk
