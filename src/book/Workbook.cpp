// The workbook's public operations: puts and gets, formats, names, selection, protection, copies and files.
#include "book/Workbook.h"

#include <new>

#include "book/NumberFormat.h"
#include "book/WorkbookFile.h"
#include "book/WorkbookImpl.h"
#include "platform/AnsiText.h"
#include "platform/Paths.h"

#include <QFile>
#include <cmath>

namespace vesk::book {

namespace {
// Gives the rest of the program its access to the workbook, whose state lives in one Impl held by
// `d`. A put changes the cell and its formula, calculates what depends on it, then calls
// touched(), which marks the workbook modified and signals. Edits of many cells collect their
// positions as seeds and calculate once at the end, if automatic calculation is on. Loading fills
// and checks a separate Impl and swaps it in only when everything succeeded, so a failed load
// leaves the present workbook as it was.
bool inSheet(int row, int col) { return CellRef{row, col}.isValid(); }

// The characters of text the formulas of a file of N bytes may build: 4 N (8 N bytes), and a million
// for any file; the return template builds a few thousand.
constexpr std::int64_t kTextPerFileByte = 4;
// About a million characters (1048576). A file of 100000 bytes thus gets 400000 + 1048576
// characters.
constexpr std::int64_t kTextForAnyFile = 1 << 20;
// The formulas that may read themselves (through others) in a file: the return template has 18.
constexpr std::int64_t kCycleFormulasForAnyFile = 1000;
// Formulas calculated again by iteration, over the workbook's own cells and formula elements.
constexpr std::int64_t kIteratedFormulasForAnyFile = 10000;
}  // namespace

Workbook::Workbook(QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {}
// Defined here and not in the header because unique_ptr needs the complete Impl to destroy it.
Workbook::~Workbook() = default;

// The signal goes out in both cases; `cells` only decides whether the workbook counts as modified.
// Directly connected slots run inside this call, so it comes last, when the cells are already
// consistent.
void Workbook::touched(bool cells) {
    if (cells) d->modified = true;
    emit changed();
}

// --- puts

void Workbook::setValue(int row, int col, const Value& value) {
    if (!inSheet(row, col)) return;
    // The formula has to go before the value is put: entry() prefers a formula to the value, so
    // one left behind would hide the constant.
    d->detachFormula(row, col);
    if (value.isEmpty()) {
        // A cell that does not exist is not created just to be emptied.
        if (std::int32_t idx = d->find(row, col); idx >= 0) d->cells[size_t(idx)].value = Value();
        d->dropIfEmpty(row, col);
    } else {
        d->ensure(row, col).value = value;
    }
    d->afterPut(row, col);
    touched(true);
}

// An empty text is stored as an empty cell, so it does not come back as a Text value.
void Workbook::setText(int row, int col, const QString& text) {
    setValue(row, col, text.isEmpty() ? Value() : Value::fromText(text));
}

// Infinities and NaN become #NUM! here, so arithmetic results can be passed without a test.
void Workbook::setNumber(int row, int col, double number) {
    setValue(row, col, std::isfinite(number) ? Value::fromNumber(number) : Value::fromError(ErrorCode::Num));
}

void Workbook::setFormula(int row, int col, const QString& formula) {
    if (!inSheet(row, col)) return;
    const QString text = normalizeFormulaText(formula);
    // '=' and blanks is no formula (the file has no line for an empty one): the cell is left without content.
    if (text.isEmpty()) return setValue(row, col, Value());
    // entry() puts the '=' back in front of the stored text.
    d->attachFormula(row, col, text);
    d->afterPut(row, col);
    touched(true);
}

// The order of the tests decides the type. Each branch returns through one of the puts above,
// which do the sheet check, calculation and signal.
void Workbook::setEntry(int row, int col, const QString& entry, bool allowFormulas) {
    if (entry.isEmpty()) return setValue(row, col, Value());
    // A lone "=" is kept as text, and so is "=A1" when formulas are not allowed.
    if (entry.startsWith(u'=') && entry.size() > 1 && allowFormulas) return setFormula(row, col, entry);
    // The quote forces a text: "'12" stores the text 12. A quote alone leaves the cell empty,
    // through setText().
    if (entry.startsWith(u'\'')) return setText(row, col, entry.mid(1));
    if (auto n = parseEntryNumber(entry)) return setNumber(row, col, *n);
    QString t = entry.trimmed();
    if (t.compare(u"TRUE", Qt::CaseInsensitive) == 0) return setValue(row, col, Value::fromBoolean(true));
    if (t.compare(u"FALSE", Qt::CaseInsensitive) == 0) return setValue(row, col, Value::fromBoolean(false));
    if (auto e = parseErrorName(t)) return setValue(row, col, Value::fromError(*e));
    // The text keeps its outer blanks; the trimmed copy served only for the comparisons.
    setText(row, col, entry);
}

void Workbook::clearRange(const RangeRef& range, Clear what) {
    if (!range.isValid()) return;
    std::vector<CellRef> seeds;
    // Rows beyond the grid hold no cells, so clearing a very tall range costs no more than the
    // rows in use.
    for (int r = range.top; r <= std::min(range.bottom, int(d->grid.size()) - 1); ++r) {
        for (int c = range.left; c <= range.right; ++c) {
            std::int32_t idx = d->find(r, c);
            if (idx < 0) continue;
            // Clearing formats alone gives no seeds, as no formula result can change by it.
            if (what != Clear::Formats) {
                d->detachFormula(r, c);
                d->cells[size_t(idx)].value = Value();
                seeds.push_back({r, c});
            }
            if (what != Clear::Contents) d->cells[size_t(idx)].style = 0;
            d->dropIfEmpty(r, c);
        }
    }
    // Calculated once after the whole range is cleared, so no formula is worked out from a
    // half-cleared range.
    if (!seeds.empty() && d->autoCalc) {
        std::vector<std::int32_t> dirty;
        d->collectDependents(seeds, dirty);
        d->calculate(dirty);
    }
    touched(true);
}

// --- gets

Value Workbook::value(int row, int col) const {
    const CellData* c = d->cell(row, col);
    return c ? c->value : Value();
}

// Shows the value with the cell's number format; when the format code cannot be used, the plain
// text of the value appears instead of an error.
QString Workbook::text(int row, int col) const {
    const CellData* c = d->cell(row, col);
    if (!c) return {};
    if (auto t = formatValue(c->value, d->styles[c->style].numberFormat)) return *t;
    return toText(c->value);
}

// Reads texts as typed entries, so "12%" gives 0.12 but a date text gives 0. Errors and empty
// cells give 0 too.
double Workbook::number(int row, int col) const {
    Value v = value(row, col);
    if (v.isNumber() || v.isBoolean()) return v.number();
    if (v.isText()) return parseEntryNumber(v.text()).value_or(0);
    return 0;
}

// The counterpart of setEntry(): a formula or text returned here gives the same cell content when
// typed in again.
QString Workbook::entry(int row, int col) const {
    const CellData* c = d->cell(row, col);
    if (!c) return {};
    if (c->formula >= 0) return u'=' + d->formulas[size_t(c->formula)].text;
    const Value& v = c->value;
    if (!v.isText()) return toText(v);
    // A text that would be read back as something else when typed gets the quote that keeps it a text.
    const QString& t = v.text();
    // The text 12 comes back as "'12", since a bare 12 would be read as a number. A text that
    // starts with a quote gets a second one, because setEntry() removes one.
    bool special = t.startsWith(u'=') || t.startsWith(u'\'') || parseEntryNumber(t)
                   || t.trimmed().compare(u"TRUE", Qt::CaseInsensitive) == 0
                   || t.trimmed().compare(u"FALSE", Qt::CaseInsensitive) == 0 || parseErrorName(t.trimmed());
    return special ? u'\'' + t : t;
}

bool Workbook::hasFormula(int row, int col) const {
    const CellData* c = d->cell(row, col);
    return c && c->formula >= 0;
}

// An address that cannot be parsed reads like an empty cell here and in the two overloads below;
// callers who need the difference must parse it themselves.
QString Workbook::text(const QString& a1) const {
    auto c = CellRef::parse(a1);
    return c ? text(c->row, c->col) : QString();
}

double Workbook::number(const QString& a1) const {
    auto c = CellRef::parse(a1);
    return c ? number(c->row, c->col) : 0;
}

Value Workbook::value(const QString& a1) const {
    auto c = CellRef::parse(a1);
    return c ? value(c->row, c->col) : Value();
}

int Workbook::lastRow() const {
    // A negative count means not known; the result is kept until it is made negative again.
    if (d->usedRows >= 0) return d->usedRows;
    d->usedRows = 0;
    // Goes from the last row upwards and stops at the first that holds a cell, whatever its value.
    // Rows count from 1, so index 0 is not visited and a result of 0 means an empty sheet.
    for (size_t r = d->grid.size(); r-- > 1 && d->usedRows == 0;) {
        for (std::int32_t idx : d->grid[r]) {
            if (idx >= 0) {
                d->usedRows = int(r);
                break;
            }
        }
    }
    return d->usedRows;
}

int Workbook::lastCol() const {
    if (d->usedCols >= 0) return d->usedCols;
    int last = 0;
    for (const auto& row : d->grid) {
        // Looks only at columns beyond the best so far: with last at 5, a row of 9 entries is read
        // at 8, 7 and 6.
        for (size_t c = row.size(); c-- > size_t(last + 1);) {
            if (row[c] >= 0) {
                last = int(c);
                break;
            }
        }
    }
    d->usedCols = last;
    return last;
}

// --- calculation

void Workbook::recalc() {
    // Calculated results are not an edit, so touched(false) signals them without marking the
    // workbook modified.
    d->recalcAll();
    touched(false);
}

void Workbook::recalcTimeFormulas() {
    d->recalcTimeFormulas();
    touched(false);
}

// Turning it on calculates nothing by itself; recalc() brings results up to date after edits made
// while it was off.
void Workbook::setAutoRecalc(bool on) { d->autoCalc = on; }
bool Workbook::autoRecalc() const { return d->autoCalc; }

void Workbook::setIteration(const IterationSettings& settings) {
    d->iteration = settings;
    // At least one pass is kept, and a negative change becomes 0; so does NaN, because of the
    // order of the arguments to max.
    d->iteration.maxIterations = std::max(1, settings.maxIterations);
    d->iteration.maxChange = std::max(0.0, settings.maxChange);
}

IterationSettings Workbook::iteration() const { return d->iteration; }
bool Workbook::circular() const { return d->circular; }

// --- formats

CellFormat Workbook::format(int row, int col) const {
    const CellData* c = d->cell(row, col);
    return c ? d->styles[c->style] : CellFormat{};
}

void Workbook::setFormat(int row, int col, const CellFormat& format) {
    if (!inSheet(row, col)) return;
    // Cells hold only an index into the shared styles. Giving an absent cell a format creates it
    // first, and dropIfEmpty() follows so that no cell stays needlessly.
    d->ensure(row, col).style = d->styleIndex(format);
    d->dropIfEmpty(row, col);
    touched(true);
}

void Workbook::setNumberFormat(const RangeRef& range, const QString& code) {
    if (!range.isValid()) return;
    for (int r = range.top; r <= range.bottom; ++r) {
        for (int c = range.left; c <= range.right; ++c) {
            CellFormat f = format(r, c);
            // "General" in any case is stored as an empty code, so one format does not end up as
            // several styles. The other fields of the format are kept.
            f.numberFormat = code.compare(u"General", Qt::CaseInsensitive) == 0 ? QString() : code;
            d->ensure(r, c).style = d->styleIndex(f);
            d->dropIfEmpty(r, c);
        }
    }
    touched(true);
}

double Workbook::columnWidth(int col) const {
    auto it = d->widths.find(col);
    return it == d->widths.end() ? kDefaultColumnWidth : it->second;
}

void Workbook::setColumnWidth(int col, double characters) {
    // Written as !(characters >= 0) so that NaN is refused as well as negative widths. Zero is
    // accepted.
    if (col < 1 || col > kMaxCols || !(characters >= 0) || characters > 255) return;
    // Only widths that differ from the default are in the map, and columnWidth() relies on a
    // missing entry meaning the default.
    if (characters == kDefaultColumnWidth) d->widths.erase(col);
    else d->widths[col] = characters;
    touched(true);
}

double Workbook::rowHeight(int row) const {
    auto it = d->heights.find(row);
    return it == d->heights.end() ? kDefaultRowHeight : it->second;
}

void Workbook::setRowHeight(int row, double points) {
    // The same rules as for columns: NaN is refused, zero accepted, and the default height removes
    // the entry.
    if (row < 1 || row > kMaxRows || !(points >= 0) || points > 409) return;
    if (points == kDefaultRowHeight) d->heights.erase(row);
    else d->heights[row] = points;
    touched(true);
}

// --- names

bool Workbook::defineName(const QString& name, const QString& refersTo) {
    // A name can stand only for a range; a constant or formula as `refersTo` fails before anything
    // is changed.
    auto range = RangeRef::parse(refersTo.trimmed());
    if (!isValidName(name) || !range) return false;
    defineNameIn(*d, name, *range);
    // The formulas must be compiled with the new range before they are calculated, or they would
    // still read the old one. With automatic calculation off their values wait for recalc().
    d->recompileNamedFormulas();
    if (d->autoCalc) d->recalcAll();
    touched(true);
    return true;
}

void Workbook::removeName(const QString& name) {
    // An unknown name changes nothing, so there is no calculation and no signal.
    if (d->names.erase(name) == 0) return;
    d->recompileNamedFormulas();
    if (d->autoCalc) d->recalcAll();
    touched(true);
}

std::optional<RangeRef> Workbook::nameRange(const QString& name) const { return d->lookupName(name); }

QStringList Workbook::names() const {
    QStringList out;
    // The spelling comes from the entry itself, not from the key it is filed under.
    for (const auto& entry : d->names) out << entry.second.name;
    return out;
}

// --- selection and protection

bool Workbook::selectRange(const QString& nameOrRange) {
    // An address is tried before a name, so a text that parses as a range is not looked up among
    // the names.
    auto range = RangeRef::parse(nameOrRange.trimmed());
    if (!range) range = d->lookupName(nameOrRange.trimmed());
    if (!range) return false;
    setSelection(*range);
    return true;
}

void Workbook::setSelection(const RangeRef& range, std::optional<CellRef> active) {
    if (!range.isValid()) return;
    d->selection = {range};
    // An active cell outside the range is replaced by the top left one. Selecting does not mark
    // the workbook modified.
    d->active = active && range.contains(active->row, active->col) ? *active : range.topLeft();
    emit selectionChanged();
}

// The active cell stays where it was, and the new range may overlap earlier ones.
void Workbook::addSelection(const RangeRef& range) {
    if (!range.isValid()) return;
    d->selection.append(range);
    emit selectionChanged();
}

QList<RangeRef> Workbook::selection() const { return d->selection; }
CellRef Workbook::activeCell() const { return d->active; }

// Also reduces the selection to that single cell.
void Workbook::setActiveCell(int row, int col) {
    if (!inSheet(row, col)) return;
    d->active = {row, col};
    d->selection = {RangeRef::cell(row, col)};
    emit selectionChanged();
}

namespace {
// Applies `change` to the format of every cell of the selection.
template <typename F>
void changeSelectionFormat(Workbook& wb, const QList<RangeRef>& selection, F change) {
    // Each setFormat() signals, so 100 selected cells send changed() 100 times. A cell in two
    // overlapping ranges is changed twice, so `change` should set fixed values and not toggle
    // them.
    for (const RangeRef& r : selection) {
        for (int row = r.top; row <= r.bottom; ++row) {
            for (int col = r.left; col <= r.right; ++col) {
                CellFormat f = wb.format(row, col);
                change(f);
                wb.setFormat(row, col, f);
            }
        }
    }
}
}  // namespace

void Workbook::setSelectionProtection(bool locked, bool hidden) {
    changeSelectionFormat(*this, d->selection, [&](CellFormat& f) { f.locked = locked; f.hidden = hidden; });
}

void Workbook::setSelectionFont(const QString& name, double size, bool bold, bool italic) {
    changeSelectionFormat(*this, d->selection, [&](CellFormat& f) {
        // Arial and size 10 are stored as an empty name and 0, so the default font has one form
        // and makes no extra styles.
        f.fontName = name.compare(u"Arial", Qt::CaseInsensitive) == 0 ? QString() : name;
        f.fontSize = size == 10 ? 0 : size;
        f.bold = bold;
        f.italic = italic;
    });
}

void Workbook::setSheetProtected(bool on) {
    d->sheetProtected = on;
    touched(true);
}

bool Workbook::sheetProtected() const { return d->sheetProtected; }

// Protection stops only locked cells. The puts do not ask this themselves, so code that takes the
// user's typing has to call it first.
bool Workbook::cellEditable(int row, int col) const {
    return inSheet(row, col) && (!d->sheetProtected || !format(row, col).locked);
}

bool Workbook::modified() const { return d->modified; }
void Workbook::setModified(bool on) { d->modified = on; }

// --- printing settings

std::optional<RangeRef> Workbook::printArea() const { return d->printArea; }

bool Workbook::setPrintArea(const QString& range) {
    // A blank text removes the print area, while one that cannot be parsed returns false and keeps
    // the former area.
    if (range.trimmed().isEmpty()) {
        d->printArea.reset();
        return true;
    }
    auto r = RangeRef::parse(range.trimmed());
    if (!r) return false;
    d->printArea = *r;
    return true;
}

bool Workbook::printFit() const { return d->printFit; }
void Workbook::setPrintFit(bool on) { d->printFit = on; }
bool Workbook::printGridLines() const { return d->printGridLines; }
void Workbook::setPrintGridLines(bool on) { d->printGridLines = on; }
QString Workbook::sheetName() const { return d->sheetName; }
void Workbook::setSheetName(const QString& name) { d->sheetName = name; }

// --- files

Status Workbook::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Status::error(QStringLiteral("Cannot open the workbook %1: %2").arg(path, file.errorString()));
    }
    return fromBytes(file.readAll(), path);
}

