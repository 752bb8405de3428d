// Format codes of the spreadsheet programs ("#,##0.00;(#,##0.00);-0-", "m/d/yy", "@"), compiled once and cached,
// applied to cell values for display and by TEXT.
#include "book/NumberFormat.h"

#include <QHash>
#include <charconv>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vesk::book {

namespace {

// Year to Second must stay next to each other in this order, because compileSection recognises
// date codes by that range. The scan never yields Minute: it comes from a Month token reclassified
// afterwards.
enum class Tok { Literal, Zero, Hash, Question, Point, Comma, Percent, Exponent, Text, Year, Month, Day, Hour,
                 Minute, Second, AmPm, General };

struct Token {
    Token(Tok k, QString t = {}, int n = 0) : kind(k), text(std::move(t)), count(n) {}
    Tok kind;
    QString text;   // literal text; AM/PM spelling
    int count = 0;  // run length of a date code; digits of an exponent
    bool plus = false;  // exponent shows '+'
    bool thousands = false;  // Comma: thousands separator (false: scaling)
};

// One ';' part of a format code. The token list drives the output, and the counts and flags are
// worked out in advance by compileSection.
struct Section {
    std::vector<Token> tokens;
    bool isDate = false;
    bool hasText = false;
    bool general = false;
    // Digit placeholders before and after the decimal point; those behind an exponent are not
    // counted here.
    int intPlaces = 0;
    int decPlaces = 0;
    int percent = 0;
    // Commas that each divide the number by 1000, as opposed to the thousands separators.
    int scale = 0;
    bool thousands = false;
    bool exponent = false;
    bool ampm = false;
};

struct Compiled {
    std::vector<Section> sections;
};

bool isDigitTok(Tok k) { return k == Tok::Zero || k == Tok::Hash || k == Tok::Question; }

// Works in passes: the characters become tokens, then each "m" is settled as month or minute, then
// a number section gets its digit places and the meaning of its commas. An unclosed quote or
// bracket gives nullopt.
std::optional<Section> compileSection(QStringView s) {
    Section sec;
    auto& toks = sec.tokens;
    auto literal = [&toks](QString t) {
        // Neighbouring literals are merged into one token.
        if (!toks.empty() && toks.back().kind == Tok::Literal) toks.back().text += t;
        else toks.push_back({Tok::Literal, std::move(t)});
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        char16_t u = c.toLower().unicode();
        // Counts a run of the same letter in either case and leaves i on its last character, since
        // the loop itself steps past it: "yyyy" gives 4.
        auto run = [&](char16_t ch) {
            int n = 1;
            while (i + 1 < s.size() && s[i + 1].toLower().unicode() == ch) { ++i; ++n; }
            return n;
        };
        if (c == u'"') {
            qsizetype close = s.indexOf(u'"', i + 1);
            if (close < 0) return std::nullopt;
            literal(s.mid(i + 1, close - i - 1).toString());
            i = close;
        } else if (c == u'\\') {
            if (i + 1 < s.size()) literal(QString(s[++i]));
        } else if (c == u'_') {
            // "_x" asks for a gap as wide as x; it becomes one plain space, and x itself is not
            // shown.
            if (i + 1 < s.size()) ++i;
            literal(QStringLiteral(" "));
        } else if (c == u'*') {
            // The fill character after '*' is dropped, and no filling is done.
            if (i + 1 < s.size()) ++i;
        } else if (c == u'[') {
            // Whatever stands in square brackets, such as [Red], is skipped and does not affect
            // the result.
            qsizetype close = s.indexOf(u']', i + 1);
            if (close < 0) return std::nullopt;
            i = close;
        } else if (c == u'0') {
            toks.push_back({Tok::Zero});
        } else if (c == u'#') {
            toks.push_back({Tok::Hash});
        } else if (c == u'?') {
            toks.push_back({Tok::Question});
        } else if (c == u'.') {
            // Only the first point is the decimal point; later ones are printed as they stand.
            bool seen = false;
            for (auto& t : toks) seen = seen || t.kind == Tok::Point;
            if (seen) literal(QStringLiteral("."));
            else toks.push_back({Tok::Point});
        } else if (c == u',') {
            // What the comma means depends on the digits to its right, so that is left to the last
            // pass.
            toks.push_back({Tok::Comma});
        } else if (c == u'%') {
            toks.push_back({Tok::Percent});
            ++sec.percent;
        } else if (u == u'e' && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-')) {
            Token t{Tok::Exponent};
            t.plus = s[i + 1] == u'+';
            i += 1;
            // The exponent's digits are consumed here so that they do not count as decimals:
            // "0.00E+00" has two decimals and an exponent count of 2.
            while (i + 1 < s.size() && (s[i + 1] == u'0' || s[i + 1] == u'#')) { ++i; ++t.count; }
            toks.push_back(t);
            sec.exponent = true;
        } else if (c == u'@') {
            toks.push_back({Tok::Text});
            sec.hasText = true;
        } else if (u == u'y') {
            toks.push_back({Tok::Year, {}, run(u'y')});
        } else if (u == u'm') {
            toks.push_back({Tok::Month, {}, run(u'm')});
        } else if (u == u'd') {
            toks.push_back({Tok::Day, {}, run(u'd')});
        } else if (u == u'h') {
            toks.push_back({Tok::Hour, {}, run(u'h')});
        } else if (u == u's') {
            toks.push_back({Tok::Second, {}, run(u's')});
        } else if (u == u'a' && s.mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0) {
            toks.push_back({Tok::AmPm, QStringLiteral("AM/PM")});
            sec.ampm = true;
            // One less than the five characters matched, as the loop adds the last step.
            i += 4;
        } else if (u == u'a' && s.mid(i, 3).compare(u"A/P", Qt::CaseInsensitive) == 0) {
            toks.push_back({Tok::AmPm, s.mid(i, 3).toString()});
            sec.ampm = true;
            i += 2;
        } else if (u == u'g' && s.mid(i, 7).compare(u"General", Qt::CaseInsensitive) == 0) {
            toks.push_back({Tok::General});
            sec.general = true;
            i += 6;
        } else {
            literal(QString(c));
        }
    }
    // Month or minute: "m" after an hour or before seconds means minutes.
    for (size_t k = 0; k < toks.size(); ++k) {
        Tok kind = toks[k].kind;
        if (kind >= Tok::Year && kind <= Tok::Second) sec.isDate = true;
        // Only "m" and "mm" can mean minutes; longer runs are always month names.
        if (kind != Tok::Month || toks[k].count > 2) continue;
        bool minute = false;
        // The nearest token that is not a literal decides. In "h:mm" the ':' is passed over and
        // the Hour before it makes "mm" minutes; in "m/d/yy" neither neighbour is a time code and
        // it stays a month.
        for (size_t j = k; j-- > 0;) {
            if (toks[j].kind == Tok::Literal) continue;
            minute = toks[j].kind == Tok::Hour;
            break;
        }
        for (size_t j = k + 1; j < toks.size() && !minute; ++j) {
            if (toks[j].kind == Tok::Literal) continue;
            minute = toks[j].kind == Tok::Second;
            break;
        }
        if (minute) toks[k].kind = Tok::Minute;
    }
    if (sec.isDate) {
        for (Token& t : toks) {
            // A date section has no digit places, so its commas and points are plain text, as the
            // comma in "mmm d, yyyy".
            if (t.kind == Tok::Comma || t.kind == Tok::Point) t = Token(Tok::Literal, t.kind == Tok::Comma ? QStringLiteral(",") : QStringLiteral("."));
        }
        return sec;
    }
    // Digit places, thousands and scaling commas.
    bool afterPoint = false;
    for (size_t k = 0; k < toks.size(); ++k) {
        Token& t = toks[k];
        if (t.kind == Tok::Point) afterPoint = true;
        // Counting stops at the exponent, as what follows it is not part of the mantissa.
        if (t.kind == Tok::Exponent) break;
        if (isDigitTok(t.kind)) (afterPoint ? sec.decPlaces : sec.intPlaces)++;
        if (t.kind != Tok::Comma) continue;
        bool digitBefore = false, digitAfter = false;
        for (size_t j = 0; j < k; ++j) digitBefore = digitBefore || isDigitTok(toks[j].kind);
        // Only digits up to the decimal point are looked at, so the comma in "0,.0" has none after
        // it and scales.
        for (size_t j = k + 1; j < toks.size() && toks[j].kind != Tok::Point; ++j) {
            digitAfter = digitAfter || isDigitTok(toks[j].kind);
        }
        // In "#,##0" the comma stands between integer digits and groups by thousands. In "0.0,,"
        // both commas follow the last digit and scale by a million, so 1500000 shows as 1.5. A
        // comma that fits neither case is printed as text.
        if (digitBefore && digitAfter && !afterPoint) {
            t.thousands = true;
            sec.thousands = true;
        } else if (digitBefore && !digitAfter) {
            ++sec.scale;
        } else {
            t.kind = Tok::Literal;
            t.text = QStringLiteral(",");
        }
    }
    return sec;
}

// Returns a shared pointer, so a section list in use survives the clearing of the cache by another
// thread. The lock is held through the whole compilation, which keeps the static cache consistent.
std::shared_ptr<const Compiled> compile(const QString& code) {
    static std::mutex mutex;
    static QHash<QString, std::shared_ptr<const Compiled>> cache;
    std::lock_guard lock(mutex);
    auto it = cache.constFind(code);
    if (it != cache.constEnd()) return *it;
    auto compiled = std::make_shared<Compiled>();
    // Split on ';' outside quotes and escapes.
    qsizetype start = 0;
    bool quoted = false;
    bool ok = true;
    // Runs one step past the end so that the last section is closed like one followed by ';'.
    for (qsizetype i = 0; i <= code.size() && ok; ++i) {
        if (i < code.size()) {
            QChar c = code[i];
            if (c == u'"') quoted = !quoted;
            // An escaped character is stepped over, so "\;" does not split the code.
            if (c == u'\\' && !quoted) { ++i; continue; }
            if (c != u';' || quoted) continue;
        }
        auto sec = compileSection(QStringView(code).mid(start, i - start));
        if (!sec) ok = false;
        else compiled->sections.push_back(std::move(*sec));
        start = i + 1;
    }
    // A code that cannot be compiled, or has more than four sections, is cached as a null pointer,
    // so it is not parsed again at each use.
    if (!ok || compiled->sections.empty() || compiled->sections.size() > 4) compiled.reset();
    // A simple bound on memory: a full cache is emptied, and codes still in use are compiled again
    // when next asked for.
    if (cache.size() > 1000) cache.clear();
    cache.insert(code, compiled);
    return compiled;
}

const char* const kMonths[] = {"January", "February", "March", "April", "May", "June", "July", "August",
                               "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

QString pad2(int n) { return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n); }

// Gives nullopt for a negative serial or one that dateFromSerial does not accept. The fraction of
// the serial is the time of day.
std::optional<QString> formatDate(const Section& sec, double serial) {
    if (serial < 0) return std::nullopt;
    double whole = std::floor(serial);
    auto seconds = qint64(std::llround((serial - whole) * 86400.0));
    // Rounding to whole seconds can reach midnight: 1.999999 leaves 86399.9 seconds, which round
    // to 86400 and become 0:00:00 of serial 2. Without the carry the hour would be 24.
    if (seconds >= 86400) { seconds -= 86400; whole += 1; }
    auto date = dateFromSerial(whole);
    if (!date) return std::nullopt;
    int hour = int(seconds / 3600), minute = int(seconds / 60 % 60), second = int(seconds % 60);
    // weekday: serial 1 (1900-01-01) is shown as a Sunday by the spreadsheet programs
    int weekday = int(qint64(whole) % 7);
    QString out;
    for (const Token& t : sec.tokens) {
        switch (t.kind) {
        case Tok::Year:
            // One or two letters show the last two digits of the year, longer runs the full year.
            out += t.count <= 2 ? pad2(date->year % 100) : QString::number(date->year);
            break;
        case Tok::Month: {
            // Letters choose the form: for January 1, 01, Jan, then January, while five letters
            // give just J.
            QString name = QString::fromLatin1(kMonths[date->month - 1]);
            if (t.count == 1) out += QString::number(date->month);
            else if (t.count == 2) out += pad2(date->month);
            else if (t.count == 3) out += name.left(3);
            else if (t.count == 5) out += name.left(1);
            else out += name;
            break;
        }
        case Tok::Day: {
            // The shift lines the remainder up with kDays: serial 1 gives (1+6)%7 = 0, Sunday, and
            // serial 7 gives 6, Saturday.
            QString name = QString::fromLatin1(kDays[(weekday + 6) % 7]);
            if (t.count == 1) out += QString::number(date->day);
            else if (t.count == 2) out += pad2(date->day);
            else if (t.count == 3) out += name.left(3);
            else out += name;
            break;
        }
        case Tok::Hour: {
            int h = hour;
            // On the 12-hour clock hours 0 and 12 both show as 12, and 13 shows as 1.
            if (sec.ampm) h = h % 12 == 0 ? 12 : h % 12;
            out += t.count >= 2 ? pad2(h) : QString::number(h);
            break;
        }
        case Tok::Minute: out += t.count >= 2 ? pad2(minute) : QString::number(minute); break;
        case Tok::Second: out += t.count >= 2 ? pad2(second) : QString::number(second); break;
        case Tok::AmPm:
            // Five characters mean AM/PM. The short form prints the first or last letter as
            // spelled in the code, so "a/p" gives a small letter.
            if (t.text.size() == 5) out += hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            else out += hour < 12 ? t.text.left(1) : t.text.right(1);
            break;
        case Tok::Literal: out += t.text; break;
        // Digit, percent and '@' codes print nothing in a date section.
        default: break;
        }
    }
    return out;
}

// Fixed decimals of a non-negative number already rounded: integer digits ("" for 0) and `decimals` digits.
void fixedParts(double v, int decimals, QString& intDigits, QString& fracDigits) {
    // Room for the 309 integer digits of the largest number, the point and every decimal the code asks for (a
    // format of a formula may ask hundreds).
    std::string buf(size_t(decimals) + 320, '\0');
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, decimals);
    if (res.ec != std::errc()) res.ptr = buf.data();
    QString s = QString::fromLatin1(buf.data(), res.ptr - buf.data());
    qsizetype point = s.indexOf(u'.');
    intDigits = point < 0 ? s : s.left(point);
    fracDigits = point < 0 ? QString() : s.mid(point + 1);
    // A zero integer part is kept as no digits, so that "#.0" shows 0.5 as ".5"; a '0' placeholder
    // puts the zero back.
    if (intDigits == u"0") intDigits.clear();
}

