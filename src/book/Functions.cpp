// The worksheet functions, with the argument rules and results of the common spreadsheet programs.
#include "book/NumberFormat.h"
#include "book/WorkbookImpl.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace vesk::book {

namespace {

// Evaluates one function-call node of a compiled formula and gives an operand: a value or a
// reference. The evaluator enters through `callFunction`, whose small helpers evaluate arguments
// on demand and coerce them, and one switch then computes the result. A helper that fails leaves
// the reason in a shared `error` and returns nothing, so a case has to test each answer and pass
// `error` on before it asks for the next argument. SEARCH and exact MATCH use `Wildcard` for
// patterns, and their matching, like the building of long texts, is charged against the workbook's
// budget before the work is done.
Value err(ErrorCode c) { return Value::fromError(c); }

// IF, AND, OR and NOT read a number, a logical or the texts TRUE and FALSE as a condition.
std::optional<bool> toBoolean(const Value& v) {
    switch (v.kind()) {
    // An empty cell counts as false, so NOT of an empty cell is TRUE.
    case Value::Kind::Empty: return false;
    case Value::Kind::Number:
    case Value::Kind::Boolean: return v.number() != 0;
    case Value::Kind::Text:
        // The whole text has to be the word: "1" or " TRUE" gives no condition, which the callers
        // turn into #VALUE!.
        if (v.text().compare(u"TRUE", Qt::CaseInsensitive) == 0) return true;
        if (v.text().compare(u"FALSE", Qt::CaseInsensitive) == 0) return false;
        return std::nullopt;
    // Errors end up here too, but the callers test for an error first so that they can return it
    // unchanged instead of #VALUE!.
    default: return std::nullopt;
    }
}

// Windows-1252 characters 0x80..0x9F (others are Latin-1); 0 marks an unused code.
const char16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E,
    0x0178};

// Codes 0x80 to 0x9F go through the table, so 0x80 gives U+20AC. A code whose entry is 0, such as
// 0x81, falls through to the character with the same number, as do all codes outside that block.
QChar charOfCode(int code) {
    if (code >= 0x80 && code <= 0x9F && kCp1252High[code - 0x80]) return QChar(kCp1252High[code - 0x80]);
    return QChar(char16_t(code));
}

// The reverse of `charOfCode`. The table is searched first because its characters lie far above
// 0xFF in Unicode. What has no code in the page gives '?', that is 63.
int codeOfChar(QChar c) {
    char16_t u = c.unicode();
    for (int i = 0; i < 32; ++i) {
        // The test for 0 keeps U+0000 from matching the entries that mark unused codes.
        if (kCp1252High[i] == u && u != 0) return 0x80 + i;
    }
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    return '?';
}

// A wildcard pattern (? any one character, * any run, ~ before * ? or ~ takes it as itself; letters
// without regard to case), matched by following every place in the pattern at once along the text:
// the work is the pattern's length times the text's, whatever the stars (trying each way a star could
// stretch would grow with the power of their number).
// A step of a wildcard match costs far less than a formula element: this many count as one.
constexpr qint64 kWildcardStepsPerUnit = 64;

// The pattern becomes a list of tokens, and a match keeps one slot for each place between them:
// slot j stands for "the first j tokens are matched". A slot holds the start in the text that led
// there, or `kNone`. Both kinds of match differ in how they seed slot 0: once for a whole match,
// at each position for a search.
class Wildcard {
public:
    explicit Wildcard(QStringView pat) {
        for (qsizetype i = 0; i < pat.size(); ++i) {
            QChar p = pat[i];
            if (p == u'*') {
                // A run of stars means the same as one star, so it is stored as one and the work
                // per character stays small.
                if (tokens_.empty() || tokens_.back().kind != Kind::Star) tokens_.push_back({Kind::Star, {}});
                continue;
            }
            if (p == u'?') {
                tokens_.push_back({Kind::Any, {}});
                continue;
            }
            // A tilde before any other character, or at the end of the pattern, stays an ordinary
            // tilde. In "a~*" the tilde is dropped and the star becomes a plain character token.
            if (p == u'~' && i + 1 < pat.size() && (pat[i + 1] == u'*' || pat[i + 1] == u'?' || pat[i + 1] == u'~'))
                p = pat[++i];
            // Folded here once; `step` folds the text's character the same way, and both sides
            // must use the same folding to compare equal.
            tokens_.push_back({Kind::Char, p.toCaseFolded()});
        }
    }
    // The work of one match against `text`, in steps.
    qint64 steps(QStringView text) const { return qint64(tokens_.size() + 1) * (text.size() + 1); }

