// The formula parser: spreadsheet syntax (A1 references, ranges, names, operators, functions) into a flat tree.
#include "book/Formula.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace vesk::book {

namespace {

// An entry of the function table; both argument limits are inclusive and are checked while
// parsing.
struct FnInfo {
    const char* name;
    Fn fn;
    int minArgs;
    int maxArgs;
};

constexpr int kMany = 255;
// The longest formula text the spreadsheet programs take.
constexpr qsizetype kMaxFormulaLength = 8192;

// Names must be in ASCII capitals: call raises only the typed name to capitals before comparing,
// so a small letter here would never match.
const FnInfo kFunctions[] = {
    {"IF", Fn::If, 1, 3}, {"AND", Fn::And, 1, kMany}, {"OR", Fn::Or, 1, kMany}, {"NOT", Fn::Not, 1, 1},
    {"ISERR", Fn::IsErr, 1, 1}, {"ISERROR", Fn::IsError, 1, 1}, {"ISNUMBER", Fn::IsNumber, 1, 1},
    {"ISTEXT", Fn::IsText, 1, 1}, {"ISBLANK", Fn::IsBlank, 1, 1}, {"ROUND", Fn::Round, 2, 2},
    {"ROUNDUP", Fn::RoundUp, 2, 2}, {"ROUNDDOWN", Fn::RoundDown, 2, 2}, {"INT", Fn::Int, 1, 1},
    {"TRUNC", Fn::Trunc, 1, 2}, {"ABS", Fn::Abs, 1, 1}, {"MOD", Fn::Mod, 2, 2}, {"SUM", Fn::Sum, 1, kMany},
    {"MAX", Fn::Max, 1, kMany}, {"MIN", Fn::Min, 1, kMany}, {"FIND", Fn::Find, 2, 3},
    {"SEARCH", Fn::Search, 2, 3}, {"EXACT", Fn::Exact, 2, 2}, {"LEFT", Fn::Left, 1, 2}, {"MID", Fn::Mid, 3, 3},
    {"RIGHT", Fn::Right, 1, 2}, {"LEN", Fn::Len, 1, 1}, {"REPT", Fn::Rept, 2, 2}, {"TRIM", Fn::Trim, 1, 1},
    {"UPPER", Fn::Upper, 1, 1}, {"LOWER", Fn::Lower, 1, 1}, {"VALUE", Fn::Value, 1, 1}, {"TEXT", Fn::Text, 2, 2},
    {"FIXED", Fn::Fixed, 1, 3}, {"CHAR", Fn::Char, 1, 1}, {"CODE", Fn::Code, 1, 1},
    {"CONCATENATE", Fn::Concatenate, 1, kMany}, {"CHOOSE", Fn::Choose, 2, kMany}, {"INDEX", Fn::Index, 2, 3},
    {"MATCH", Fn::Match, 2, 3}, {"DATE", Fn::Date, 3, 3}, {"DATEVALUE", Fn::DateValue, 1, 1},
    {"YEAR", Fn::Year, 1, 1}, {"MONTH", Fn::Month, 1, 1}, {"DAY", Fn::Day, 1, 1}, {"TODAY", Fn::Today, 0, 0},
    {"NOW", Fn::Now, 0, 0}, {"NA", Fn::Na, 0, 0}, {"ISNA", Fn::IsNa, 1, 1}, {"ISLOGICAL", Fn::IsLogical, 1, 1},
    {"ISNONTEXT", Fn::IsNonText, 1, 1}, {"ISREF", Fn::IsRef, 1, 1}, {"ERROR.TYPE", Fn::ErrorType, 1, 1},
    {"TYPE", Fn::Type, 1, 1}, {"N", Fn::N, 1, 1}, {"T", Fn::T, 1, 1}, {"TRUE", Fn::True, 0, 0},
    {"FALSE", Fn::False, 0, 0}, {"CLEAN", Fn::Clean, 1, 1}, {"PROPER", Fn::Proper, 1, 1},
    {"REPLACE", Fn::Replace, 4, 4}, {"SUBSTITUTE", Fn::Substitute, 3, 4}, {"DOLLAR", Fn::Dollar, 1, 2},
};

// Thrown from any depth of the parser and caught in compileFormula, so it does not leave that
// function.
struct ParseError {
    ErrorCode code;
};

// Recursive descent with one method per precedence level, loosest first: expr for comparisons,
// then concat, additive, multiplicative, power, prefix and primary. Each returns the index of the
// node it added, and operands are added before their operator. On failure the output is left half
// filled, and compileFormula discards it.
class Parser {
public:
    Parser(const QString& text, const NameLookup& names, CompiledFormula& out) : s_(text), names_(names), f_(out) {}

