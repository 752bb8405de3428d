// PST2Block: the PST-2 lines of the return. Line k (1 to 4) has its inputs on row kInputRow + k and its
// e-file texts on row kFormattedRow + k, in the columns below; the rates and the total stand under them.
#pragma once

#include "book/CellRef.h"

namespace vesk {

namespace PST2Block {
inline constexpr int kLines = 4;
inline constexpr int kInputRow = 349;
inline constexpr int kFormattedRow = 355;
inline constexpr int kResellerName = a1("BA1").col;
inline constexpr int kResellerIBT = a1("BB1").col;
inline constexpr int kGasoholGallons = a1("BC1").col;
inline constexpr int kOtherGallons = a1("BD1").col;
inline constexpr int kPrepaidTotal = a1("BF1").col;
inline constexpr int kGasoholTax = a1("BI1").col;
inline constexpr int kOtherTax = a1("BK1").col;
inline constexpr Cell kGasoholRate = a1("BA347");
inline constexpr Cell kOtherRate = a1("BA348");
inline constexpr Cell kTotal = a1("BF354");  // total prepaid tax of the four lines

// Line k's input (row kInputRow + k) or e-file text (row kFormattedRow + k) in `column`.
constexpr Cell inputCell(int k, int column) { return Cell{kInputRow + k, column}; }
constexpr Cell formattedCell(int k, int column) { return Cell{kFormattedRow + k, column}; }
}  // namespace PST2Block

}  // namespace vesk
