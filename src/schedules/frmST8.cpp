// The ST-8 tire user fee window's procedures.
#include "schedules/frmST8.h"

#include "dao/Recordset.h"
#include "schedules/ScheduleFrame.h"

namespace vesk::schedules {


// The credit box's state is set ahead of the early return, so it follows multiSite even for flag
// 0. That return also keeps amounts still standing in the cells from showing when the schedule is
// not in use.
ST8Entry LoadST8(const book::Workbook& book, int flag, bool multiSite) {
    ST8Entry e;
    e.creditMemoEnabled = !multiSite;
    if (flag == 0) return e;
    e.ctlTiresSold = cellNumber(book, ST8Block::kTiresSold);
    e.ctlDedTires = cellNumber(book, ST8Block::kDeductibleTires);
    e.ctlCreditMemo = cellNumber(book, ST8Block::kCredit);
    // Whatever is neither 0 nor 1 counts as an entered deduction, matching the 2 that st8Choice
    // gives for it.
    if (flag != 1) {
        e.ctlEnterDeduct = true;
        e.ctlDed = cellNumber(book, ST8Block::kST1Deduction);
    }
    return e;
}

// Cancel is tested first, so an entry with both ctlCancelST8 and ctlEnterDeduct set gives 0, not
// 2.
int st8Choice(const ST8Entry& entry) {
    if (entry.ctlCancelST8) return 0;
    return entry.ctlEnterDeduct ? 2 : 1;
}

bool OkST8(book::Workbook& book, dao::Recordset* rs, const ST8Entry& entry) {
    // The choice is worked out once, so the branch taken, the stored ST8Default and gblST8Default
    // cannot differ.
    const int choice = st8Choice(entry);
    const bool ok = runScheduleOk(rs, [&](dao::Recordset* record) {
        if (choice == 0) {
            // kPriorOverpayment has no box in ST8Entry; the cancel clears it, while the other
            // branch does not write it.
            for (Cell c : {ST8Block::kMarker, ST8Block::kMarkerTwin, ST8Block::kTiresSold, ST8Block::kDeductibleTires, ST8Block::kPriorOverpayment, ST8Block::kCredit, ST8Block::kST1Deduction}) enterCell(book, c, QStringLiteral("0"));
        } else {
            enterCell(book, ST8Block::kMarker, QStringLiteral("1"));
            enterCell(book, ST8Block::kMarkerTwin, QStringLiteral("1"));
            enterAmount(book, ST8Block::kTiresSold, entry.ctlTiresSold);
            enterAmount(book, ST8Block::kDeductibleTires, entry.ctlDedTires);
            enterAmount(book, ST8Block::kCredit, entry.ctlCreditMemo);
            AddAttachedSchedule(book, QStringLiteral("ST-8"));
            // The deduction cell is written for choice 1 as well, to remove an earlier entry. If
            // ctlDed still holds 40 when the whole quarter is chosen, the cell gets 0, not 40.
            enterAmount(book, ST8Block::kST1Deduction, choice == 2 ? entry.ctlDed : 0.0);
        }
        if (record) record->setValue(QStringLiteral("ST8Default"), choice);
    });
    // The global changes only after success, so the next LoadST8 called with it does not open on a
    // choice that was not stored.
    if (ok) gbl().gblST8Default = Byte(choice);
    return ok;
}

}  // namespace vesk::schedules
