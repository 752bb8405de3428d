// Decimal digits of a double taken to 15 significant digits, as the spreadsheet programs see a number.
#pragma once

namespace vesk::book {

struct Digits15 {
    bool zero = true;
    bool negative = false;
    char digits[16] = {};  // '0'..'9', digits[0] at 10^exponent
    int exponent = 0;
};

Digits15 digits15(double x);
// The double nearest to the decimal number digits[0..count) with digits[0] at 10^exponent.
double digitsToDouble(bool negative, const char* digits, int count, int exponent);

}  // namespace vesk::book
