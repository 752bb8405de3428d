// The ST-4 window's procedures.
#include "schedules/frmST4.h"

#include <QVariantMap>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "schedules/ScheduleCellsB.h"
#include "schedules/ScheduleFrame.h"
#include "worksheet/ReturnCells.h"

namespace vesk::schedules {

namespace {
constexpr Cell N15 = MpeaCells::Marker, N21{21, 14}, O21{21, 15};
double readST4(const book::Workbook& book, Cell c) { return cellTextNumber(book, c.row, c.col); }
}  // namespace

// The base kind is not stored anywhere of its own; it is worked out from which of N21 and O21 is
// non-zero. okSt4Choice writes "0" to both for the state base, so flag 1 with two zeros reads back
// as State. An entered base of 0 comes back as State too.
St4Choice loadSt4Choice(const book::Workbook& book) {
    St4Choice c;
    switch (gbl().gblST4Flag) {
    case 0:
        c.base = St4Base::State;
        break;
    case 1: {
        const double n21 = readST4(book, N21), o21 = readST4(book, O21);
        if (n21 != 0) {
            c.base = St4Base::SalesOnly;
            c.amount = n21;
        } else if (o21 != 0) {
            c.base = St4Base::TaxIncluded;
            c.amount = o21;
        } else {
            c.base = St4Base::State;
        }
        break;
    }
    // Any other flag leaves base empty, which the caller must test before using it.
    default:
        break;
    }
    return c;
}

double st4EnteredBase(const book::Workbook& book) { return readST4(book, N21); }

bool okSt4Choice(book::Workbook& book, dao::Recordset& record, St4Base base, double amount, bool cancel) {
    // ST4Flag is written before any cell or global changes, so returning here leaves the workbook
    // and gblST4Flag agreeing with each other as they were.
    if (!writeFields(record, {{"ST4Flag", cancel ? 0 : 1}})) return false;
    const QString zero = QStringLiteral("0");
    if (cancel) {
        enterCell(book, N15, zero);
        gbl().gblST4Flag = 0;
        putText(book, N21, zero);
        putText(book, O21, zero);
        return true;
    }
    enterCell(book, N15, QStringLiteral("1"));
    figureMpeaByIteration(book);
    AddAttachedSchedule(book, QStringLiteral("ST-4"));
    const QString amountText = amountEntry(amount);
    // At most one of the two cells gets the amount, which is what lets loadSt4Choice recover the
    // kind. SalesOnly with 1200 puts 1200 in N21 and "0" in O21; State puts "0" in both and
    // ignores the amount.
    putText(book, N21, base == St4Base::SalesOnly ? amountText : zero);
    putText(book, O21, base == St4Base::TaxIncluded ? amountText : zero);
    gbl().gblST4Flag = 1;
    return true;
}

}  // namespace vesk::schedules
