// Number and date texts of the spreadsheet programs: the General format, 15-digit decimal rounding and reading
// numeric texts. Format codes are in FormatCode.cpp.
#include "book/NumberFormat.h"
#include "book/Decimal.h"

#include <charconv>
#include <cmath>

namespace vesk::book {

// Converts between doubles and texts, with 15 significant decimal digits as the common ground.
// Formatting and rounding both start at digits15(), which splits a double into sign, 15-digit
// integer mantissa and the exponent of its first digit; rounding returns through
// decimalToDouble(). Reading goes another way: the number reader strips signs, commas and percent
// marks and hands a bare buffer to from_chars, while the date and time readers give a day serial
// and a fraction of a day that are added. Nothing is kept between calls but two tables of powers
// of ten, built at first use.
QString errorName(ErrorCode code) {
    switch (code) {
    case ErrorCode::Null: return QStringLiteral("#NULL!");
    case ErrorCode::Div0: return QStringLiteral("#DIV/0!");
    case ErrorCode::Value: return QStringLiteral("#VALUE!");
    case ErrorCode::Ref: return QStringLiteral("#REF!");
    case ErrorCode::Name: return QStringLiteral("#NAME?");
    case ErrorCode::Num: return QStringLiteral("#NUM!");
    case ErrorCode::NA: return QStringLiteral("#N/A");
    }
    return QStringLiteral("#VALUE!");
}

// Walks the codes by their numeric value, so the enum must stay contiguous from Null to NA. The
// whole text has to match: blanks around a name make it fail, and callers trim first.
std::optional<ErrorCode> parseErrorName(QStringView text) {
    for (int c = int(ErrorCode::Null); c <= int(ErrorCode::NA); ++c) {
        if (text.compare(errorName(ErrorCode(c)), Qt::CaseInsensitive) == 0) return ErrorCode(c);
    }
    return std::nullopt;
}

namespace {

// A mantissa of 15 digits lies in [kE14, kE15); digits15() scales its argument into that range.
constexpr std::int64_t kE14 = 100000000000000LL;
constexpr std::int64_t kE15 = 1000000000000000LL;

// Powers up to 10^22 are exact in a double, so the repeated multiplication adds no error. A larger
// table would hold rounded entries and spoil the single rounding decimalToDouble() counts on.
const double* pow10Table() {
    static const auto table = [] {
        static double t[23];
        double p = 1;
        for (int i = 0; i <= 22; ++i) { t[i] = p; p *= 10; }
        return t;
    }();
    return table;
}

// 10^27 is the last power of ten that fits a 64-bit mantissa exactly, hence the limit of 27 on the
// shift in digits15().
const long double* pow10LongTable() {
    static const auto table = [] {
        static long double t[28];
        long double p = 1;
        for (int i = 0; i <= 27; ++i) { t[i] = p; p *= 10; }
        return t;
    }();
    return table;
}

// The slow and always exact way: the shortest decimal text of the double rounded to 15 digits.
Digits15 digits15Exact(double ax, bool negative) {
    Digits15 d;
    d.negative = negative;
    d.zero = false;
    char buf[64];
    // Precision 14 means one digit before the point and 14 after it: 1234.5 gives
    // "1.23450000000000e+03", read below as mantissa 123450000000000 and exponent 3.
    auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, 14);
    // to_chars writes no terminating zero: everything is read within [buf, res.ptr).
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') d.mantissa = d.mantissa * 10 + (*p - '0');
    }
    if (p < res.ptr) ++p;  // the 'e'
    bool negativeExponent = p < res.ptr && *p == '-';
    // from_chars takes no leading '+', so the sign is stepped over by hand and applied afterwards.
    if (p < res.ptr && (*p == '+' || *p == '-')) ++p;
    int exponent = 0;
    std::from_chars(p, res.ptr, exponent);
    d.exponent = negativeExponent ? -exponent : exponent;
    return d;
}

}  // namespace

// Fills from the last digit backwards and writes exactly 15 characters, without a terminating
// zero.
void Digits15::digits(char out[15]) const {
    std::int64_t m = mantissa;
    for (int i = 14; i >= 0; --i) {
        out[i] = char('0' + m % 10);
        m /= 10;
    }
}

