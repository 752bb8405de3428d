// Compiled formulas: a formula's text parsed once into a flat tree of nodes that the evaluator walks.
#pragma once

#include "book/CellRef.h"
#include "book/Value.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vesk::book {

enum class Op : std::uint8_t {
    Number, Text, Boolean, Error, Missing,  // constants; Missing is an empty argument
    Ref, Range,                             // a cell or a range of the sheet
    BadName,                                // a name that is not defined: #NAME?
    Neg, Plus, Percent,                     // unary
    Add, Sub, Mul, Div, Pow, Concat, Eq, Ne, Lt, Le, Gt, Ge,  // binary
    Call,                                   // function `fn` with `argc` arguments
};

// The functions the engine knows.
enum class Fn : std::uint8_t {
    If, And, Or, Not, IsErr, IsError, IsNumber, IsText, IsBlank, Round, RoundUp, RoundDown, Int, Trunc, Abs, Mod,
    Sum, Max, Min, Find, Search, Exact, Left, Mid, Right, Len, Rept, Trim, Upper, Lower, Value, Text, Fixed, Char,
    Code, Concatenate, Choose, Index, Match, Date, DateValue, Year, Month, Day, Today, Now,
    Na, IsNa, IsLogical, IsNonText, IsRef, ErrorType, Type, N, T, True, False, Clean, Proper, Replace, Substitute,
    Dollar, Unknown
};

struct Node {
    explicit Node(Op o) : op(o) {}
    Op op;
    Fn fn = Fn::Unknown;
    std::uint16_t argc = 0;
    std::int32_t first = 0;  // Call and operators: index of the first child in `Formula::kids`; Text: string index
    double number = 0;       // Number, Boolean (0/1), Error (the code)
    RangeRef range;          // Ref (single cell) and Range
};

struct CompiledFormula {
    std::vector<Node> nodes;
    std::vector<std::int32_t> kids;
    std::vector<QString> texts;
    std::int32_t root = -1;
    bool isVolatile = false;   // TODAY, NOW
    bool usesNames = false;    // refers to a defined name (compiled again when names change)
    ErrorCode parseError = ErrorCode::Value;  // the cell's value when root < 0
    std::vector<RangeRef> precedents;  // every cell and range the formula reads
};

// Looks up a defined name (case-insensitive).
using NameLookup = std::function<std::optional<RangeRef>(const QString&)>;

// Parses `text` (without the leading '='). A formula that cannot be parsed gives root < 0 with parseError set.
CompiledFormula compileFormula(const QString& text, const NameLookup& names);

}  // namespace vesk::book
