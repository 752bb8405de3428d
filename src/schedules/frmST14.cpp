// The ST-14 window's procedures.
#include "schedules/frmST14.h"

#include "dao/Recordset.h"
#include "schedules/ScheduleFrame.h"

namespace vesk::schedules {

using namespace st14cells;

// The base cell and the kind start at N32 and SalesOnly, and just 3 and 1 move them. A stored 0,
// left by a cancel, therefore opens like 2, on N32, which the cancel has set to 0.
ST14Entry LoadST14(const book::Workbook& book, int flag) {
    ST14Entry e;
    Cell base = N32;
    if (flag == 3) {
        e.kind = ST14Kind::TaxOnly;
        base = P32;
    } else if (flag == 1) {
        e.kind = ST14Kind::TaxIncl;
        base = O32;
    }
    e.ctlST14Amt = cellNumber(book, base);
    return e;
}

bool OkST14(book::Workbook& book, book::Workbook* home, dao::Recordset* rs, const ST14Entry& entry) {
    const QString zero = QStringLiteral("0");
    const QString one = QStringLiteral("1");
    // runScheduleOk runs these writes and reports whether they held. The lambda may be given a
    // null record, so the field is set only after a test.
    const bool ok = runScheduleOk(rs, [&](dao::Recordset* record) {
        if (entry.kind == ST14Kind::Cancel) {
            for (Cell c : {N32, O32, P32, N31, U83}) enterCell(book, c, zero);
        } else {
            enterCell(book, N31, one);
            if (home) enterCell(*home, N31, one);
            enterCell(book, U83, one);
            AddAttachedSchedule(book, QStringLiteral("ST-14"));
            // All three bases are zeroed before the amount goes in, so a change of kind leaves
            // nothing behind. With 500 in O32 and a new entry of 700 as TaxOnly, O32 ends at 0 and
            // P32 at 700.
            for (Cell c : {N32, O32, P32}) enterCell(book, c, zero);
            const Cell base = entry.kind == ST14Kind::TaxIncl ? O32 : entry.kind == ST14Kind::TaxOnly ? P32 : N32;
            enterAmount(book, base, entry.ctlST14Amt);
        }
        // The enum's numbers are the stored codes, and LoadST14 compares against 1 and 3 directly,
        // so renumbering ST14Kind would change how existing records open.
        if (record) record->setValue(QStringLiteral("ST14Default"), int(entry.kind));
    });
    if (ok) gbl().gblST14Default = Byte(entry.kind);
    return ok;
}

}  // namespace vesk::schedules