Digits15 digits15(double x) {
    Digits15 d;
    // Infinities and NaN come back just like zero, so callers that must tell them apart test
    // isfinite() first.
    if (x == 0 || !std::isfinite(x)) return d;
    bool negative = x < 0;
    double ax = std::fabs(x);
    // log10 may round across a power of ten, so this exponent is an estimate that the loop below
    // can move by one.
    int e = int(std::floor(std::log10(ax)));
    // The power of ten that leaves 15 digits before the point: for 1234.5, e is 3 and shift 11,
    // and the scaled value is 123450000000000.
    int shift = 14 - e;
    if (shift < -27 || shift > 27) return digits15Exact(ax, negative);
    // One rounding in 64-bit precision: exact to 15 digits but for halves far beyond the 17th digit.
    for (int attempt = 0; attempt < 2; ++attempt) {
        long double scaled = shift >= 0 ? (long double)ax * pow10LongTable()[shift] : (long double)ax / pow10LongTable()[-shift];
        if (scaled >= (long double)kE15) { --shift; ++e; if (shift < -27) break; continue; }
        if (scaled < (long double)kE14) { ++shift; --e; if (shift > 27) break; continue; }
        long double frac = scaled - floorl(scaled);
        if (frac > 0.499L && frac < 0.501L) break;  // too near a half for this precision: the exact way
        auto m = std::int64_t(std::llroundl(scaled));
        // Rounding can carry into a 16th digit: 999999999999999.625 becomes 10^15, which is stored
        // as 10^14 with the exponent one higher.
        if (m == kE15) { m = kE14; ++e; }
        d.zero = false;
        d.negative = negative;
        d.mantissa = m;
        d.exponent = e;
        return d;
    }
    return digits15Exact(ax, negative);
}

// Gives value * 10^exp10. The value is not negative; the sign travels apart and is applied last.
double decimalToDouble(bool negative, std::int64_t value, int exp10) {
    double v;
    if (value == 0) return 0;
    // Below 2^53 the value is exact in a double and so is the table's power, so the one operation
    // rounds correctly. Negative exponents divide for the same reason: 12345 / 100 gives the
    // nearest double to 123.45, while 0.01 is itself inexact.
    if (exp10 >= 0 && exp10 <= 22 && value < (std::int64_t(1) << 53)) {
        v = double(value) * pow10Table()[exp10];
    } else if (exp10 < 0 && exp10 >= -22 && value < (std::int64_t(1) << 53)) {
        v = double(value) / pow10Table()[-exp10];
    } else {
        // Outside the exact range the number is written as text such as "123e-30", and from_chars
        // does the rounding.
        char buf[64];
        int n = std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
        n += std::snprintf(buf + n, sizeof buf - size_t(n), "e%d", exp10);
        std::from_chars(buf, buf + n, v);
    }
    return negative ? -v : v;
}