Status Workbook::write(const QString& path) {
    Status s = writeFileAtomic(path, toBytes());
    // The flag is cleared only after a successful write, so a failed save still counts as unsaved.
    if (s) d->modified = false;
    return s;
}

QByteArray Workbook::toBytes() const { return writeWorkbook(*d); }

Status Workbook::fromBytes(const QByteArray& bytes, const QString& sourceName) {
    // Everything up to the swap works on this copy, so each error return simply discards it.
    auto fresh = std::make_unique<Impl>();
    auto overBudget = [&] {
        // No workbook of ours asks for that much: a file made to hold the program up.
        return Status::error(QStringLiteral("%1: its formulas ask for more calculation than a workbook of its "
                                            "size can need").arg(sourceName));
    };
    try {
        Status s = parseWorkbook(bytes, sourceName, *fresh);
        if (!s) return s;
        // The text its formulas may build: a few times the file (texts are two bytes a character), and a
        // megabyte of characters for a small file.
        fresh->textBudget = kTextPerFileByte * std::int64_t(bytes.size()) + kTextForAnyFile;
        // Cycles are found before anything is calculated, in time linear in the file: a cycle of a hundred
        // thousand cells would otherwise be walked until the calculation's budget ran out.
        const Impl::CycleCheck cycles = fresh->findCycles();
        // The search for cycles can itself exceed the budget; its counts are used only after this
        // test.
        if (fresh->overBudget) return overBudget();
        if (cycles.formulasOnCycles > kCycleFormulasForAnyFile) {
            // The return template has a few formulas that read each other (behind conditions that keep them
            // apart); thousands make a file that would be walked until the calculation's budget ran out.
            const FormulaData& at = fresh->formulas[size_t(cycles.formula)];
            return Status::error(QStringLiteral("%1: its formulas refer to themselves in a circle through %2 cells "
                                                "(cell %3)")
                                     .arg(sourceName)
                                     .arg(cycles.formulasOnCycles)
                                     .arg(CellRef{at.row, at.col}.name()));
        }
        // With iteration the formulas of the cycles are calculated again, as many times as the file asks.
        if (fresh->iteration.enabled && cycles.formulasOnCycles * fresh->iteration.maxIterations >
                                            std::int64_t(fresh->cells.size()) + fresh->nodeCount + kIteratedFormulasForAnyFile)
            return overBudget();
        // Runs after the text budget is set and the cycles are counted. With 1000 cells and 500
        // nodes the iteration limit is 11500, so 100 formulas on cycles at 100 iterations (10000)
        // get here, while 200 such formulas do not.
        fresh->recalcAll();
    } catch (const std::bad_alloc&) {
        // The workbook in use stays as it was.
        return Status::error(QStringLiteral("%1: it asks for more memory than the computer can give").arg(sourceName));
    }
    // recalcAll() reports an exhausted budget through this flag, so it is tested again before the
    // results are accepted.
    if (fresh->overBudget) return overBudget();
    // The former Impl is destroyed here; pointers and references into it are no longer valid.
    d = std::move(fresh);
    d->modified = false;
    // Both signals are sent because the selection was replaced together with the cells, and only
    // after the swap, so that slots see the new workbook.
    emit changed();
    emit selectionChanged();
    return Status::ok();
}