    void run() {
        std::int32_t root = expr();
        skip();
        // Anything left after a full expression, as in "1 2", makes the formula invalid.
        if (i_ < s_.size()) throw ParseError{ErrorCode::Value};
        f_.root = root;
    }

private:
    // Bounds the parser's own recursion through parentheses, arguments and signs. The tree has its
    // own limit because a long "1+1+1+..." does not nest while parsing, yet its tree grows one
    // level with each operator.
    static constexpr int kMaxNesting = 200;
    static constexpr int kMaxTreeDepth = 1000;
    // Runs parallel to f_.nodes and holds the height of the tree below each node, so nodes may
    // only be appended through add.
    std::vector<int> depths_;
    QStringView s_;
    qsizetype i_ = 0;
    int depth_ = 0;
    const NameLookup& names_;
    CompiledFormula& f_;

    void skip() { while (i_ < s_.size() && (s_[i_] == u' ' || s_[i_] == u'\t' || s_[i_] == u'\n' || s_[i_] == u'\r')) ++i_; }
    bool peek(char16_t c) { skip(); return i_ < s_.size() && s_[i_] == c; }
    bool eat(char16_t c) { if (peek(c)) { ++i_; return true; } return false; }
    [[noreturn]] void fail(ErrorCode c = ErrorCode::Value) { throw ParseError{c}; }

    std::int32_t add(Node n, int depth = 1) {
        // The evaluator walks the tree recursively: a tree deeper than this is refused.
        if (depth > kMaxTreeDepth) fail();
        f_.nodes.push_back(n);
        depths_.push_back(depth);
        return std::int32_t(f_.nodes.size() - 1);
    }
    int depthOf(std::int32_t node) const { return depths_[size_t(node)]; }
    // The operands are complete when this runs, so their own children are already in kids and l
    // and r land side by side, as the evaluator expects from first.
    std::int32_t binary(Op op, std::int32_t l, std::int32_t r) {
        Node n{op};
        n.argc = 2;
        n.first = std::int32_t(f_.kids.size());
        f_.kids.push_back(l);
        f_.kids.push_back(r);
        return add(n, std::max(depthOf(l), depthOf(r)) + 1);
    }
    std::int32_t unary(Op op, std::int32_t a) {
        Node n{op};
        n.argc = 1;
        n.first = std::int32_t(f_.kids.size());
        f_.kids.push_back(a);
        return add(n, depthOf(a) + 1);
    }

    std::int32_t expr() {
        std::int32_t l = concat();
        for (;;) {
            skip();
            Op op;
            // The two-character operators are tried first; otherwise "<=" would be read as '<' and
            // parsing would fail at '='.
            if (s_.mid(i_).startsWith(u"<>")) { op = Op::Ne; i_ += 2; }
            else if (s_.mid(i_).startsWith(u"<=")) { op = Op::Le; i_ += 2; }
            else if (s_.mid(i_).startsWith(u">=")) { op = Op::Ge; i_ += 2; }
            else if (eat(u'=')) op = Op::Eq;
            else if (eat(u'<')) op = Op::Lt;
            else if (eat(u'>')) op = Op::Gt;
            else return l;
            // Comparisons group from the left: 1<2=TRUE means (1<2)=TRUE.
            l = binary(op, l, concat());
        }
    }
    std::int32_t concat() {
        std::int32_t l = additive();
        while (eat(u'&')) l = binary(Op::Concat, l, additive());
        return l;
    }
    std::int32_t additive() {
        std::int32_t l = multiplicative();
        for (;;) {
            if (eat(u'+')) l = binary(Op::Add, l, multiplicative());
            else if (eat(u'-')) l = binary(Op::Sub, l, multiplicative());
            else return l;
        }
    }
    std::int32_t multiplicative() {
        std::int32_t l = power();
        for (;;) {
            if (eat(u'*')) l = binary(Op::Mul, l, power());
            else if (eat(u'/')) l = binary(Op::Div, l, power());
            else return l;
        }
    }
    // Groups from the left, so 2^3^2 is 8^2 = 64. A sign binds tighter than '^', which makes -2^2
    // equal to 4 and lets 2^-1 parse.
    std::int32_t power() {
        std::int32_t l = prefix();
        while (eat(u'^')) l = binary(Op::Pow, l, prefix());
        return l;
    }
    std::int32_t prefix() {
        // Nesting deeper than the spreadsheet programs allow is refused rather than risking the stack.
        if (++depth_ > kMaxNesting) fail();
        std::int32_t p;
        if (eat(u'-')) {
            p = unary(Op::Neg, prefix());
        } else if (eat(u'+')) {
            p = unary(Op::Plus, prefix());
        } else {
            // The percent sign binds tighter than a leading sign, and it may be repeated: -5% is
            // -(5%).
            p = primary();
            while (eat(u'%')) p = unary(Op::Percent, p);
        }
        --depth_;
        return p;
    }