// The number in a section with digit places; none when percent signs or the exponent take it beyond the
// numbers a double holds.
std::optional<QString> formatNumberSection(const Section& sec, double v, bool minus) {
    // Here v is already without its sign, and minus asks for a '-' in front. In a General section
    // everything but General and literals is ignored.
    if (sec.general) {
        QString out;
        for (const Token& t : sec.tokens) {
            if (t.kind == Tok::General) out += formatGeneral(v);
            else if (t.kind == Tok::Literal) out += t.text;
        }
        return minus ? u'-' + out : out;
    }
    // Scaling comes before rounding, so that the decimals apply to the number as shown: 0.256
    // under "0.0%" is rounded as 25.6.
    for (int p = 0; p < sec.percent; ++p) v *= 100;
    for (int p = 0; p < sec.scale; ++p) v /= 1000;
    if (!std::isfinite(v)) return std::nullopt;
    int exponentValue = 0;
    int intPlaces = std::max(sec.intPlaces, sec.exponent ? 1 : 0);
    if (sec.exponent && v != 0) {
        // Picks the exponent that leaves intPlaces digits before the point. For 12345 under
        // "0.00E+00" the logarithm floors to 4, and the mantissa 1.2345 is shown as 1.23E+04.
        exponentValue = int(std::floor(std::log10(v))) - (intPlaces - 1);
        double mant = roundDecimal(v / std::pow(10.0, exponentValue), sec.decPlaces);
        // Rounding may add a digit: 9.999 with two decimals becomes 10.00, so the exponent goes up
        // by one and the result is 1.00E+01. The unrounded number is divided again, so it is
        // rounded only once below.
        if (mant >= std::pow(10.0, intPlaces)) ++exponentValue;
        v = v / std::pow(10.0, exponentValue);
    }
    v = roundDecimal(v, sec.decPlaces);
    if (!std::isfinite(v)) return std::nullopt;
    QString intDigits, fracDigits;
    fixedParts(v, sec.decPlaces, intDigits, fracDigits);
    // Marks where trailing zeros begin. With 1.25 under "0.0##" the decimals are 250 and this is
    // 1, so the last '#' prints nothing.
    int lastNonZero = -1;
    for (int i = 0; i < fracDigits.size(); ++i) if (fracDigits[i] != u'0') lastNonZero = i;
    QString out;
    if (minus) out += u'-';
    // k is the number of integer digits to the right of c, so a comma follows wherever that is a
    // positive multiple of 3.
    auto emitDigit = [&](QChar c, int k) {
        out += c;
        if (sec.thousands && k > 0 && k % 3 == 0) out += u',';
    };
    int m = int(intDigits.size());
    int j = 0, f = 0;
    bool afterPoint = false;
    for (const Token& t : sec.tokens) {
        if (isDigitTok(t.kind) && !afterPoint) {
            // Position of this placeholder counted from the right, 0 for the units.
            int p = sec.intPlaces - 1 - j;
            // The first placeholder also prints the digits for which there are no placeholders.
            // 1234567 under "#,##0" has seven digits and four places, so 1, 2 and 3 come out here
            // and the four places print the rest: 1,234,567.
            if (j == 0) for (int idx = 0; idx < m - sec.intPlaces; ++idx) emitDigit(intDigits[idx], m - 1 - idx);
            if (p < m) emitDigit(intDigits[m - 1 - p], p);
            else if (t.kind == Tok::Zero) emitDigit(u'0', p);
            else if (t.kind == Tok::Question) out += u' ';
            ++j;
        } else if (isDigitTok(t.kind)) {
            QChar d = f < fracDigits.size() ? fracDigits[f] : QChar(u'0');
            // '0' always prints its digit, while '#' and '?' do so only up to the last decimal
            // that is not zero.
            if (t.kind == Tok::Zero || f <= lastNonZero) out += d;
            else if (t.kind == Tok::Question) out += u' ';
            ++f;
        } else if (t.kind == Tok::Point) {
            afterPoint = true;
            // With no integer placeholder nothing has printed the integer digits yet, so they come
            // out before the point: 12.5 under ".00" is 12.50.
            if (sec.intPlaces == 0 && !sec.exponent) for (int idx = 0; idx < m; ++idx) emitDigit(intDigits[idx], m - 1 - idx);
            out += u'.';
        } else if (t.kind == Tok::Exponent) {
            afterPoint = true;  // digits after E belong to the exponent
            out += u'E';
            if (exponentValue < 0) out += u'-';
            else if (t.plus) out += u'+';
            QString e = QString::number(std::abs(exponentValue));
            while (e.size() < t.count) e.prepend(u'0');
            out += e;
            // The loop ends here, so that placeholders behind the exponent are not filled with
            // digits; literals there are added by the loop further down.
            break;
        } else if (t.kind == Tok::Percent) {
            out += u'%';
        } else if (t.kind == Tok::Literal) {
            out += t.text;
        } else if (t.kind == Tok::Text) {
            // '@' in a number section shows nothing
        }
    }
    if (sec.exponent) {
        // literals after the exponent
        bool past = false;
        for (const Token& t : sec.tokens) {
            if (past && t.kind == Tok::Literal) out += t.text;
            if (t.kind == Tok::Exponent) past = true;
        }
    }
    return out;
}

