// The ST-8 tire user fee window's procedures.
#include "schedules/frmST8.h"

#include "dao/Recordset.h"
#include "schedules/ScheduleFrame.h"

namespace vesk::schedules {

using namespace st8cells;

ST8Entry LoadST8(const book::Workbook& book, int flag, bool multiSite) {
    ST8Entry e;
    e.creditMemoEnabled = !multiSite;
    if (flag == 0) return e;
    e.ctlTiresSold = cellNumber(book, B153);
    e.ctlDedTires = cellNumber(book, C153);
    e.ctlCreditMemo = cellNumber(book, E153);
    if (flag != 1) {
        e.ctlEnterDeduct = true;
        e.ctlDed = cellNumber(book, D148);
    }
    return e;
}

int st8Choice(const ST8Entry& entry) {
    if (entry.ctlCancelST8) return 0;
    return entry.ctlEnterDeduct ? 2 : 1;
}

bool OkST8(book::Workbook& book, dao::Recordset* rs, const ST8Entry& entry) {
    const int choice = st8Choice(entry);
    const bool ok = runScheduleOk(rs, [&](dao::Recordset* record) {
        if (choice == 0) {
            for (Cell c : {B152, U84, B153, C153, D153, E153, D148}) enterCell(book, c, QStringLiteral("0"));
        } else {
            enterCell(book, B152, QStringLiteral("1"));
            enterCell(book, U84, QStringLiteral("1"));
            enterAmount(book, B153, entry.ctlTiresSold);
            enterAmount(book, C153, entry.ctlDedTires);
            enterAmount(book, E153, entry.ctlCreditMemo);
            AddAttachedSchedule(book, QStringLiteral("ST-8"));
            enterAmount(book, D148, choice == 2 ? entry.ctlDed : 0.0);
        }
        if (record) record->setValue(QStringLiteral("ST8Default"), choice);
    });
    if (ok) gbl().gblST8Default = Byte(choice);
    return ok;
}

}  // namespace vesk::schedules
