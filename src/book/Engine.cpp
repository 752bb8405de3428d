// The engine of a workbook: cell storage, formulas and their dependency index, and recalculation with cycle
// detection and iterative calculation.
#include "book/WorkbookImpl.h"

#include <algorithm>
#include <cmath>

namespace vesk::book {

namespace {
// The work a calculation may do for each cell and formula node of the workbook (see Impl::spend). The
// return template's whole calculation does about one unit for each; iterating a cycle a hundred times, a
// hundred.
constexpr std::int64_t kWorkPerItem = 1024;

// Where this call stands on the machine stack: the frame's own address, never a local's (the address
// sanitizer keeps locals on a separate stack of its own when it watches for their use after return).
const char* machineStackHere() { return static_cast<const char*>(__builtin_frame_address(0)); }
}  // namespace

// Returns the cell's data, creating it when needed. The grid holds indexes into `cells`, with -1
// for a place without a cell, and each row is only as long as its rightmost column ever asked for.
// Slots given up by dropIfEmpty are used again before `cells` grows.
CellData& Workbook::Impl::ensure(int row, int col) {
    if (grid.size() <= size_t(row)) grid.resize(size_t(row) + 1);
    auto& r = grid[size_t(row)];
    if (r.empty()) rowsInUseStale = true;
    if (r.size() <= size_t(col)) r.resize(size_t(col) + 1, -1);
    if (r[size_t(col)] >= 0) return cells[size_t(r[size_t(col)])];
    std::int32_t idx;
    if (!freeCells.empty()) {
        idx = freeCells.back();
        freeCells.pop_back();
        cells[size_t(idx)] = CellData{};
    } else {
        idx = std::int32_t(cells.size());
        cells.emplace_back();
    }
    r[size_t(col)] = idx;
    // A negative extent means unknown. It must stay so here: raising it to this row would hide
    // cells further down.
    if (usedRows >= 0) usedRows = std::max(usedRows, row);
    if (usedCols >= 0) usedCols = std::max(usedCols, col);
    return cells[size_t(idx)];
}

// Lists the rows with storage in ascending order, rebuilt only after a row got its first cell. A
// row whose cells were all dropped stays listed, because dropIfEmpty does not shorten it.
const std::vector<int>& Workbook::Impl::liveRows() {
    if (rowsInUseStale) {
        rowsInUse.clear();
        for (size_t r = 0; r < grid.size(); ++r) {
            if (!grid[r].empty()) rowsInUse.push_back(int(r));
        }
        rowsInUseStale = false;
    }
    return rowsInUse;
}

void Workbook::Impl::dropIfEmpty(int row, int col) {
    std::int32_t idx = find(row, col);
    if (idx < 0) return;
    const CellData& c = cells[size_t(idx)];
    // A cell that has only a format is kept; style 0 is the default and needs no cell.
    if (c.formula >= 0 || !c.value.isEmpty() || c.style != 0) return;
    grid[size_t(row)][size_t(col)] = -1;
    cells[size_t(idx)] = CellData{};
    freeCells.push_back(idx);
    // Only a cell on the edge can shrink the used area, and finding the new edge takes a search,
    // so the extent is just marked unknown.
    if (row == usedRows) usedRows = -1;
    if (col == usedCols) usedCols = -1;
}

// Equal formats share one index, found by a linear search.
std::uint16_t Workbook::Impl::styleIndex(const CellFormat& format) {
    for (size_t i = 0; i < styles.size(); ++i) {
        if (styles[i] == format) return std::uint16_t(i);
    }
    if (styles.size() >= 65535) return 0;  // no room for more formats: the default
    styles.push_back(format);
    return std::uint16_t(styles.size() - 1);
}

std::optional<RangeRef> Workbook::Impl::lookupName(const QString& name) const {
    const auto it = names.find(name);
    if (it == names.end()) return std::nullopt;
    return it->second.range;
}

NameLookup Workbook::Impl::nameLookup() const {
    return [this](const QString& name) { return lookupName(name); };
}

// Compiles the text and ties it to the cell. The old formula is detached first, so that its
// dependency entries and its share of nodeCount go with it. Nothing is calculated here: the
// formula is left Dirty for the caller to pass to calculate.
std::int32_t Workbook::Impl::attachFormula(int row, int col, const QString& text) {
    detachFormula(row, col);
    std::int32_t f;
    if (!freeFormulas.empty()) {
        f = freeFormulas.back();
        freeFormulas.pop_back();
    } else {
        f = std::int32_t(formulas.size());
        formulas.emplace_back();
    }
    FormulaData& fd = formulas[size_t(f)];
    fd.text = text;
    fd.code = compileFormula(text, nameLookup());
    nodeCount += std::int64_t(fd.code.nodes.size());
    fd.row = row;
    fd.col = col;
    fd.alive = true;
    fd.state = CalcState::Dirty;
    CellData& c = ensure(row, col);
    c.formula = f;
    // Needs the compiled code, whose precedents it enters in the index.
    registerDeps(f);
    return f;
}

void Workbook::Impl::detachFormula(int row, int col) {
    std::int32_t idx = find(row, col);
    if (idx < 0 || cells[size_t(idx)].formula < 0) return;
    std::int32_t f = cells[size_t(idx)].formula;
    // Both this and the node count read the compiled code, so they come before the reset that
    // erases it. The cell keeps its last value.
    unregisterDeps(f);
    nodeCount -= std::int64_t(formulas[size_t(f)].code.nodes.size());
    formulas[size_t(f)] = FormulaData{};
    freeFormulas.push_back(f);
    cells[size_t(idx)].formula = -1;
}

// Indexes the formula under what it reads. Single cells go into a map by cell; a range adds its
// row span to each column it crosses, so A71:G112 makes seven entries {71, 112, f} and not one for
// each of its 294 cells.
void Workbook::Impl::registerDeps(std::int32_t f) {
    for (const RangeRef& r : formulas[size_t(f)].code.precedents) {
        if (r.isSingleCell()) {
            cellDeps[key(r.top, r.left)].push_back(f);
            continue;
        }
        if (colDeps.size() <= size_t(r.right)) colDeps.resize(size_t(r.right) + 1);
        for (int c = r.left; c <= r.right; ++c) colDeps[size_t(c)].push_back({r.top, r.bottom, f});
    }
}

void Workbook::Impl::unregisterDeps(std::int32_t f) {
    for (const RangeRef& r : formulas[size_t(f)].code.precedents) {
        if (r.isSingleCell()) {
            auto it = cellDeps.find(key(r.top, r.left));
            if (it == cellDeps.end()) continue;
            auto& v = it->second;
            v.erase(std::remove(v.begin(), v.end(), f), v.end());
            // An empty list is removed, so the map holds only cells that some formula reads.
            if (v.empty()) cellDeps.erase(it);
            continue;
        }
        for (int c = r.left; c <= r.right && size_t(c) < colDeps.size(); ++c) {
            auto& v = colDeps[size_t(c)];
            // This takes out all of the formula's entries in the column, also those of its other
            // ranges, which are being removed anyway.
            v.erase(std::remove_if(v.begin(), v.end(), [f](const RangeDep& d) { return d.formula == f; }), v.end());
        }
    }
}

void Workbook::Impl::recompileNamedFormulas() {
    for (size_t f = 0; f < formulas.size(); ++f) {
        FormulaData& fd = formulas[f];
        if (!fd.alive || !fd.code.usesNames) continue;
        // A name may now stand for another range, so the old entries must go while the old
        // precedents are still there to find them. The formulas are not marked Dirty or calculated
        // here.
        unregisterDeps(std::int32_t(f));
        nodeCount -= std::int64_t(fd.code.nodes.size());
        fd.code = compileFormula(fd.text, nameLookup());
        nodeCount += std::int64_t(fd.code.nodes.size());
        registerDeps(std::int32_t(f));
    }
}

// Follows the index from the seeds and appends each formula that depends on them, directly or
// through others. With B1 reading A1 and C1 reading B1, the seed A1 yields B1 and C1.
void Workbook::Impl::collectDependents(const std::vector<CellRef>& seeds, std::vector<std::int32_t>& out) {
    std::vector<CellRef> queue = seeds;
    auto visit = [&](std::int32_t f) {
        FormulaData& fd = formulas[size_t(f)];
        // Dirty also serves as the visited mark, which ends the walk on a cycle. A formula that
        // was Dirty beforehand is therefore not appended, and the caller must have listed it.
        if (fd.state == CalcState::Dirty) return;
        fd.state = CalcState::Dirty;
        out.push_back(f);
        queue.push_back({fd.row, fd.col});
    };
    while (!queue.empty()) {
        CellRef c = queue.back();
        queue.pop_back();
        auto it = cellDeps.find(key(c.row, c.col));
        if (it != cellDeps.end()) {
            for (std::int32_t f : it->second) visit(f);
        }
        if (size_t(c.col) < colDeps.size()) {
            for (const RangeDep& d : colDeps[size_t(c.col)]) {
                if (c.row >= d.top && c.row <= d.bottom) visit(d.formula);
            }
        }
    }
}

// Calculates the listed formulas, which must already be marked Dirty. The sort gives a fixed order
// by row and column, on which the results of a cycle can depend; without a cycle, cellValue
// calculates whatever is needed first.
void Workbook::Impl::calculate(std::vector<std::int32_t>& dirty) {
    std::sort(dirty.begin(), dirty.end(), [this](std::int32_t a, std::int32_t b) {
        const FormulaData& x = formulas[size_t(a)];
        const FormulaData& y = formulas[size_t(b)];
        return x.row != y.row ? x.row < y.row : x.col < y.col;
    });
    cycleHit = false;
    iterating = iteration.enabled;
    maxDelta = 0;
    metered = true;
    // The allowance grows with the workbook: 10 cells and 5 nodes give 1024 * 16 = 16384 units.
    workLeft = kWorkPerItem * (std::int64_t(cells.size()) + nodeCount + 1);
    textLeft = textBudget;
    overBudget = false;
    calculatePass(dirty);
    if (cycleHit && iteration.enabled) {
        // Repeat until the largest change is below the limit or the iterations are used up.
        for (int it = 1; it < iteration.maxIterations && maxDelta >= iteration.maxChange && !overBudget; ++it) {
            // The pass above was the first iteration, so a limit of 100 allows 99 more here. The
            // largest change starts again from 0, or an early big one would keep the loop going.
            maxDelta = 0;
            // Only the state is reset. The values stay, as a cycle reads the previous pass's
            // results from them.
            for (std::int32_t f : dirty) formulas[size_t(f)].state = CalcState::Dirty;
            calculatePass(dirty);
        }
    }
    metered = false;
    if (overBudget) {
        // What was calculated before the cut may rest on cells that were not: none of it is shown.
        for (std::int32_t f : dirty) {
            FormulaData& fd = formulas[size_t(f)];
            // Clean although not calculated: a read then does not start the work again, and a
            // later change can still reach the formula through collectDependents.
            fd.state = CalcState::Clean;
            cells[size_t(find(fd.row, fd.col))].value = Value::fromError(ErrorCode::Value);
        }
        deferred.clear();
    }
    circular = cycleHit;
    iterating = false;
}

void Workbook::Impl::calculatePass(const std::vector<std::int32_t>& dirty) {
    // Stack use is measured from this frame, the common starting point of all the evaluations
    // below.
    stackBase = machineStackHere();
    for (std::int32_t f : dirty) {
        // One computeFormula call also settles the Dirty formulas it reads, so later entries are
        // often Clean by now. A formula built on a deferred cell stays Dirty and goes round again.
        while (formulas[size_t(f)].state == CalcState::Dirty && !overBudget) {
            poisoned = false;
            computeFormula(f);
            // Cells cut off at the depth limit, deepest first, each from an empty stack; a cell that had to
            // defer a deeper one goes back under it.
            while (!deferred.empty()) {
                std::int32_t d = deferred.back();
                deferred.pop_back();
                const size_t mark = deferred.size();
                if (formulas[size_t(d)].state == CalcState::Dirty) computeFormula(d);
                // If X was taken off and had to defer Y, the list holds Y and X is inserted below
                // it. Y is then calculated first, and X finds its value ready.
                if (formulas[size_t(d)].state == CalcState::Dirty) deferred.insert(deferred.begin() + std::ptrdiff_t(mark), d);
            }
        }
    }
    stackBase = nullptr;
}

void Workbook::Impl::recalcAll() {
    std::vector<std::int32_t> dirty;
    dirty.reserve(formulas.size());
    for (size_t f = 0; f < formulas.size(); ++f) {
        if (!formulas[f].alive) continue;
        formulas[f].state = CalcState::Dirty;
        dirty.push_back(std::int32_t(f));
    }
    // Every live formula is in the list already, so there are no dependents to collect.
    calculate(dirty);
}

void Workbook::Impl::recalcTimeFormulas() {
    std::vector<std::int32_t> dirty;
    std::vector<CellRef> seeds;
    for (size_t f = 0; f < formulas.size(); ++f) {
        FormulaData& fd = formulas[f];
        if (!fd.alive || !fd.code.isVolatile) continue;
        // Marked before collectDependents runs, so that a volatile formula that reads another one
        // is not listed twice.
        fd.state = CalcState::Dirty;
        dirty.push_back(std::int32_t(f));
        seeds.push_back({fd.row, fd.col});
    }
    collectDependents(seeds, dirty);
    calculate(dirty);
}

// Calculates after a change to one cell. The cell's own formula is listed first, since
// collectDependents adds only its readers. With autoCalc off the readers keep their old values.
void Workbook::Impl::afterPut(int row, int col) {
    std::vector<std::int32_t> dirty;
    const CellData* c = cell(row, col);
    if (c && c->formula >= 0) {
        formulas[size_t(c->formula)].state = CalcState::Dirty;
        dirty.push_back(c->formula);
    }
    if (autoCalc) collectDependents({CellRef{row, col}}, dirty);
    calculate(dirty);
}

// --- cycles

Workbook::Impl::CycleCheck Workbook::Impl::findCycles() {
    // Finds the strongly connected components of the formulas by Tarjan's method, with its own
    // list of frames in place of recursion, so a long chain cannot use up the machine stack.
    // `order` numbers the formulas as they are entered; `low` is the smallest number found to be
    // reachable on the stack. If A1 and B1 read each other, they get 0 and 1, B1's low falls to 0,
    // and A1 heads a component of two.
    CycleCheck found;
    const size_t n = formulas.size();
    std::vector<std::int32_t> order(n, -1), low(n, 0);
    std::vector<char> onStack(n, 0), selfLoop(n, 0);
    std::vector<std::int32_t> stack;
    struct Frame {
        std::int32_t f;
        std::vector<std::int32_t> next;  // the formulas it reads
        size_t at = 0;
    };
    std::vector<Frame> frames;
    std::int32_t counter = 0;
    metered = true;
    // The search has the same allowance as a calculation. If it runs out, the result covers only
    // the cycles found so far.
    workLeft = kWorkPerItem * (std::int64_t(cells.size()) + nodeCount + 1);
    overBudget = false;
    auto formulaAt = [this](int row, int col) {
        const std::int32_t idx = find(row, col);
        return idx < 0 ? -1 : cells[size_t(idx)].formula;
    };
    auto enter = [&](std::int32_t f) {
        order[size_t(f)] = low[size_t(f)] = counter++;
        stack.push_back(f);
        onStack[size_t(f)] = 1;
        Frame frame{f, {}, 0};
        for (const RangeRef& r : formulas[size_t(f)].code.precedents) {
            spend(1);
            if (r.isSingleCell()) {
                if (const std::int32_t g = formulaAt(r.top, r.left); g >= 0) frame.next.push_back(g);
                continue;
            }
            // Only stored cells are visited, so a range over mostly empty rows costs little.
            forEachStored(r, [&](int row, int col) {
                if (const std::int32_t g = formulaAt(row, col); g >= 0) frame.next.push_back(g);
                return true;
            });
        }
        frames.push_back(std::move(frame));
    };
    for (size_t start = 0; start < n && !overBudget; ++start) {
        if (!formulas[start].alive || order[start] >= 0) continue;
        enter(std::int32_t(start));
        while (!frames.empty() && !overBudget) {
            Frame& top = frames.back();
            const std::int32_t v = top.f;
            if (top.at < top.next.size()) {
                // The position moves on before enter is called, because adding a frame can
                // relocate the one `top` refers to.
                const std::int32_t w = top.next[top.at++];
                // A component of one formula is a cycle only if the formula reads itself, which
                // the member count cannot show.
                if (w == v) selfLoop[size_t(v)] = 1;
                if (order[size_t(w)] < 0) enter(w);  // `top` is not used after this
                else if (onStack[size_t(w)]) low[size_t(v)] = std::min(low[size_t(v)], order[size_t(w)]);
                continue;
            }
            if (low[size_t(v)] == order[size_t(v)]) {
                // v heads a component: the formulas above it on the stack are its members.
                std::int64_t members = 0;
                std::int32_t w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[size_t(w)] = 0;
                    ++members;
                } while (w != v);
                // A formula on no cycle forms a component of its own and is not counted.
                if (members > 1 || selfLoop[size_t(v)]) {
                    found.formulasOnCycles += members;
                    if (found.formula < 0) found.formula = v;
                }
            }
            frames.pop_back();
            if (!frames.empty()) {
                const std::int32_t u = frames.back().f;
                // A finished formula hands its low to the one that reads it; this is how a link
                // back to an earlier formula reaches the head of the cycle.
                low[size_t(u)] = std::min(low[size_t(u)], low[size_t(v)]);
            }
        }
    }
    metered = false;
    return found;
}

