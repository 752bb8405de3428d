// The motor fuel window's procedures.
#include "schedules/frmGas.h"

#include <QVariantMap>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "schedules/ScheduleCellsB.h"
#include "schedules/ScheduleFrame.h"
#include "worksheet/ReturnCells.h"

namespace vesk::schedules {

namespace {

namespace gas {
// Each Cell is row first, then column counted from 1, so {313, 12} is L313.
constexpr Cell L313{313, 12}, L314{314, 12};
constexpr Cell N311{311, 14}, N312{312, 14}, N313{313, 14};
constexpr Cell O312{312, 15}, O313{313, 15};
constexpr Cell P312{312, 16};
constexpr Cell Q312{312, 17}, Q313{313, 17}, Q314{314, 17}, Q319{319, 17};
constexpr Cell R314{314, 18}, S314{314, 19}, T314{314, 20};
constexpr Cell H39{39, 8};
}  // namespace gas

double read(const book::Workbook& book, Cell c) { return cellTextNumber(book, c.row, c.col); }
void enter(book::Workbook& book, Cell c, double v) { enterAmount(book, c, v); }
double field(const dao::Recordset& rs, const char* name) {
    return recordValue(&rs, QString::fromLatin1(name), 0).toDouble();
}

}  // namespace

// The figures come from two sources. GHolHR, GasHR and DieHR are taken from the record, so
// whatever P312, N312 and O312 hold is not looked at. DieHR90_99 is the exception among the rates:
// it is read from Q312, although okGasFigures stores it in the record as well.
GasFigures loadGasFigures(const book::Workbook& book, const dao::Recordset& record) {
    using namespace gas;
    GasFigures f;
    f.GHolHR = field(record, "GHolHR");
    f.GasHR = field(record, "GasHR");
    f.DieHR = field(record, "DieHR");
    f.GHolGal = read(book, L313);
    f.GHolRec = read(book, L314);
    f.GasGal = read(book, N313);
    f.DieGal = read(book, O313);
    f.BioDGal90_99 = read(book, Q313);
    f.BioDRec90_99 = read(book, Q314);
    f.DieHR90_99 = read(book, Q312);
    f.BioDRec1_89 = read(book, T314);
    f.BioDRec100 = read(book, S314);
    f.MajEthRec = read(book, R314);
    f.Prepaid = read(book, H39);
    f.cancel = false;
    return f;
}

double localMotorFuelDeduction(const book::Workbook& book) {
    using namespace gas;
    const double gholGal = read(book, L313);
    // The gallons of L313 count in two terms. With Q319 at 20, N311 at 0.01, P312 at 0.02 and 1000
    // gallons, the result is 20 + 10 + 20 = 50.
    return read(book, Q319) + read(book, N311) * gholGal + read(book, P312) * gholGal;
}

// The order matters: the record is written first, and a failure returns before a cell or
// gblCancelGas is touched, so record, workbook and flag do not drift apart.
bool okGasFigures(book::Workbook& book, dao::Recordset& record, const GasFigures& f) {
    using namespace gas;
    if (f.cancel) {
        if (!writeFields(record, {{"GHolHR", 0.0}, {"GasHR", 0.0}, {"DieHR", 0.0}, {"x90_99DieHR", 0.0},
                                  {"CancelGas", 1}}))
            return false;
        for (Cell c : {L313, L314, P312, N313, N312, O313, O312}) enterCell(book, c, QStringLiteral("0"));
        gbl().gblCancelGas = 1;
        return true;
    }
    if (!writeFields(record, {{"GHolHR", f.GHolHR}, {"GasHR", f.GasHR}, {"DieHR", f.DieHR},
                              {"x90_99DieHR", f.DieHR90_99}, {"CancelGas", 0}}))
        return false;
    enter(book, L313, f.GHolGal);
    enter(book, L314, f.GHolRec);
    enter(book, P312, f.GHolHR);
    enter(book, N313, f.GasGal);
    enter(book, N312, f.GasHR);
    enter(book, O313, f.DieGal);
    enter(book, O312, f.DieHR);
    enter(book, Q313, f.BioDGal90_99);
    enter(book, Q314, f.BioDRec90_99);
    enter(book, Q312, f.DieHR90_99);
    enter(book, T314, f.BioDRec1_89);
    enter(book, S314, f.BioDRec100);
    enter(book, R314, f.MajEthRec);
    enter(book, H39, f.Prepaid);
    gbl().gblCancelGas = 0;
    // The deduction below depends on Q319 and N311, which are not entered here. With automatic
    // recalculation off, formulas in them would still show results from before these entries.
    if (!book.autoRecalc()) book.recalc();
    // Pressing OK again does not double the name, since AddAttachedSchedule ignores one that is
    // already in the text.
    if (localMotorFuelDeduction(book) > 0) AddAttachedSchedule(book, QStringLiteral("HR MFT"));
    return true;
}

std::optional<QString> pst2TotalForPrepaid(const book::Workbook& mainBook) {
    if (gbl().gblMultiLocFlag != 0) return std::nullopt;
    // The test uses the cell's number, while the caller gets its text, so the box receives the
    // total as the cell shows it.
    if (cellNumber(mainBook, PST2Block::kTotal) == 0) return std::nullopt;
    return cellText(mainBook, PST2Block::kTotal);
}

}  // namespace vesk::schedules