    std::int32_t number() {
        qsizetype start = i_;
        while (i_ < s_.size() && s_[i_].isDigit()) ++i_;
        if (i_ < s_.size() && s_[i_] == u'.') { ++i_; while (i_ < s_.size() && s_[i_].isDigit()) ++i_; }
        if (i_ < s_.size() && (s_[i_] == u'e' || s_[i_] == u'E')) {
            // An 'e' without digits after it is not an exponent, so the position goes back to it
            // and the number ends before it.
            qsizetype save = i_++;
            if (i_ < s_.size() && (s_[i_] == u'+' || s_[i_] == u'-')) ++i_;
            if (i_ < s_.size() && s_[i_].isDigit()) { while (i_ < s_.size() && s_[i_].isDigit()) ++i_; }
            else i_ = save;
        }
        char buf[64];
        qsizetype len = i_ - start;
        // A literal of 64 characters or more does not fit the buffer and is refused.
        if (len >= qsizetype(sizeof buf)) fail();
        for (qsizetype k = 0; k < len; ++k) buf[k] = char(s_[start + k].unicode());
        double v = 0;
        auto res = std::from_chars(buf, buf + len, v);
        // A number too large for a double, such as 1e999, is refused here as well. from_chars does
        // not depend on the locale, so the point is always the decimal sign.
        if (res.ec != std::errc() || res.ptr != buf + len) fail();
        Node n{Op::Number};
        n.number = v;
        return add(n);
    }

    std::int32_t text() {
        ++i_;  // opening quote
        QString t;
        for (;;) {
            qsizetype close = s_.indexOf(u'"', i_);
            if (close < 0) fail();
            t += s_.mid(i_, close - i_);
            i_ = close + 1;
            if (i_ < s_.size() && s_[i_] == u'"') {  // a doubled quote stands for one
                t += u'"';
                ++i_;
                continue;
            }
            break;
        }
        Node n{Op::Text};
        n.first = std::int32_t(f_.texts.size());
        f_.texts.push_back(std::move(t));
        return add(n);
    }

    // Includes '$' for absolute references and '.' for names such as ERROR.TYPE.
    static bool wordChar(QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$' || c == u'\\';
    }

    QStringView word() {
        qsizetype start = i_;
        while (i_ < s_.size() && wordChar(s_[i_])) ++i_;
        return s_.mid(start, i_ - start);
    }

    // $?letters$?digits: the shape of a cell name, whether inside the sheet or not.
    static bool looksLikeCell(QStringView w) {
        qsizetype k = 0;
        if (k < w.size() && w[k] == u'$') ++k;
        qsizetype letters = k;
        while (k < w.size() && w[k].unicode() < 128 && w[k].isLetter()) ++k;
        // At most three letters: ABC1 has the shape of a cell, while ABCD1 is taken for a defined
        // name.
        if (k == letters || k - letters > 3) return false;
        if (k < w.size() && w[k] == u'$') ++k;
        qsizetype digits = k;
        while (k < w.size() && w[k].isDigit()) ++k;
        return k == w.size() && k > digits;
    }

    // Every reference in the formula passes through here and is recorded in precedents, once for
    // each time it occurs.
    std::int32_t rangeNode(RangeRef r) {
        Node n{r.isSingleCell() ? Op::Ref : Op::Range};
        n.range = r;
        f_.precedents.push_back(r);
        return add(n);
    }

    // The code travels in the number field, and eval casts it back to an ErrorCode.
    std::int32_t errorNode(ErrorCode code) {
        Node n{Op::Error};
        n.number = double(int(code));
        return add(n);
    }

