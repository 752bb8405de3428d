// General number texts against the exact decimal conversion, and rounding at the 15th digit.
#include "book/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace vesk::book;

namespace {

// Checks number formatting, rounding and parsing. The random test compares formatGeneral with
// std::to_chars at 15 significant digits; both texts are read back as doubles, so plain or
// exponent layout does not matter. readBack also fails a text that from_chars does not consume to
// its end. Fixed cases pin the rounding and which texts count as numbers.
double readBack(const QString& text) {
    std::string s = text.toStdString();
    double v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    EXPECT_EQ(res.ptr, s.data() + s.size()) << s;
    return v;
}

// The General text holds the number rounded to 15 significant digits, for every magnitude.
TEST(NumberFormat, GeneralTextIsTheNumberToFifteenDigits) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mant(1.0, 10.0);
    std::uniform_int_distribution<int> exp(-12, 20);
    for (int i = 0; i < 200000; ++i) {
        double x = mant(rng) * std::pow(10.0, exp(rng)) * (i % 2 ? -1 : 1);
        if (i % 3 == 0) x = std::round(x * 100) / 100;  // amounts in cents
        char exact[80];
        auto full = std::to_chars(exact, exact + sizeof exact, x, std::chars_format::scientific, 40);
        std::string digits(exact, full.ptr);
        digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
        // Without the point, digits 1 to 15 sit at index 0 to 14, one later after a minus sign.
        // The tail is digits 16 to 40 of the 41 written, so it stops short of the exponent.
        std::string tail = digits.substr(digits[0] == '-' ? 16 : 15, 25);
        if (tail.rfind("5000000000000000000000000", 0) == 0) continue;  // an exact tie: either neighbour will do
        char buf[64];
        // Precision 14 counts the digits after the point, so 1 + 14 gives 15 significant digits.
        auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
        double expected = 0;
        std::from_chars(buf, res.ptr, expected);
        QString text = formatGeneral(x);
        ASSERT_EQ(readBack(text), expected) << std::string(buf, res.ptr) << " shown as " << text.toStdString();
    }
}

TEST(NumberFormat, RoundingAndNumericTexts) {
    // The double nearest 1.005 lies just below it, so rounding its exact binary value would give
    // 1.00 instead.
    EXPECT_EQ(roundDecimal(1.005, 2), 1.01);
    EXPECT_EQ(roundDecimal(-0.285, 2), -0.29);
    EXPECT_EQ(roundDecimal(999999999999999.0, -1), 1e15);
    EXPECT_EQ(roundDecimal(0.5, 0), 1);
    EXPECT_EQ(roundDecimal(0.4999999, 0), 0);
    EXPECT_EQ(roundUpDecimal(0.0001, 2), 0.01);
    EXPECT_EQ(roundDownDecimal(2.675, 2), 2.67);
    EXPECT_EQ(formatGeneral(1e15), "1E+15");
    EXPECT_EQ(formatGeneral(-0.000123), "-0.000123");
    EXPECT_EQ(parseNumberText(u" $1,234.50 "), 1234.5);
    EXPECT_EQ(parseNumberText(u"12%"), 0.12);
    EXPECT_EQ(parseNumberText(u"abc"), std::nullopt);
    EXPECT_EQ(parseNumberText(u""), std::nullopt);
    // The same text is a date's day number to parseNumberText but no number to parseEntryNumber.
    EXPECT_EQ(parseEntryNumber(u"3/31/2014"), std::nullopt);
    EXPECT_EQ(parseNumberText(u"3/31/2014"), 41729);
}

}  // namespace