    // The whole of `text` matches.
    bool matchesWhole(QStringView text) const {
        std::vector<qsizetype> at(tokens_.size() + 1, kNone), next(tokens_.size() + 1, kNone);
        // Slot 0 is seeded just here and not again in the loop, which ties the match to the
        // beginning of the text. The 0 serves as a mark for "reached".
        at[0] = 0;
        // Needed before the first character, so that a leading star can match nothing and "*"
        // matches an empty text.
        closeOverStars(at);
        for (QChar c : text) {
            step(at, next, c);
            at.swap(next);
        }
        // The last slot is read after the final character, so a match that ended earlier does not
        // count.
        return at[tokens_.size()] != kNone;
    }

    // The first place from `from` where the pattern matches a beginning of the rest of `text`; -1 when none.
    // Each place in the pattern keeps the earliest start that reaches it.
    qsizetype searchIn(QStringView text, qsizetype from) const {
        const size_t m = tokens_.size();
        std::vector<qsizetype> at(m + 1, kNone), next(m + 1, kNone);
        qsizetype best = kNone;
        // The loop runs once more after the last character, with `i` equal to the text's size, so
        // that a match ending there is seen. Searching "b*d" in "abcd" from 0: the 'b' at 1 puts
        // start 1 in slot 1, the star carries it over 'c', and 'd' brings it to the last slot, so
        // the result is 1.
        for (qsizetype i = from;; ++i) {
            // A new attempt starts at each position, but an earlier start still held by a leading
            // star is kept, since the leftmost match is wanted.
            at[0] = std::min(at[0], i);
            closeOverStars(at);
            // An empty pattern has slot 0 as its last slot, so it matches at `from` itself.
            best = std::min(best, at[m]);
            // Done at the end, or when every start still under way is later than one found.
            if (i >= text.size() || best <= *std::min_element(at.begin(), at.end())) break;
            step(at, next, text[i]);
            at.swap(next);
        }
        return best == kNone ? -1 : best;
    }

private:
    // The largest value, so that `std::min` prefers any real start to an unreached slot.
    static constexpr qsizetype kNone = std::numeric_limits<qsizetype>::max();
    enum class Kind { Char, Any, Star };
    struct Token {
        Kind kind;
        // Read for Char tokens; Any and Star leave it empty.
        QChar c;
    };
    // A star may match nothing: what reaches it reaches the place after it.
    void closeOverStars(std::vector<qsizetype>& at) const {
        // Going upwards lets a start pass on to later slots within one sweep.
        for (size_t j = 0; j < tokens_.size(); ++j)
            if (tokens_[j].kind == Kind::Star) at[j + 1] = std::min(at[j + 1], at[j]);
    }
    // The places reached after one more character of the text.
    void step(const std::vector<qsizetype>& at, std::vector<qsizetype>& next, QChar c) const {
        // `next` still holds the slots of two characters ago after the swap, so it has to be
        // cleared.
        std::fill(next.begin(), next.end(), kNone);
        const QChar folded = c.toCaseFolded();
        for (size_t j = 0; j < tokens_.size(); ++j) {
            if (at[j] == kNone) continue;
            // A star takes the character and stays where it is; moving past it is left to
            // `closeOverStars` below. The other tokens take one character and move on by one.
            if (tokens_[j].kind == Kind::Star) next[j] = std::min(next[j], at[j]);
            else if (tokens_[j].kind == Kind::Any || tokens_[j].c == folded) next[j + 1] = std::min(next[j + 1], at[j]);
        }
        closeOverStars(next);
    }
    std::vector<Token> tokens_;
};

}  // namespace