// --- evaluation of one formula

namespace {
// Stack the evaluation may use before a reference chain is cut and resumed from an empty stack.
constexpr std::ptrdiff_t kStackBudget = 1 << 20;

// The absolute value makes the direction in which the stack grows irrelevant.
std::ptrdiff_t stackUsed(const char* base) { return std::abs(base - machineStackHere()); }
}

// Evaluates one formula and stores the result in its cell. Reading a Dirty cell during eval leads
// through cellValue back into this function, so precedents are finished first.
void Workbook::Impl::computeFormula(std::int32_t f) {
    FormulaData& fd = formulas[size_t(f)];
    spend(1 + std::int64_t(fd.code.nodes.size()));
    // Set before eval: a chain of references that returns to this formula is recognised as
    // circular by this state.
    fd.state = CalcState::Busy;
    const bool outerPoisoned = poisoned;
    // Cleared so that it tells of this formula's own reads alone; the saved flag is merged back at
    // the end, as the formula that called for this one may already rest on a deferred cell.
    poisoned = false;
    Value result;
    if (fd.code.root < 0) {
        result = Value::fromError(fd.code.parseError);
    } else {
        result = deref(eval(fd.code, fd.code.root));
    }
    // A formula that only refers to an empty cell shows 0.
    if (result.isEmpty()) result = Value::fromNumber(0);
    // A text kept in the cell counts against the text budget as well (a formula may copy a long text).
    if (result.isText() && !takeText(result.text().size())) result = Value::fromError(ErrorCode::Value);
    // `formulas` is not resized while evaluating, but the reference is taken again for clarity
    FormulaData& after = formulas[size_t(f)];
    CellData& c = cells[size_t(find(after.row, after.col))];
    if (iterating) {
        if (c.value.isNumber() && result.isNumber()) {
            maxDelta = std::max(maxDelta, std::fabs(c.value.number() - result.number()));
        } else if (!(c.value == result)) {
            // A change that is not between two numbers has no size, so it counts as one above the
            // limit and forces another iteration.
            maxDelta = std::max(maxDelta, iteration.maxChange + 1);
        }
    }
    c.value = std::move(result);
    // A result built on a deferred cell is provisional: the formula is calculated again.
    after.state = poisoned ? CalcState::Dirty : CalcState::Clean;
    // The mark passes up to the formula reading this one, so everything built on the provisional
    // value is calculated again.
    poisoned = poisoned || outerPoisoned;
}

// Gives the value of a cell, first calculating a formula that is still Dirty. Each such step nests
// deeper on the machine stack, hence the depth check.
const Value& Workbook::Impl::cellValue(int row, int col) {
    static const Value kEmpty;
    static const Value kZero = Value::fromNumber(0);
    std::int32_t idx = find(row, col);
    if (idx < 0) return kEmpty;
    std::int32_t f = cells[size_t(idx)].formula;
    if (f >= 0) {
        CalcState st = formulas[size_t(f)].state;
        if (st == CalcState::Dirty) {
            // No further formula is started once the allowance is spent, so the nested evaluations
            // unwind; calculate then replaces the results with errors.
            if (overBudget) return kEmpty;
            if (stackBase && stackUsed(stackBase) > kStackBudget) {
                deferred.push_back(f);
                poisoned = true;
                return kEmpty;
            }
            computeFormula(f);
        } else if (st == CalcState::Busy) {
            // A circular reference: with iteration the previous result is used, otherwise 0.
            cycleHit = true;
            // For A1 = A1+1 holding 5, iteration reads 5 and gives 6; without it the reference
            // counts as 0 and the result is 1.
            if (!iterating) return kZero;
        }
    }
    return cells[size_t(idx)].value;
}

}  // namespace vesk::book