// Puts each line as text into column A from row 1, so "12" or "=A1" in the file is not turned into
// a number or formula. Rows below the last line keep what they had.
Status Workbook::readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Status::error(QStringLiteral("Cannot open the text file %1: %2").arg(path, file.errorString()));
    }
    QStringList lines = splitLines(decodeTextFile(file.readAll()));
    std::vector<CellRef> seeds;
    // Lines beyond the last row of the sheet are dropped without an error.
    for (int i = 0; i < lines.size() && i < kMaxRows; ++i) {
        d->detachFormula(i + 1, 1);
        if (lines[i].isEmpty()) {
            if (std::int32_t idx = d->find(i + 1, 1); idx >= 0) d->cells[size_t(idx)].value = Value();
            d->dropIfEmpty(i + 1, 1);
        } else {
            // Only the value is assigned; the cell's format is not touched.
            d->ensure(i + 1, 1).value = Value::fromText(lines[i]);
        }
        seeds.push_back({i + 1, 1});
    }
    // One calculation serves all lines, which is why the cells are written directly and not
    // through setText().
    if (d->autoCalc) {
        std::vector<std::int32_t> dirty;
        d->collectDependents(seeds, dirty);
        d->calculate(dirty);
    }
    touched(true);
    return Status::ok();
}