// Arguments are evaluated when a case asks for them, not beforehand, so IF and CHOOSE leave the
// branches they don't take unevaluated. Cases read their required arguments without looking at
// `argc`, so the node must carry them. Returning an `Operand` rather than a value lets IF, CHOOSE
// and INDEX hand a reference on to the function around them.
Operand Workbook::Impl::callFunction(const CompiledFormula& code, const Node& n) {
    // The children of a call lie next to each other in `kids`, starting at `first`.
    auto kid = [&](int k) { return code.kids[size_t(n.first + k)]; };
    const int argc = n.argc;
    Value error;  // set by the helpers below when an argument gives an error
    auto value = [&](int k) { return evalValue(code, kid(k)); };
    auto number = [&](int k) -> std::optional<double> {
        Value v = value(k);
        if (v.isError()) { error = v; return std::nullopt; }
        auto x = toNumber(v);
        // Text that is no number gives #VALUE!, while an error in the argument is passed on as it
        // is.
        if (!x) error = err(ErrorCode::Value);
        return x;
    };
    auto text = [&](int k) -> std::optional<QString> {
        Value v = value(k);
        if (v.isError()) { error = v; return std::nullopt; }
        return toText(v);
    };
    // The fallback stands in for an argument that is not there at all; one that is present but
    // empty still goes through `number`. The fraction is cut toward zero, so 2.9 counts as 2 and
    // -2.9 as -2. The result stays a double so that callers can check the range before they
    // convert it.
    auto integer = [&](int k, double fallback) -> std::optional<double> {
        if (k >= argc) return fallback;
        auto x = number(k);
        if (!x) return std::nullopt;
        return std::trunc(*x);
    };
    auto result = [](Value v) { return Operand{std::move(v)}; };
    auto numberResult = [](double x) {
        // Overflow and undefined results are caught in this one place and become #NUM!, so cases
        // need not test for them.
        return Operand{std::isfinite(x) ? Value::fromNumber(x) : err(ErrorCode::Num)};
    };
    // A text result; longer than a cell can hold is #VALUE!.
    auto textResult = [](QString t) {
        return Operand{t.size() > kMaxTextLength ? err(ErrorCode::Value) : Value::fromText(std::move(t))};
    };

    // SUM, MAX, MIN, AND, OR: every value of the arguments; in a reference only numbers (and logicals where
    // `logicalsInRefs`) count; a direct argument is coerced. False stops with `error` set.
    auto eachValue = [&](bool logicalsInRefs, auto&& take) -> bool {
        for (int k = 0; k < argc; ++k) {
            // `eval` and not `value`, because a reference and a direct argument follow different
            // rules and the difference would be lost. With 1, the text "2" and TRUE in A1:A3,
            // SUM(A1:A3) is 1, while AND also takes the TRUE.
            Operand o = eval(code, kid(k));
            if (o.isRef) {
                // Empty cells count for nothing: only the cells the sheet holds are looked at.
                bool ok = true;
                forEachStored(o.range, [&](int r, int c) {
                    const Value& v = cellValue(r, c);
                    // Returning false stops the walk at the first error. `take` may have run for
                    // earlier cells by then, so callers must drop what they have gathered.
                    if (v.isError()) { error = v; ok = false; }
                    else if (v.isNumber() || (logicalsInRefs && v.isBoolean())) take(v.number());
                    return ok;
                });
                if (!ok) return false;
                continue;
            }
            const Value& v = o.v;
            if (v.isError()) { error = v; return false; }
            // A direct argument without a value is passed over, not taken as 0 or false, so it
            // cannot change a MIN or an AND.
            if (v.isEmpty()) continue;
            if (logicalsInRefs) {  // AND, OR
                auto b = toBoolean(v);
                if (!b) { error = err(ErrorCode::Value); return false; }
                take(*b ? 1.0 : 0.0);
                continue;
            }
            auto x = toNumber(v);
            if (!x) { error = err(ErrorCode::Value); return false; }
            take(*x);
        }
        return true;
    };

    switch (n.fn) {
    case Fn::If: {
        Value c = value(0);
        if (c.isError()) return result(c);
        auto b = toBoolean(c);
        if (!b) return result(err(ErrorCode::Value));
        // The chosen branch is returned as an operand, so a range in it stays a range. A branch
        // that was not given yields the condition itself, TRUE or FALSE.
        if (*b) return argc >= 2 ? eval(code, kid(1)) : result(Value::fromBoolean(true));
        return argc >= 3 ? eval(code, kid(2)) : result(Value::fromBoolean(false));
    }
    case Fn::And:
    case Fn::Or: {
        int count = 0;
        bool all = true, any = false;
        // There is no early stop once the outcome is settled: an error in a later argument still
        // becomes the result.
        if (!eachValue(true, [&](double x) { ++count; all = all && x != 0; any = any || x != 0; })) return result(error);
        // With nothing but texts or empty cells in the references there is no condition to judge,
        // and that is #VALUE! rather than TRUE or FALSE.
        if (count == 0) return result(err(ErrorCode::Value));
        return result(Value::fromBoolean(n.fn == Fn::And ? all : any));
    }
    case Fn::Not: {
        Value v = value(0);
        if (v.isError()) return result(v);
        auto b = toBoolean(v);
        return result(b ? Value::fromBoolean(!*b) : err(ErrorCode::Value));
    }
    case Fn::IsErr: {
        Value v = value(0);
        // The tests for errors look at the error instead of passing it on. ISERR leaves out #N/A,
        // which ISNA covers.
        return result(Value::fromBoolean(v.isError() && v.error() != ErrorCode::NA));
    }
    case Fn::IsError: return result(Value::fromBoolean(value(0).isError()));
    case Fn::IsNumber: return result(Value::fromBoolean(value(0).isNumber()));
    case Fn::IsText: return result(Value::fromBoolean(value(0).isText()));
    case Fn::IsBlank: return result(Value::fromBoolean(value(0).isEmpty()));
    case Fn::Round:
    case Fn::RoundUp:
    case Fn::RoundDown: {
        auto x = number(0);
        if (!x) return result(error);
        auto d = integer(1, 0);
        if (!d) return result(error);
        // The limits keep the conversion to int in range and lie beyond the decimal exponents a
        // double can have, so no digit is lost by them.
        int places = int(std::clamp(*d, -400.0, 400.0));
        double r = n.fn == Fn::Round ? roundDecimal(*x, places)
                   : n.fn == Fn::RoundUp ? roundUpDecimal(*x, places) : roundDownDecimal(*x, places);
        return numberResult(r);
    }
    case Fn::Int: {
        auto x = number(0);
        if (!x) return result(error);
        // Rounds toward minus infinity: INT(-2.5) is -3.
        return numberResult(std::floor(*x));
    }
    case Fn::Trunc: {
        auto x = number(0);
        if (!x) return result(error);
        auto d = integer(1, 0);
        if (!d) return result(error);
        // The same helper and limits as ROUNDDOWN, so both functions agree for equal arguments.
        return numberResult(roundDownDecimal(*x, int(std::clamp(*d, -400.0, 400.0))));
    }
    case Fn::Abs: {
        auto x = number(0);
        if (!x) return result(error);
        return numberResult(std::fabs(*x));
    }
    case Fn::Mod: {
        auto a = number(0);
        if (!a) return result(error);
        auto b = number(1);
        if (!b) return result(error);
        if (*b == 0) return result(err(ErrorCode::Div0));
        // Because the quotient is floored, the result takes the divisor's sign: MOD(-7,3) is -7 -
        // 3 * (-3) = 2, and MOD(7,-3) is 7 - 9 = -2.
        double m = *a - *b * std::floor(*a / *b);
        // A remainder this small beside the divisor is taken as rounding noise of an even
        // division.
        if (std::fabs(m) < std::fabs(*b) * 1e-15) m = 0;
        return numberResult(m);
    }
    case Fn::Sum: {
        double sum = 0;
        if (!eachValue(false, [&](double x) { sum += x; })) return result(error);
        return numberResult(sum);
    }
    case Fn::Max:
    case Fn::Min: {
        bool any = false;
        double best = 0;
        bool max = n.fn == Fn::Max;
        if (!eachValue(false, [&](double x) {
                // The first value is taken whatever it is, so MAX(-5,-3) is -3 and not the initial
                // 0. That 0 is the result when there are no numbers.
                if (!any || (max ? x > best : x < best)) best = x;
                any = true;
            })) {
            return result(error);
        }
        return numberResult(any ? best : 0);
    }
    case Fn::Find:
    case Fn::Search: {
        auto find = text(0);
        if (!find) return result(error);
        auto within = text(1);
        if (!within) return result(error);
        auto start = integer(2, 1);
        if (!start) return result(error);
        // Positions count from 1, and the place just after the last character is allowed: in a
        // text of 3 characters a start of 4 is valid and 5 is #VALUE!.
        if (*start < 1 || *start > double(within->size()) + 1) return result(err(ErrorCode::Value));
        qsizetype from = qsizetype(*start) - 1;
        if (n.fn == Fn::Find) {
            qsizetype at = within->indexOf(*find, from, Qt::CaseSensitive);
            return at < 0 ? result(err(ErrorCode::Value)) : numberResult(double(at + 1));
        }
        const Wildcard pattern(*find);
        // Charged before the search, so a match that would exceed the budget is not begun. The
        // division drops fractions, so a match of fewer than 64 steps adds nothing.
        spend(pattern.steps(*within) / kWildcardStepsPerUnit);
        if (overBudget) return result(err(ErrorCode::Value));
        const qsizetype at = pattern.searchIn(*within, from);
        return at < 0 ? result(err(ErrorCode::Value)) : numberResult(double(at + 1));
    }
    case Fn::Exact: {
        auto a = text(0);
        if (!a) return result(error);
        auto b = text(1);
        if (!b) return result(error);
        return result(Value::fromBoolean(*a == *b));
    }
    case Fn::Left:
    case Fn::Right: {
        auto t = text(0);
        if (!t) return result(error);
        auto count = integer(1, 1);
        if (!count) return result(error);
        if (*count < 0) return result(err(ErrorCode::Value));
        // The smaller value is picked while both are doubles, so a huge count never reaches the
        // integer conversion.
        qsizetype k = qsizetype(std::min(*count, double(t->size())));
        return result(Value::fromText(n.fn == Fn::Left ? t->left(k) : t->right(k)));
    }
    case Fn::Mid: {
        auto t = text(0);
        if (!t) return result(error);
        auto start = integer(1, 1);
        if (!start) return result(error);
        auto count = integer(2, 0);
        if (!count) return result(error);
        if (*start < 1 || *count < 0) return result(err(ErrorCode::Value));
        // A start after the end gives an empty text, not an error as in FIND.
        if (*start > double(t->size())) return result(Value::fromText({}));
        // The count is limited to the whole length, and `mid` stops at the end by itself:
        // MID("abcd",3,10) asks for 4 characters from index 2 and gives "cd".
        return result(Value::fromText(t->mid(qsizetype(*start) - 1, qsizetype(std::min(*count, double(t->size()))))));
    }
    case Fn::Len: {
        auto t = text(0);
        if (!t) return result(error);
        return numberResult(double(t->size()));
    }
    case Fn::Rept: {
        auto t = text(0);
        if (!t) return result(error);
        auto count = integer(1, 0);
        if (!count) return result(error);
        // The length is worked out in doubles first; once it has passed, the integer product for
        // `mayBuildText` cannot overflow.
        if (*count < 0 || *count * double(t->size()) > kMaxTextLength) return result(err(ErrorCode::Value));
        if (!mayBuildText(qint64(*count) * t->size())) return result(err(ErrorCode::Value));
        return result(Value::fromText(t->repeated(qsizetype(*count))));
    }
    case Fn::Trim: {
        auto t = text(0);
        if (!t) return result(error);
        // Splits at the plain space, so tabs and no-break spaces stay. Dropping the empty parts
        // removes outer spaces and shrinks inner runs to one: "  a   b " gives "a b".
        QStringList parts = t->split(u' ', Qt::SkipEmptyParts);
        return result(Value::fromText(parts.join(u' ')));
    }
    case Fn::Upper:
    case Fn::Lower: {
        auto t = text(0);
        if (!t) return result(error);
        // Changing case can lengthen a text, since "ß" becomes "SS", so the length is checked
        // again.
        return textResult(n.fn == Fn::Upper ? t->toUpper() : t->toLower());
    }
    case Fn::Value: {
        Value v = value(0);
        if (v.isError()) return result(v);
        if (v.isNumber() || v.isEmpty()) return numberResult(v.number());
        if (v.isBoolean()) return result(err(ErrorCode::Value));
        auto x = parseNumberText(v.text());
        return x ? numberResult(*x) : result(err(ErrorCode::Value));
    }
    case Fn::Text: {
        Value v = value(0);
        if (v.isError()) return result(v);
        auto fmt = text(1);
        if (!fmt) return result(error);
        if (v.isText()) {
            // Text that reads as a number is formatted as that number; other text goes to
            // `formatValue` as text.
            if (auto x = parseNumberText(v.text())) v = Value::fromNumber(*x);
        } else if (v.isEmpty()) {
            v = Value::fromNumber(0);
        }
        auto out = formatValue(v, *fmt);
        return out ? textResult(*out) : result(err(ErrorCode::Value));
    }
    case Fn::Fixed: {
        auto x = number(0);
        if (!x) return result(error);
        auto d = integer(1, 2);
        if (!d) return result(error);
        bool noCommas = false;
        if (argc >= 3) {
            Value v = value(2);
            if (v.isError()) return result(v);
            auto b = toBoolean(v);
            if (!b) return result(err(ErrorCode::Value));
            noCommas = *b;
        }
        if (*d > 127) return result(err(ErrorCode::Value));
        // Negative places round to the left of the point and add no decimals to the format.
        // FIXED(1234.567,1) uses "#,##0.0", and with -2 the number becomes 1200 and the format
        // stays "#,##0".
        int places = int(std::max(*d, -400.0));
        double r = roundDecimal(*x, places);
        QString fmt = noCommas ? QStringLiteral("0") : QStringLiteral("#,##0");
        if (places > 0) fmt += u'.' + QString(places, u'0');
        auto out = formatValue(Value::fromNumber(r), fmt);
        return result(out ? Value::fromText(*out) : err(ErrorCode::Value));
    }
    case Fn::Char: {
        auto c = integer(0, 0);
        if (!c) return result(error);
        if (*c < 1 || *c > 255) return result(err(ErrorCode::Value));
        return result(Value::fromText(QString(charOfCode(int(*c)))));
    }
    case Fn::Code: {
        auto t = text(0);
        if (!t) return result(error);
        if (t->isEmpty()) return result(err(ErrorCode::Value));
        return numberResult(codeOfChar(t->at(0)));
    }
    case Fn::Concatenate: {
        QString out;
        for (int k = 0; k < argc; ++k) {
            auto t = text(k);
            if (!t) return result(error);
            // Tested before appending, so `out` never grows past the limit, and each argument's
            // length is charged as it comes.
            if (qint64(out.size()) + t->size() > kMaxTextLength || !mayBuildText(t->size()))
                return result(err(ErrorCode::Value));
            out += *t;
        }
        return result(Value::fromText(out));
    }
    case Fn::Choose: {
        auto i = integer(0, 0);
        if (!i) return result(error);
        // Argument 0 is the index, so the choices are 1 to `argc` - 1: with two choices `argc` is
        // 3 and an index of 3 is refused.
        if (*i < 1 || *i >= argc) return result(err(ErrorCode::Value));
        return eval(code, kid(int(*i)));
    }
    case Fn::Index: {
        Operand o = eval(code, kid(0));
        auto r = integer(1, 0);
        if (!r) return result(error);
        auto c = integer(2, 0);
        if (!c) return result(error);
        if (!o.isRef) {
            // A plain value acts as a range of one cell, where 0 and 1 both mean that cell.
            if ((*r == 0 || *r == 1) && (*c == 0 || *c == 1)) return o;
            return result(err(ErrorCode::Ref));
        }
        RangeRef rg = o.range;
        double row = *r, col = *c;
        // With a single row the one index would otherwise be a row number: INDEX(B2:D2,3) becomes
        // row 0, column 3 and gives D2. The swap is left out when a column argument is present.
        if (argc == 2 && rg.rows() == 1) std::swap(row, col);  // INDEX(row range, n) counts along the row
        if (row < 0 || col < 0 || row > rg.rows() || col > rg.cols()) return result(err(ErrorCode::Ref));
        RangeRef out = rg;
        // An index of 0 leaves that direction at full width, so INDEX(B2:D4,2,0) is the row B3:D3.
        if (row > 0) out.top = out.bottom = rg.top + int(row) - 1;
        if (col > 0) out.left = out.right = rg.left + int(col) - 1;
        // The result is a reference, so SUM around INDEX reads the cells by the rules for
        // references.
        return {Value(), out, true};
    }
    case Fn::Match: {
        Value look = value(0);
        if (look.isError()) return result(look);
        Operand o = eval(code, kid(1));
        auto type = integer(2, 1);
        if (!type) return result(error);
        // The list has to be a single row or column, because the result is one position.
        if (!o.isRef || (o.range.rows() != 1 && o.range.cols() != 1)) return result(err(ErrorCode::NA));
        if (look.isEmpty()) look = Value::fromNumber(0);
        // An empty cell is never of the looked-for kind: only the cells the sheet holds are looked at.
        const bool alongRow = o.range.rows() == 1;
        std::optional<Wildcard> pattern;
        // Text looked up exactly is treated as a pattern, so its stars and question marks work and
        // case does not matter. The pattern is built once for all cells.
        if (*type == 0 && look.isText()) pattern.emplace(look.text());
        int found = -1;
        forEachStored(o.range, [&](int r, int c) {
            // The position comes from the cell's place in the range, not from a count of visited
            // cells, so gaps count: with 10 in A1 and 30 in A3, MATCH(30,A1:A3,0) is 3.
            const int i = alongRow ? c - o.range.left : r - o.range.top;
            Value v = cellValue(r, c);
            // Cells of another kind are skipped without ending the walk, so the number 5 does not
            // find the text "5".
            if (v.kind() != look.kind()) return true;
            if (*type == 0) {
                bool eq = false;
                if (pattern) {
                    spend(pattern->steps(v.text()) / kWildcardStepsPerUnit);
                    eq = !overBudget && pattern->matchesWhole(v.text());
                } else {
                    eq = compareValues(v, look) == 0;
                }
                if (eq) found = i;
                return !eq;
            }
            int cmp = compareValues(v, look);
            // The approximate types rely on sorted cells visited in order: ascending for a
            // positive type, descending for a negative one. Looking up 25 in 10, 20, 30 remembers
            // 10, then 20, and stops at 30, so the result is 2. In 30, 20, 10 with type -1 it
            // stops at 20 and gives 1.
            if (*type > 0 ? cmp > 0 : cmp < 0) return false;
            found = i;
            return true;
        });
        return found < 0 ? result(err(ErrorCode::NA)) : numberResult(found + 1);
    }
    case Fn::Date: {
        auto y = integer(0, 0);
        if (!y) return result(error);
        auto m = integer(1, 0);
        if (!m) return result(error);
        auto d = integer(2, 0);
        if (!d) return result(error);
        // Years 0 to 1899 are counted from 1900, so 108 means 2008.
        double year = *y < 1900 && *y >= 0 ? *y + 1900 : *y;
        // Months are counted through from year 0, so that those outside 1 to 12 carry into the
        // year. DATE(2023,14,1) gives 24289 months, hence year 2024 and month 2; month 0 of 2023
        // becomes December 2022.
        double months = year * 12 + (*m - 1);
        double y2 = std::floor(months / 12);
        double m2 = months - y2 * 12 + 1;
        // Checked before the conversion to int and before a `QDate` is built from the year.
        if (y2 < 1900 || y2 > 9999) return result(err(ErrorCode::Num));
        // Days are added to the serial of the first of the month, so they may run past either end:
        // day 0 is the last day of the month before. That is why the range is tested again
        // afterwards.
        double serial = dateSerial(QDate(int(y2), int(m2), 1)) + *d - 1;
        if (serial < 0 || serial >= 2958466) return result(err(ErrorCode::Num));
        return numberResult(serial);
    }
    case Fn::DateValue: {
        Value v = value(0);
        if (v.isError()) return result(v);
        if (!v.isText()) return result(err(ErrorCode::Value));
        auto s = parseDateText(v.text());
        // Any time of day in the text is dropped by the floor, leaving a whole day.
        return s ? numberResult(std::floor(*s)) : result(err(ErrorCode::Value));
    }
    case Fn::Year:
    case Fn::Month:
    case Fn::Day: {
        auto x = number(0);
        if (!x) return result(error);
        auto d = dateFromSerial(*x);
        if (!d) return result(err(ErrorCode::Num));
        return numberResult(n.fn == Fn::Year ? d->year : n.fn == Fn::Month ? d->month : d->day);
    }
    case Fn::Today: return numberResult(dateSerial(vesk::today()));
    case Fn::Now: {
        // The clock is read once for both parts; two readings around midnight could join one day's
        // date with another day's time. The time is added as a fraction of the day, so noon is
        // 0.5.
        QDateTime t = vesk::now();
        return numberResult(dateSerial(t.date()) + double(t.time().msecsSinceStartOfDay()) / 86400000.0);
    }
    case Fn::Na: return result(err(ErrorCode::NA));
    case Fn::IsNa: {
        Value v = value(0);
        return result(Value::fromBoolean(v.isError() && v.error() == ErrorCode::NA));
    }
    case Fn::IsLogical: return result(Value::fromBoolean(value(0).isBoolean()));
    case Fn::IsNonText: return result(Value::fromBoolean(!value(0).isText()));
    // Uses `eval`, since `value` would give what the cell holds and not whether it was a
    // reference.
    case Fn::IsRef: return result(Value::fromBoolean(eval(code, kid(0)).isRef));
    case Fn::ErrorType: {
        Value v = value(0);
        // The numeric values of `ErrorCode` are the function's results, so renumbering that enum
        // changes what formulas give. An argument without an error gives #N/A.
        return v.isError() ? numberResult(double(int(v.error()))) : result(err(ErrorCode::NA));
    }
    case Fn::Type: {
        Value v = value(0);
        switch (v.kind()) {
        case Value::Kind::Text: return numberResult(2);
        case Value::Kind::Boolean: return numberResult(4);
        case Value::Kind::Error: return numberResult(16);
        // Numbers and empty cells share type 1.
        default: return numberResult(1);
        }
    }
    case Fn::N: {
        Value v = value(0);
        if (v.isError()) return result(v);
        // Texts and empty cells become 0 instead of failing, unlike arguments read through
        // `number`.
        return numberResult(v.isNumber() || v.isBoolean() ? v.number() : 0);
    }
    case Fn::T: {
        Value v = value(0);
        if (v.isError()) return result(v);
        return result(Value::fromText(v.isText() ? v.text() : QString()));
    }
    case Fn::True: return result(Value::fromBoolean(true));
    case Fn::False: return result(Value::fromBoolean(false));
    case Fn::Clean: {
        auto t = text(0);
        if (!t) return result(error);
        QString out;
        out.reserve(t->size());
        for (QChar c : *t) {
            // Drops the characters below U+0020, among them tabs and line breaks.
            if (c.unicode() >= 0x20) out += c;
        }
        return result(Value::fromText(out));
    }
    case Fn::Proper: {
        auto t = text(0);
        if (!t) return result(error);
        // A letter after a letter is lower case, every other letter upper case ("2-way" gives "2-Way").
        QString out = *t;
        bool afterLetter = false;
        for (QChar& c : out) {
            if (c.isLetter()) {
                c = afterLetter ? c.toLower() : c.toUpper();
                afterLetter = true;
            } else {
                // Anything that is not a letter starts a new word, so "o'neil" gives "O'Neil".
                afterLetter = false;
            }
        }
        return result(Value::fromText(out));
    }
    case Fn::Replace: {
        auto t = text(0);
        if (!t) return result(error);
        auto start = integer(1, 1);
        if (!start) return result(error);
        auto count = integer(2, 0);
        if (!count) return result(error);
        auto with = text(3);
        if (!with) return result(error);
        if (*start < 1 || *count < 0) return result(err(ErrorCode::Value));
        // A start beyond the end appends: REPLACE("abc",10,1,"x") has `from` 3 and nothing to
        // remove, giving "abcx". Within the text, REPLACE("abcdef",2,3,"X") gives "aXef".
        qsizetype from = qsizetype(std::min(*start - 1, double(t->size())));
        qsizetype k = qsizetype(std::min(*count, double(t->size() - from)));
        if (!mayBuildText(qint64(t->size()) - k + with->size())) return result(err(ErrorCode::Value));
        return result(Value::fromText(t->left(from) + *with + t->mid(from + k)));
    }
    case Fn::Substitute: {
        auto t = text(0);
        if (!t) return result(error);
        auto old = text(1);
        if (!old) return result(error);
        auto with = text(2);
        if (!with) return result(error);
        std::optional<double> instance;
        if (argc >= 4) {
            instance = integer(3, 0);
            if (!instance) return result(error);
            if (*instance < 1) return result(err(ErrorCode::Value));
        }
        // An empty search text is found at every place without moving on, so the loop below would
        // not end.
        if (old->isEmpty()) return result(Value::fromText(*t));
        // The places replaced, and so the result's length, before anything is built.
        std::vector<qsizetype> places;
        double seen = 0;
        // The search goes on after the whole match, so matches do not overlap: replacing "aa" by
        // "b" in "aaa" finds one place and gives "ba". If the wanted instance does not exist,
        // `places` stays empty and the text comes back unchanged.
        for (qsizetype at = t->indexOf(*old, 0, Qt::CaseSensitive); at >= 0;
             at = t->indexOf(*old, at + old->size(), Qt::CaseSensitive)) {
            ++seen;
            if (instance && seen != *instance) continue;
            places.push_back(at);
            if (instance) break;
        }
        if (!mayBuildText(qint64(t->size()) + qint64(places.size()) * (with->size() - old->size())))
            return result(err(ErrorCode::Value));
        QString out;
        qsizetype from = 0;
        for (const qsizetype at : places) {
            // Copies the untouched stretch since the last match and then the replacement; the rest
            // after the final match is added on return.
            out += t->mid(from, at - from) + *with;
            from = at + old->size();
        }
        return result(Value::fromText(out + t->mid(from)));
    }
    case Fn::Dollar: {
        auto x = number(0);
        if (!x) return result(error);
        auto d = integer(1, 2);
        if (!d) return result(error);
        if (*d > 127) return result(err(ErrorCode::Value));
        int places = int(std::max(*d, -400.0));
        double r = roundDecimal(*x, places);
        QString body = QStringLiteral("$#,##0");
        if (places > 0) body += u'.' + QString(places, u'0');
        // The second section is for negative numbers, which appear in parentheses without a minus
        // sign: with one decimal the format is "$#,##0.0;($#,##0.0)".
        auto out = formatValue(Value::fromNumber(r), body + u';' + u'(' + body + u')');
        return result(out ? Value::fromText(*out) : err(ErrorCode::Value));
    }
    case Fn::Unknown: break;
    }
    // Reached for `Fn::Unknown`; the other cases return inside the switch.
    return result(err(ErrorCode::Name));
}

}  // namespace vesk::book
