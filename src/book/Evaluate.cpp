// The evaluator: operators with the spreadsheet programs' coercions and error propagation.
#include "book/NumberFormat.h"
#include "book/WorkbookImpl.h"

#include <cmath>

namespace vesk::book {

// Gives nullopt both for an error and for text that does not read as a number, so a caller that
// must pass the original error on has to test isError first, as eval does.
std::optional<double> toNumber(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Empty: return 0.0;
    case Value::Kind::Number:
    case Value::Kind::Boolean: return v.number();
    case Value::Kind::Text: return parseNumberText(v.text());
    case Value::Kind::Error: return std::nullopt;
    }
    return std::nullopt;
}

QString toText(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Empty: return {};
    case Value::Kind::Number: return formatGeneral(v.number());
    case Value::Kind::Text: return v.text();
    case Value::Kind::Boolean: return v.boolean() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Value::Kind::Error: return errorName(v.error());
    }
    return {};
}

namespace {

// Order of unlike kinds: numbers below texts below logicals. Errors would share 0 with numbers,
// but eval returns them before it compares.
int rank(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Text: return 1;
    case Value::Kind::Boolean: return 2;
    default: return 0;
    }
}

// Numbers equal to 15 significant digits compare equal, as in the spreadsheet programs (0.1+0.2 = 0.3).
int compareNumbers(double a, double b) {
    if (a == b) return 0;
    double scale = std::max(std::fabs(a), std::fabs(b));
    // The tolerance is relative: 0.1+0.2 differs from 0.3 by about 5.6e-17, under 0.3 * 1e-15 =
    // 3e-16, so the two count as equal.
    if (std::fabs(a - b) <= scale * 1e-15) return 0;
    return a < b ? -1 : 1;
}

}  // namespace