    std::int32_t primary() {
        skip();
        if (i_ >= s_.size()) fail();
        QChar c = s_[i_];
        if (c.isDigit() || (c == u'.' && i_ + 1 < s_.size() && s_[i_ + 1].isDigit())) return number();
        if (c == u'"') return text();
        if (c == u'(') {
            ++i_;
            std::int32_t e = expr();
            if (!eat(u')')) fail();
            return e;
        }
        if (c == u'#') {
            // Tries each error name in turn in either case, which relies on the codes from Null to
            // NA being consecutive.
            for (int code = int(ErrorCode::Null); code <= int(ErrorCode::NA); ++code) {
                QString name = errorName(ErrorCode(code));
                if (s_.mid(i_, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
                    i_ += name.size();
                    return errorNode(ErrorCode(code));
                }
            }
            fail();
        }
        if (c == u'\'') {
            // 'sheet name'!  -- the one sheet: the prefix is skipped
            qsizetype close = s_.indexOf(u'\'', i_ + 1);
            if (close < 0 || close + 1 >= s_.size() || s_[close + 1] != u'!') fail();
            i_ = close + 2;
        }
        QStringView w = word();
        if (w.isEmpty()) fail();
        // An unquoted sheet prefix is dropped in the same way; its name is not checked.
        if (i_ < s_.size() && s_[i_] == u'!') {
            ++i_;
            w = word();
            if (w.isEmpty()) fail();
        }
        // Comes before the tests for logicals and cells, so that TRUE() is a call and a function
        // name shaped like a cell is not taken for one. Spaces before the parenthesis are allowed.
        if (peek(u'(')) return call(w);
        if (w.compare(u"TRUE", Qt::CaseInsensitive) == 0 || w.compare(u"FALSE", Qt::CaseInsensitive) == 0) {
            Node n{Op::Boolean};
            n.number = w.size() == 4 ? 1 : 0;
            return add(n);
        }
        if (looksLikeCell(w)) {
            auto a = CellRef::parse(w);
            std::optional<CellRef> b = a;
            bool bad = !a;
            if (peek(u':')) {
                ++i_;
                skip();
                QStringView w2 = word();
                // After a ':' something shaped like a cell must follow; a defined name there is a
                // syntax error.
                if (!looksLikeCell(w2)) fail();
                b = CellRef::parse(w2);
                bad = bad || !b;
            }
            // A reference with the right shape that CellRef cannot parse becomes a #REF! node and
            // not a syntax error, so the rest of the formula still evaluates.
            if (bad) return errorNode(ErrorCode::Ref);
            // The corners are put in order, so B3:A1 is the same range as A1:B3.
            return rangeNode({std::min(a->row, b->row), std::min(a->col, b->col), std::max(a->row, b->row),
                              std::max(a->col, b->col)});
        }
        // a defined name
        f_.usesNames = true;
        auto r = names_ ? names_(w.toString()) : std::nullopt;
        // An unknown name still compiles and gives #NAME? when evaluated. usesNames is set either
        // way, so the result is known to depend on the names.
        if (!r) return add(Node{Op::BadName});
        return rangeNode(*r);
    }

    std::int32_t call(QStringView name) {
        const FnInfo* info = nullptr;
        for (const FnInfo& fi : kFunctions) {
            if (std::strlen(fi.name) != size_t(name.size())) continue;
            bool same = true;
            for (qsizetype k = 0; k < name.size() && same; ++k) {
                char16_t c = name[k].unicode();
                if (c >= 'a' && c <= 'z') c = char16_t(c - 'a' + 'A');
                same = c == char16_t(fi.name[k]);
            }
            if (same) {
                info = &fi;
                break;
            }
        }
        ++i_;  // '('
        // The arguments are gathered here first, because nested calls append to kids while they
        // are parsed; the indices are then inserted as one unbroken run.
        std::vector<std::int32_t> args;
        skip();
        if (!eat(u')')) {
            for (;;) {
                skip();
                // An argument left out keeps its place as a Missing node: IF(A1,,2) has three
                // arguments. Empty parentheses give none at all.
                if (peek(u',') || peek(u')')) args.push_back(add(Node{Op::Missing}));
                else args.push_back(expr());
                if (eat(u',')) continue;
                if (eat(u')')) break;
                fail();
            }
        }
        // An unknown function is #NAME? where it is called, so that ISERROR and the like can catch it.
        if (info && (int(args.size()) < info->minArgs || int(args.size()) > info->maxArgs)) fail();
        if (info && (info->fn == Fn::Today || info->fn == Fn::Now)) f_.isVolatile = true;
        Node n{Op::Call};
        n.fn = info ? info->fn : Fn::Unknown;
        // Fits 16 bits even for an unknown function, because every argument after the first needs
        // a comma and the text is limited to 8192 characters.
        n.argc = std::uint16_t(args.size());
        n.first = std::int32_t(f_.kids.size());
        f_.kids.insert(f_.kids.end(), args.begin(), args.end());
        int depth = 0;
        for (std::int32_t a : args) depth = std::max(depth, depthOf(a));
        return add(n, depth + 1);
    }
};

}  // namespace

// Reports a syntax error in the result and not by an exception: parseError is set and root is -1,
// so callers must check before evaluating.
CompiledFormula compileFormula(const QString& text, const NameLookup& names) {
    CompiledFormula f;
    // Only estimates that save reallocations; the vectors still grow when a formula needs more.
    f.nodes.reserve(size_t(text.size() / 6 + 4));
    f.kids.reserve(size_t(text.size() / 8 + 4));
    try {
        if (text.size() > kMaxFormulaLength) throw ParseError{ErrorCode::Value};
        Parser(text, names, f).run();
    } catch (const ParseError& e) {
        // Kept across the reset, so that a formula that failed after meeting a name is still
        // marked as using names; its nodes and precedents are dropped.
        bool usesNames = f.usesNames;
        f = CompiledFormula();
        f.usesNames = usesNames;
        f.parseError = e.code;
        f.root = -1;
    }
    return f;
}

}  // namespace vesk::book
