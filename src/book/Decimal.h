// Decimal digits of a double taken to 15 significant digits, as the spreadsheet programs see a number.
#pragma once

#include <cstdint>

namespace vesk::book {

struct Digits15 {
    bool zero = true;
    bool negative = false;
    std::int64_t mantissa = 0;  // 15 digits: 10^14 <= mantissa < 10^15 (0 for zero)
    int exponent = 0;           // the value is mantissa * 10^(exponent - 14)
    // The 15 digits as characters.
    void digits(char out[15]) const;
};

Digits15 digits15(double x);
// The double nearest to (negative ? -1 : 1) * value * 10^exp10.
double decimalToDouble(bool negative, std::int64_t value, int exp10);

}  // namespace vesk::book