// --- copies

void Workbook::copyRange(const Workbook& from, const RangeRef& range, int destRow, int destCol) {
    // Copies values and formats; a formula arrives as its result, so nothing in the target depends
    // on the source.
    if (!range.isValid() || !inSheet(destRow, destCol)) return;
    std::vector<CellRef> seeds;
    for (int r = range.top; r <= range.bottom; ++r) {
        for (int c = range.left; c <= range.right; ++c) {
            // Keeps each cell's offset: with B2:C3 copied to E5, C3 lands at row 5 + 3 - 2 = 6 and
            // column 6, which is F6. Cells that would fall off the sheet are skipped.
            int tr = destRow + r - range.top, tc = destCol + c - range.left;
            if (!inSheet(tr, tc)) continue;
            const CellData* src = from.d->cell(r, c);
            d->detachFormula(tr, tc);
            if (!src) {
                // An absent source cell clears the target's format too, so the target matches the
                // source and not only its values.
                if (std::int32_t idx = d->find(tr, tc); idx >= 0) d->cells[size_t(idx)] = CellData{};
                d->dropIfEmpty(tr, tc);
            } else {
                // The value is copied out first because ensure() may add a cell and move the
                // others, and src points among them when both workbooks are the same.
                Value v = src->value;
                // Style indexes belong to one workbook, so the format itself is looked up in the
                // source and registered here.
                std::uint16_t style = d->styleIndex(from.d->styles[src->style]);
                CellData& dst = d->ensure(tr, tc);
                dst.value = std::move(v);
                dst.style = style;
                d->dropIfEmpty(tr, tc);
            }
            seeds.push_back({tr, tc});
        }
    }
    if (d->autoCalc) {
        std::vector<std::int32_t> dirty;
        d->collectDependents(seeds, dirty);
        d->calculate(dirty);
    }
    touched(true);
}

void Workbook::copyFrom(const Workbook& from) {
    // Copying a workbook onto itself would only mark it modified and signal for nothing.
    if (&from == this) return;
    *d = *from.d;
    // The flag came over with the rest of the source's state, so it is set again here. Formulas
    // and results arrive together, unlike in copyRange(), and no calculation is needed.
    d->modified = true;
    emit changed();
    emit selectionChanged();
}

}  // namespace vesk::book
