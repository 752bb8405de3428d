// The inside of a workbook: cell storage, compiled formulas, the dependency index and the evaluator.
#pragma once

#include "book/Formula.h"
#include "book/Workbook.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

namespace vesk::book {

struct CellData {
    Value value;               // a constant, or the last result of the formula
    std::int32_t formula = -1; // index into Impl::formulas
    std::uint16_t style = 0;   // index into Impl::styles; 0 is the default format
};

enum class CalcState : std::uint8_t { Clean, Dirty, Busy };

struct FormulaData {
    QString text;  // as written, without the leading '='
    CompiledFormula code;
    int row = 0;
    int col = 0;
    bool alive = false;
    CalcState state = CalcState::Clean;
};

struct RangeDep {
    int top;
    int bottom;
    std::int32_t formula;
};

// The longest text a cell holds (as the spreadsheet programs have it); a formula that would give a
// longer one gives #VALUE!.
inline constexpr qsizetype kMaxTextLength = 32767;

struct DefinedName {
    QString name;
    RangeRef range;
};
// Names compare without regard to case.
struct NameOrder {
    bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};

// What an expression gives: a value, or a reference to cells that a function may read as a range.
struct Operand {
    Operand(Value value = {}) : v(std::move(value)) {}  // NOLINT: a plain value converts
    Operand(Value value, RangeRef r, bool ref) : v(std::move(value)), range(r), isRef(ref) {}
    Value v;
    RangeRef range;
    bool isRef = false;
};

struct Workbook::Impl {
    // --- storage
    std::vector<std::vector<std::int32_t>> grid;  // grid[row][col]: index into cells, -1 for none
    std::vector<CellData> cells;
    std::vector<std::int32_t> freeCells;
    std::vector<FormulaData> formulas;
    std::vector<std::int32_t> freeFormulas;
    std::vector<CellFormat> styles{CellFormat{}};
    std::map<int, double> widths;
    std::map<int, double> heights;
    // The used range (last row and column holding a cell), kept as cells come; -1 when a freed cell may have
    // made it smaller and it must be found again.
    mutable int usedRows = 0;
    mutable int usedCols = 0;
    // The rows that hold cell slots, sorted; found again after a row first gets one.
    std::vector<int> rowsInUse;
    bool rowsInUseStale = false;

    // --- dependencies: single cells by key, ranges by column
    std::unordered_map<std::uint32_t, std::vector<std::int32_t>> cellDeps;
    std::vector<std::vector<RangeDep>> colDeps;

    // --- names and settings
    std::map<QString, DefinedName, NameOrder> names;  // by name without regard to case
    QString sheetName = QStringLiteral("Sheet1");
    bool autoCalc = true;
    IterationSettings iteration;
    bool sheetProtected = false;
    std::optional<RangeRef> printArea;
    bool printFit = false;
    bool printGridLines = false;
    CellRef active{1, 1};
    QList<RangeRef> selection{RangeRef::cell(1, 1)};
    bool modified = false;

    // --- evaluation state
    bool circular = false;
    bool cycleHit = false;
    bool iterating = false;
    double maxDelta = 0;
    const char* stackBase = nullptr;  // where the stack stood when the calculation began
    // Reference chains deeper than the evaluator's limit are cut: the cell at the limit is deferred and every
    // formula that saw it (poisoned) is calculated again once the deferred cells have their values.
    bool poisoned = false;
    std::vector<std::int32_t> deferred;
    // The work a calculation may do: formulas calculated (by their nodes) and cells a range looks at. It grows
    // with the workbook's cells and formulas, so a file's calculation takes time in proportion to its size;
    // a calculation that would take more is cut (`overBudget`) and its formulas show #VALUE!.
    std::int64_t nodeCount = 0;  // the nodes of every live formula
    bool metered = false;        // a calculation is running and counts its work
    std::int64_t workLeft = 0;
    bool overBudget = false;
    void spend(std::int64_t units) {
        if (!metered) return;
        workLeft -= units;
        if (workLeft < 0) overBudget = true;
    }
    // The characters of text a calculation may build, the texts of its formulas' steps and their results
    // together. A workbook read from a file has a budget from the file's size (see Workbook::fromBytes), so
    // that no file of N bytes makes more than a small multiple of N in text: thirty thousand cells of
    // REPT("x",32767) are a few hundred kilobytes of file and would be two gigabytes of text. A workbook
    // built by puts (the program's own) has no such budget.
    std::int64_t textBudget = std::numeric_limits<std::int64_t>::max();
    std::int64_t textLeft = 0;
    bool takeText(qint64 length) {
        if (!metered) return true;
        textLeft -= length;
        if (textLeft < 0) overBudget = true;
        return !overBudget;
    }
    // A text result of `length` characters: false (#VALUE!) when it would be longer than a cell holds or
    // the calculation has no work or text left to build it. Asked before the text is built, so that no
    // formula builds more than a cell's text; each character built costs one unit of work.
    bool mayBuildText(qint64 length) {
        if (length > kMaxTextLength) return false;
        spend(length);
        return takeText(length);
    }