int compareValues(const Value& a0, const Value& b0) {
    // An empty cell is 0 beside a number, "" beside a text and FALSE beside a logical.
    Value a = a0, b = b0;
    // With both sides empty, a becomes the number 0 here, and the next line then sees a number and
    // makes b 0 too, so two empty cells are equal.
    if (a.isEmpty()) a = b.isText() ? Value::fromText({}) : b.isBoolean() ? Value::fromBoolean(false) : Value::fromNumber(0);
    if (b.isEmpty()) b = a.isText() ? Value::fromText({}) : a.isBoolean() ? Value::fromBoolean(false) : Value::fromNumber(0);
    int ra = rank(a), rb = rank(b);
    // Unlike kinds are ordered by rank alone and no text is converted: the text "5" is greater
    // than the number 5, and than any other number.
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 1) {
        int c = a.text().compare(b.text(), Qt::CaseInsensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return compareNumbers(a.number(), b.number());
}

// Turns an operand into one value. A range of several cells has no single value and gives #VALUE!.
Value Workbook::Impl::deref(const Operand& o) {
    if (!o.isRef) return o.v;
    if (!o.range.isSingleCell()) return Value::fromError(ErrorCode::Value);
    return cellValue(o.range.top, o.range.left);
}

Value Workbook::Impl::evalValue(const CompiledFormula& code, std::int32_t node) {
    return deref(eval(code, node));
}

namespace {

// An overflow or an undefined result, such as a negative number raised to 0.5, becomes #NUM! here,
// so no infinity or NaN gets into a Value.
Value numberResult(double x) {
    if (!std::isfinite(x)) return Value::fromError(ErrorCode::Num);
    return Value::fromNumber(x);
}

// Addition and subtraction drop the binary noise left when two nearly equal amounts cancel (0.3-0.1-0.2 is 0).
double cancel(double result, double a, double b) {
    // In 0.3-0.1-0.2 the last step leaves about -2.8e-17, below 0.2 * 1e-15 = 2e-16, and becomes
    // 0.
    double scale = std::max(std::fabs(a), std::fabs(b));
    if (result != 0 && std::fabs(result) < scale * 1e-15) return 0;
    return result;
}

}  // namespace

// Walks the tree recursively from the node at index; the parser's limit on tree depth bounds the
// recursion. The index must be a real node: a formula that failed to parse has root -1, which
// would read outside nodes.
Operand Workbook::Impl::eval(const CompiledFormula& code, std::int32_t index) {
    const Node& n = code.nodes[size_t(index)];
    auto kid = [&](int k) { return code.kids[size_t(n.first + k)]; };
    switch (n.op) {
    case Op::Number: return {Value::fromNumber(n.number)};
    // In a text node first is an index into texts, while operators use it as the start of their
    // run in kids.
    case Op::Text: return {Value::fromText(code.texts[size_t(n.first)])};
    case Op::Boolean: return {Value::fromBoolean(n.number != 0)};
    case Op::Error: return {Value::fromError(ErrorCode(int(n.number)))};
    case Op::Missing: return {Value()};
    case Op::BadName: return {Value::fromError(ErrorCode::Name)};
    case Op::Ref:
    // The reference is handed back unread, so that a caller can take the whole range; evalValue
    // reads the cell when a plain value is wanted.
    case Op::Range: return {Value(), n.range, true};
    case Op::Call: return callFunction(code, n);
    case Op::Neg:
    case Op::Plus:
    case Op::Percent: {
        Value a = evalValue(code, kid(0));
        if (a.isError()) return {a};
        auto x = toNumber(a);
        if (!x) return {Value::fromError(ErrorCode::Value)};
        // Plus only checks that the operand converts and then returns it unchanged, so +TRUE stays
        // a logical.
        if (n.op == Op::Plus) return {a};
        return {numberResult(n.op == Op::Neg ? -*x : *x / 100)};
    }
    default: break;
    }
    Value a = evalValue(code, kid(0));
    Value b = evalValue(code, kid(1));
    // Both operands are evaluated by now, and when both are errors the left one wins.
    if (a.isError()) return {a};
    if (b.isError()) return {b};
    switch (n.op) {
    case Op::Concat: {
        QString left = toText(a);
        const QString right = toText(b);
        // The length is checked before the joined string is built, and in 64 bits so that the sum
        // cannot overflow.
        if (!mayBuildText(qint64(left.size()) + right.size())) return {Value::fromError(ErrorCode::Value)};
        return {Value::fromText(left + right)};
    }
    case Op::Eq: return {Value::fromBoolean(compareValues(a, b) == 0)};
    case Op::Ne: return {Value::fromBoolean(compareValues(a, b) != 0)};
    case Op::Lt: return {Value::fromBoolean(compareValues(a, b) < 0)};
    case Op::Le: return {Value::fromBoolean(compareValues(a, b) <= 0)};
    case Op::Gt: return {Value::fromBoolean(compareValues(a, b) > 0)};
    case Op::Ge: return {Value::fromBoolean(compareValues(a, b) >= 0)};
    default: break;
    }
    auto x = toNumber(a);
    auto y = toNumber(b);
    // Errors have already returned above, so a missing number here means text that does not read
    // as one.
    if (!x || !y) return {Value::fromError(ErrorCode::Value)};
    switch (n.op) {
    case Op::Add: return {numberResult(cancel(*x + *y, *x, *y))};
    case Op::Sub: return {numberResult(cancel(*x - *y, *x, *y))};
    case Op::Mul: return {numberResult(*x * *y)};
    case Op::Div:
        if (*y == 0) return {Value::fromError(ErrorCode::Div0)};
        return {numberResult(*x / *y)};
    case Op::Pow:
        // Both zero cases come before std::pow, which would give 1 for 0^0 and an infinity for
        // 0^-1, the latter then shown as #NUM! instead of #DIV/0!.
        if (*x == 0 && *y == 0) return {Value::fromError(ErrorCode::Num)};
        if (*x == 0 && *y < 0) return {Value::fromError(ErrorCode::Div0)};
        return {numberResult(std::pow(*x, *y))};
    default: break;
    }
    return {Value::fromError(ErrorCode::Value)};
}

}  // namespace vesk::book