QString formatTextSection(const Section& sec, const QString& text) {
    QString out;
    for (const Token& t : sec.tokens) {
        if (t.kind == Tok::Text) out += text;
        else if (t.kind == Tok::Literal) out += t.text;
    }
    return out;
}

}  // namespace

// Empty cells, logicals and errors ignore the code. Nullopt means the value cannot be shown with
// this code: it does not compile, a date is negative or out of range, or scaling overflows.
std::optional<QString> formatValue(const Value& value, const QString& code) {
    switch (value.kind()) {
    case Value::Kind::Empty: return QString();
    case Value::Kind::Boolean: return value.boolean() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Value::Kind::Error: return errorName(value.error());
    default: break;
    }
    if (code.isEmpty() || code.compare(u"General", Qt::CaseInsensitive) == 0) {
        return value.isText() ? value.text() : formatGeneral(value.number());
    }
    auto compiled = compile(code);
    if (!compiled) return std::nullopt;
    const auto& secs = compiled->sections;
    if (value.isText()) {
        // The fourth section is the one for text. A single section applies to text only if it
        // holds '@'.
        if (secs.size() >= 4) return formatTextSection(secs[3], value.text());
        if (secs.size() == 1 && secs[0].hasText) return formatTextSection(secs[0], value.text());
        return value.text();
    }
    double v = value.number();
    if (!std::isfinite(v)) return std::nullopt;
    size_t numeric = secs.size();
    // Leaves out a trailing section meant for text, so that it is not taken for the negative or
    // zero one: "0;-0;@" has two numeric sections, and a zero uses the first.
    if (numeric == 4 || (numeric > 1 && secs.back().hasText && !secs.back().isDate)) --numeric;
    const Section* sec = &secs[0];
    bool minus = false;
    // A section for negatives brings its own sign, so the number goes in without one: -1.5 under
    // "0.00;(0.00)" shows (1.50).
    if (v < 0 && numeric >= 2) {
        sec = &secs[1];
        v = -v;
    } else if (v == 0 && numeric >= 3) {
        sec = &secs[2];
    } else if (v < 0) {
        // No section for negatives, so the first is used and formatNumberSection puts the '-' in
        // front.
        minus = true;
        v = -v;
    }
    if (sec->isDate) {
        // A negative number has no date to show.
        if (minus) return std::nullopt;
        return formatDate(*sec, v);
    }
    if (sec->hasText && sec->intPlaces == 0 && sec->decPlaces == 0) return formatTextSection(*sec, formatGeneral(v));
    return formatNumberSection(*sec, v, minus);
}

}  // namespace vesk::book
