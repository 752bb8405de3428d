// Texts of numbers and dates as the common spreadsheet programs show them, independent of the machine's locale:
// the General format, format codes ("#,##0.00", "m/d/yy"), and reading numeric texts back.
#pragma once

#include "book/Value.h"

#include <QDate>
#include <QString>
#include <optional>

namespace vesk::book {

// The General format: up to 15 significant digits, no trailing zeros, exponent only below 1E-9 or from 1E15.
QString formatGeneral(double number);
// `value` shown with the format code `code` ("General" or "" for General); a text goes through the text section.
// Used by the cells' display and by TEXT. Error when the code cannot be used (TEXT gives #VALUE!).
std::optional<QString> formatValue(const Value& value, const QString& code);

// The number a text stands for, as the spreadsheet programs read it in arithmetic and VALUE: blanks around,
// sign, "$", thousands commas, decimals, exponent, "%", "(12)" for -12, US dates "3/31/2014" and times "10:30".
std::optional<double> parseNumberText(QStringView text);
// A number as typed into a cell ("12", "-1,234.50", "12%", "1E3"); dates are not taken (they stay texts).
std::optional<double> parseEntryNumber(QStringView text);

// Date serial numbers: 1 = 1900-01-01, with the 1900 leap day (serial 60) of the spreadsheet programs.
double dateSerial(const QDate& date);
// The date of a serial's whole part as the spreadsheet programs give it: serial 0 is "January 0, 1900",
// serial 60 is "February 29, 1900". Empty for negative or too large serials.
struct SerialDate {
    int year = 1900;
    int month = 1;
    int day = 0;
};
std::optional<SerialDate> dateFromSerial(double serial);
// A US date text, month/day/year ("3/31/2014", "03-31-14") or year-month-day; its serial.
std::optional<double> parseDateText(QStringView text);

// Round half away from zero to `digits` decimals after taking `x` to 15 significant digits (ROUND).
double roundDecimal(double x, int digits);
// Toward zero (ROUNDDOWN) and away from zero (ROUNDUP), after the same 15-digit correction.
double roundDownDecimal(double x, int digits);
double roundUpDecimal(double x, int digits);

}  // namespace vesk::book
