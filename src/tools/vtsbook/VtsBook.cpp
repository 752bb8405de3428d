// vtsbook commands: show, put, check, names. Dates can be fixed with --today so outputs compare.
#include "tools/vtsbook/VtsBook.h"

#include "book/Workbook.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"

#include <memory>

namespace vesk::tools {

using book::CellRef;
using book::RangeRef;
using book::Workbook;

namespace {

const char* const kUsage =
    "usage: vtsbook [--today YYYY-MM-DD] COMMAND FILE [ARGS]\n"
    "  show FILE [RANGE...]          cells with their entry and shown text (all used cells without a range)\n"
    "  put FILE CELL=ENTRY... [-o OUT]   put entries as typed (a leading ' keeps a text), recalculate and\n"
    "                                write OUT (FILE itself without -o)\n"
    "  check FILE                    read the file; report errors, circular references and error cells\n"
    "  names FILE                    the defined names\n"
    "  --help                        this text\n";

// The range is clipped to the used area, so asking for the whole sheet walks just the used cells
// and a range beyond them prints nothing. Empty cells are skipped, and formulas also show their
// result.
void showRange(const Workbook& wb, const RangeRef& r, QTextStream& out) {
    const int bottom = std::min(r.bottom, wb.lastRow());
    const int right = std::min(r.right, wb.lastCol());
    for (int row = r.top; row <= bottom; ++row) {
        for (int col = r.left; col <= right; ++col) {
            const QString entry = wb.entry(row, col);
            if (entry.isEmpty()) continue;
            const QString name = CellRef{row, col}.name();
            if (wb.hasFormula(row, col)) out << name << "\t" << entry << "\t-> " << wb.text(row, col) << "\n";
            else out << name << "\t" << entry << "\n";
        }
    }
}

}  // namespace

// Returns 0 when the command ran, 1 when a file could not be read or written or a range is
// unknown, and 2 for wrong usage. Results go to out and complaints to err.
int runVtsBook(const QStringList& argsIn, QTextStream& out, QTextStream& err) {
    QStringList args = argsIn;
    QString unknown;
    switch (checkOptions(args, {{"--today", true}, {"-o", true}}, &unknown)) {
    case OptionCheck::Help: out << kUsage; return 0;
    case OptionCheck::Refused: err << "vtsbook: unknown option " << unknown << "\n" << kUsage; return 2;
    case OptionCheck::Run: break;
    }
    // Declared before the reset guard below, so it is destroyed after it: the global clock is
    // unset while the object it points to still exists.
    std::unique_ptr<FixedClock> clock;
    // The date is recognised only in front of the command. It is then cut off, so the code below
    // finds the command at index 0 and the file at index 1.
    if (args.size() >= 2 && args[0] == QLatin1String("--today")) {
        QDate day = QDate::fromString(args[1], Qt::ISODate);
        if (!day.isValid()) {
            err << "vtsbook: --today wants YYYY-MM-DD\n";
            return 2;
        }
        clock = std::make_unique<FixedClock>(QDateTime(day, QTime(12, 0)));
        setClock(clock.get());
        args = args.mid(2);
    }
    // Puts the clock back on every return path below, which matters when the function is called
    // more than once in a process. Without --today the guard does nothing.
    struct ClockReset {
        bool active;
        ~ClockReset() { if (active) setClock(nullptr); }
    } reset{clock != nullptr};
    if (args.size() < 2) {
        err << kUsage;
        return 2;
    }
    const QString command = args[0];
    const QString path = args[1];
    Workbook wb;
    // The file is read before the command is looked at, so an unreadable file with an unknown
    // command returns 1 rather than 2.
    if (Status s = wb.read(path); !s) {
        err << "vtsbook: " << s.message() << "\n";
        return 1;
    }
    if (command == QLatin1String("show")) {
        if (args.size() == 2) {
            showRange(wb, RangeRef{1, 1, book::kMaxRows, book::kMaxCols}, out);
            return 0;
        }
        for (const QString& a : args.mid(2)) {
            // Cell notation is tried before defined names, so a name that also reads as a range is
            // taken as the range. Ranges listed before an unknown one have already been printed.
            auto r = RangeRef::parse(a);
            if (!r) r = wb.nameRange(a);
            if (!r) {
                err << "vtsbook: \"" << a << "\" is neither a range nor a defined name\n";
                return 1;
            }
            showRange(wb, *r, out);
        }
        return 0;
    }
    if (command == QLatin1String("put")) {
        QString target = path;
        for (int i = 2; i < args.size(); ++i) {
            // May stand between the entries as well as after them; if it is repeated, the last one
            // counts.
            if (args[i] == QLatin1String("-o")) {
                if (i + 1 >= args.size()) {
                    err << kUsage;
                    return 2;
                }
                target = args[++i];
                continue;
            }
            // Splits at the first equals sign, so a formula keeps its own: "A1==B1+1" puts "=B1+1"
            // into A1. "A1=" gives an empty entry, and "=5" is refused because no cell stands
            // before the sign.
            const qsizetype eq = args[i].indexOf(u'=');
            auto cell = eq > 0 ? CellRef::parse(args[i].left(eq)) : std::nullopt;
            // Nothing has been written at this point, so one bad argument leaves the file as it
            // was even if earlier entries were accepted.
            if (!cell) {
                err << "vtsbook: \"" << args[i] << "\" is not CELL=ENTRY\n";
                return 2;
            }
            wb.setEntry(cell->row, cell->col, args[i].mid(eq + 1));
        }
        // One recalculation after all the entries, so the order in which they are given does not
        // leave results in between in the written file.
        wb.recalc();
        if (Status s = wb.write(target); !s) {
            err << "vtsbook: " << s.message() << "\n";
            return 1;
        }
        return 0;
    }
    if (command == QLatin1String("check")) {
        int errors = 0;
        const int lastRow = wb.lastRow();
        const int lastCol = wb.lastCol();
        for (int row = 1; row <= lastRow; ++row) {
            for (int col = 1; col <= lastCol; ++col) {
                // Counts formulas whose result is an error; an error value in a cell without a
                // formula is not reported.
                if (wb.hasFormula(row, col) && wb.value(row, col).isError()) {
                    out << CellRef{row, col}.name() << "\t" << wb.entry(row, col) << "\t-> " << wb.text(row, col) << "\n";
                    ++errors;
                }
            }
        }
        if (wb.circular()) out << "circular references: yes\n";
        out << "ok: " << lastRow << " rows, " << lastCol << " columns, " << errors << " formulas with errors\n";
        // Cells with errors and circular references do not change the exit status, so a script has
        // to read the output to notice them.
        return 0;
    }
    if (command == QLatin1String("names")) {
        for (const QString& n : wb.names()) out << n << "\t" << wb.nameRange(n)->name(true) << "\n";
        return 0;
    }
    err << kUsage;
    return 2;
}

}  // namespace vesk::tools