namespace {

enum class RoundMode { HalfUp, Down, Up };

std::int64_t pow10Int(int n) {
    std::int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// Works on the decimal digits, not on the binary value. 1.005 to 2 places has mantissa
// 100500000000000, a true half, and gives 1.01 although the double lies slightly below 1.005.
double roundWith(double x, int places, RoundMode mode) {
    if (!std::isfinite(x)) return x;
    Digits15 d = digits15(x);
    if (d.zero) return 0;
    // For 1234.567 and 2 places the exponent is 3 and keep is 6. Negative places count left of the
    // point.
    int keep = d.exponent + places + 1;  // digits kept counted from the first
    if (keep >= 15) return decimalToDouble(d.negative, d.mantissa, d.exponent - 14);
    if (keep <= 0) {
        // With keep at 0 the cut falls just before the first digit, so a first digit of 5 or more
        // rounds up: 0.5 to 0 places gives 1. Below 0 the number is under a tenth of the unit and
        // only Up leaves zero.
        bool up = mode == RoundMode::Up || (mode == RoundMode::HalfUp && keep == 0 && d.mantissa >= 5 * kE14);
        return up ? decimalToDouble(d.negative, 1, -places) : 0;
    }
    // For 1234.567 to 2 places p is 10^9, q 123456 and rem 700000000; twice rem reaches p, q
    // becomes 123457 and the exponent -2. A carry such as 99 to 100 needs no special care, as q is
    // a plain integer.
    std::int64_t p = pow10Int(15 - keep);
    std::int64_t q = d.mantissa / p, rem = d.mantissa % p;
    if ((mode == RoundMode::HalfUp && rem * 2 >= p) || (mode == RoundMode::Up && rem > 0)) ++q;
    return decimalToDouble(d.negative, q, d.exponent - 14 + (15 - keep));
}

}  // namespace

double roundDecimal(double x, int digits) { return roundWith(x, digits, RoundMode::HalfUp); }
double roundDownDecimal(double x, int digits) { return roundWith(x, digits, RoundMode::Down); }
double roundUpDecimal(double x, int digits) { return roundWith(x, digits, RoundMode::Up); }

QString formatGeneral(double x) {
    if (!std::isfinite(x)) return errorName(ErrorCode::Num);
    Digits15 d = digits15(x);
    if (d.zero) return QStringLiteral("0");
    char digits[15];
    d.digits(digits);
    // Trailing zeros are cut, but one digit stays.
    int count = 15;
    while (count > 1 && digits[count - 1] == '0') --count;
    QString out;
    if (d.negative) out += u'-';
    if (d.exponent >= 15 || d.exponent < -9) {
        out += QChar(digits[0]);
        if (count > 1) {
            out += u'.';
            for (int i = 1; i < count; ++i) out += QChar(digits[i]);
        }
        int e = d.exponent;
        out += e < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        e = std::abs(e);
        if (e < 10) out += u'0';
        out += QString::number(e);
        return out;
    }
    if (d.exponent < 0) {
        out += QStringLiteral("0.");
        // For 0.0025 the exponent is -3: two zeros follow the point, then "25".
        for (int i = -1; i > d.exponent; --i) out += u'0';
        for (int i = 0; i < count; ++i) out += QChar(digits[i]);
        return out;
    }
    // Zeros cut above are put back before the point: 1200 has count 2 and exponent 3, so "12" is
    // followed by "00".
    for (int i = 0; i <= d.exponent; ++i) out += QChar(i < count ? digits[i] : '0');
    if (count > d.exponent + 1) {
        out += u'.';
        for (int i = d.exponent + 1; i < count; ++i) out += QChar(digits[i]);
    }
    return out;
}

// --- Dates

double dateSerial(const QDate& date) {
    // Two bases make room for the leap day that the real calendar lacks: 1900-02-28 is 59 counted
    // from December 31, and 1900-03-01 is 61 counted from December 30.
    static const QDate base(1899, 12, 30);
    static const QDate leapFix(1900, 3, 1);
    if (date < leapFix) return double(QDate(1899, 12, 31).daysTo(date));
    return double(base.daysTo(date));
}

std::optional<SerialDate> dateFromSerial(double serial) {
    // The limit is one past the serial of 9999-12-31, the last date serialOf() accepts.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466) return std::nullopt;
    auto n = qint64(std::floor(serial));
    if (n == 0) return SerialDate{1900, 1, 0};
    if (n == 60) return SerialDate{1900, 2, 29};
    // Mirrors the two bases of dateSerial(); serials 0 and 60 are answered before, as QDate has no
    // such days.
    QDate date = n < 60 ? QDate(1899, 12, 31).addDays(n) : QDate(1899, 12, 30).addDays(n);
    return SerialDate{date.year(), date.month(), date.day()};
}

namespace {

// Reads an unsigned decimal integer at `i`; advances `i`. -1 when none.
qint64 readInt(QStringView t, qsizetype& i, int* length = nullptr) {
    qint64 v = 0;
    qsizetype start = i;
    // At most nine digits are taken, so the value fits an int; a tenth stays at `i` for the
    // caller.
    while (i < t.size() && t[i].unicode() >= '0' && t[i].unicode() <= '9' && i - start < 9) {
        v = v * 10 + (t[i].unicode() - '0');
        ++i;
    }
    if (length) *length = int(i - start);
    return i == start ? -1 : v;
}

std::optional<double> serialOf(qint64 y, qint64 m, qint64 dd) {
    // QDate refuses this day, so it is answered before the validity test.
    if (y == 1900 && m == 2 && dd == 29) return 60.0;
    QDate date{int(y), int(m), int(dd)};
    if (!date.isValid() || y < 1900 || y > 9999) return std::nullopt;
    return dateSerial(date);
}

std::optional<double> parseTimeText(QStringView t) {
    qsizetype i = 0;
    qint64 h = readInt(t, i);
    if (h < 0 || i >= t.size() || t[i] != u':') return std::nullopt;
    ++i;
    qint64 m = readInt(t, i);
    if (m < 0 || m > 59) return std::nullopt;
    qint64 s = 0;
    if (i < t.size() && t[i] == u':') {
        ++i;
        s = readInt(t, i);
        if (s < 0 || s > 59) return std::nullopt;
    }
    QStringView rest = t.mid(i).trimmed();
    if (!rest.isEmpty()) {
        bool pm = rest.compare(u"PM", Qt::CaseInsensitive) == 0;
        bool am = rest.compare(u"AM", Qt::CaseInsensitive) == 0;
        if ((!pm && !am) || h < 1 || h > 12) return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
        h = h % 12 + (pm ? 12 : 0);
    }
    if (h > 23) return std::nullopt;
    // The result is a fraction of a day: 10:30 is 37800 / 86400 = 0.4375.
    return (double(h) * 3600 + double(m) * 60 + double(s)) / 86400.0;
}

}  // namespace

std::optional<double> parseDateText(QStringView text) {
    QStringView t = text.trimmed();
    qsizetype i = 0;
    int len1 = 0, len2 = 0, len3 = 0;
    qint64 a = readInt(t, i, &len1);
    if (a < 0 || i >= t.size() || (t[i] != u'/' && t[i] != u'-')) return std::nullopt;
    // The second separator must equal the first, so "3/31-14" is no date.
    QChar sep = t[i++];
    qint64 b = readInt(t, i, &len2);
    if (b < 0 || i >= t.size() || t[i] != sep) return std::nullopt;
    ++i;
    qint64 c = readInt(t, i, &len3);
    if (c < 0) return std::nullopt;
    QStringView rest = t.mid(i).trimmed();
    double time = 0;
    if (!rest.isEmpty()) {
        auto tm = parseTimeText(rest);
        if (!tm) return std::nullopt;
        time = *tm;
    }
    std::optional<double> date;
    // Four digits in the first field mean year-month-day; any other length means the month comes
    // first.
    if (len1 == 4) {
        date = serialOf(a, b, c);
    } else {
        qint64 y = c;
        // Two-digit years split at 30: 29 is 2029 and 30 is 1930. A three-digit year is left alone
        // and fails in serialOf().
        if (len3 <= 2) y += y < 30 ? 2000 : 1900;
        date = serialOf(y, a, b);
    }
    if (!date) return std::nullopt;
    return *date + time;
}

namespace {

// Plain numbers: sign, "$", thousands commas, decimals, exponent, "%", parentheses.
std::optional<double> parsePlainNumber(QStringView text) {
    QStringView t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool negative = false;
    bool parens = false;
    qsizetype i = 0, end = t.size();
    if (t[0] == u'(' && t[end - 1] == u')') {
        parens = true;
        negative = true;
        ++i;
        --end;
    }
    auto skipBlanks = [&] { while (i < end && t[i] == u' ') ++i; };
    skipBlanks();
    if (i < end && t[i] == u'$') { ++i; skipBlanks(); }
    // Parentheses already give the sign, so "(-12)" is refused when the loop meets the '-'.
    if (!parens && i < end && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
        skipBlanks();
    }
    // The "$" may stand on either side of the sign: "$-5" and "-$5" both read as -5.
    if (i < end && t[i] == u'$') { ++i; skipBlanks(); }
    int percent = 0;
    while (end > i && (t[end - 1] == u'%' || t[end - 1] == u' ')) {
        if (t[end - 1] == u'%') ++percent;
        --end;
    }
    std::string buf;
    buf.reserve(size_t(end - i) + 1);
    bool digits = false, point = false, exponent = false, lastDigit = false;
    for (; i < end; ++i) {
        char16_t c = t[i].unicode();
        if (c >= '0' && c <= '9') {
            buf += char(c);
            digits = true;
            lastDigit = true;
            continue;
        }
        // A comma needs a digit on both sides, but group lengths are not checked: "1,23" reads as
        // 123.
        if (c == ',' && !point && !exponent && lastDigit && i + 1 < end && t[i + 1].isDigit()) {
            lastDigit = false;
            continue;
        }
        if (c == '.' && !point && !exponent) {
            buf += '.';
            point = true;
            lastDigit = false;
            continue;
        }
        if ((c == 'e' || c == 'E') && digits && !exponent) {
            buf += 'e';
            exponent = true;
            lastDigit = false;
            if (i + 1 < end && (t[i + 1] == u'+' || t[i + 1] == u'-')) buf += char(t[++i].unicode());
            if (i + 1 >= end || !t[i + 1].isDigit()) return std::nullopt;
            continue;
        }
        return std::nullopt;
    }
    if (!digits) return std::nullopt;
    double v = 0;
    auto res = std::from_chars(buf.data(), buf.data() + buf.size(), v);
    // The whole buffer must be used, and a number beyond the range of a double, such as "1E999",
    // is refused.
    if (res.ec != std::errc() || res.ptr != buf.data() + buf.size()) return std::nullopt;
    for (int p = 0; p < percent; ++p) v /= 100;
    return negative ? -v : v;
}

}  // namespace

std::optional<double> parseEntryNumber(QStringView text) { return parsePlainNumber(text); }

// The three forms do not overlap: a plain number stops at '/', ':' or an inner '-', which the
// other readers need.
std::optional<double> parseNumberText(QStringView text) {
    if (auto v = parsePlainNumber(text)) return v;
    if (auto v = parseDateText(text)) return v;
    return parseTimeText(text.trimmed());
}

}  // namespace vesk::book