    static std::uint32_t key(int row, int col) { return std::uint32_t(row) << 9 | std::uint32_t(col); }

    std::int32_t find(int row, int col) const {
        if (row < 0 || size_t(row) >= grid.size()) return -1;
        const auto& r = grid[size_t(row)];
        return size_t(col) < r.size() ? r[size_t(col)] : -1;
    }
    const CellData* cell(int row, int col) const {
        std::int32_t i = find(row, col);
        return i < 0 ? nullptr : &cells[size_t(i)];
    }
    CellData& ensure(int row, int col);
    const std::vector<int>& liveRows();
    // Calls visit(row, col) for every cell slot of the range, row by row, left to right, until it answers
    // false; the rest of the range is empty. Only rows and columns that hold cells are looked at.
    template <class Visit>
    void forEachStored(const RangeRef& range, Visit&& visit) {
        const std::vector<int>& rows = liveRows();
        for (auto it = std::lower_bound(rows.begin(), rows.end(), range.top); it != rows.end() && *it <= range.bottom; ++it) {
            const auto& r = grid[size_t(*it)];
            const int last = std::min(range.right, int(r.size()) - 1);
            // A slot looked at costs far less than a formula element: sixteen of them count as one.
            spend(1 + std::max(0, last - range.left + 1) / 16);
            for (int c = range.left; c <= last && !overBudget; ++c) {
                if (r[size_t(c)] < 0) continue;
                spend(1);
                if (!visit(*it, c)) return;
            }
            if (overBudget) return;
        }
    }
    // Frees the cell's slot when it holds nothing and has the default format.
    void dropIfEmpty(int row, int col);
    std::uint16_t styleIndex(const CellFormat& format);

    // --- formulas
    std::optional<RangeRef> lookupName(const QString& name) const;
    NameLookup nameLookup() const;
    // Puts a formula into the cell (replacing what it held); returns the formula's index.
    std::int32_t attachFormula(int row, int col, const QString& text);
    // Removes the cell's formula, if any, keeping its value.
    void detachFormula(int row, int col);
    void registerDeps(std::int32_t f);
    void unregisterDeps(std::int32_t f);
    void recompileNamedFormulas();

    // --- cycles
    struct CycleCheck {
        std::int32_t formula = -1;       // a formula on a cycle (-1: none)
        std::int64_t formulasOnCycles = 0;
    };
    // The formulas that reach themselves through what they read (a cell, a range, a defined name), found
    // in time linear in the formulas and the cells their ranges cover (Tarjan's strongly connected
    // components, walked without recursion). Metered as a calculation is: `overBudget` when the ranges to
    // look through cost more than the workbook's size allows.
    CycleCheck findCycles();

    // --- recalculation
    // Marks the formulas that depend on any of `cells` (transitively) dirty and appends them to `out`.
    void collectDependents(const std::vector<CellRef>& seeds, std::vector<std::int32_t>& out);
    void calculate(std::vector<std::int32_t>& dirty);
    void calculatePass(const std::vector<std::int32_t>& dirty);
    void recalcAll();
    void recalcTimeFormulas();
    // After a put into (row, col): recalculates what depends on it (or only the cell, with manual calculation).
    void afterPut(int row, int col);

    // --- evaluation (Evaluate.cpp, Functions.cpp)
    void computeFormula(std::int32_t f);
    // The cell's value, calculated first when dirty; valid until the next put.
    const Value& cellValue(int row, int col);
    Operand eval(const CompiledFormula& code, std::int32_t node);
    Value evalValue(const CompiledFormula& code, std::int32_t node);
    Value deref(const Operand& o);
    Operand callFunction(const CompiledFormula& code, const Node& node);

    // --- copies
    void copyAllFrom(const Impl& other);
};

// Helpers shared by the evaluator and the functions.
std::optional<double> toNumber(const Value& v);     // arithmetic coercion; nullopt: #VALUE!
QString toText(const Value& v);                    // text coercion (numbers in General)
int compareValues(const Value& a, const Value& b);  // spreadsheet ordering: numbers < texts < logicals

}  // namespace vesk::book
