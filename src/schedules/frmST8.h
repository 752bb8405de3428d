// The ST-8 tire user fee window's procedures: what it shows when it loads and what its OK writes
// into the return workbook, the client's or site's ST8Default and gblST8Default.
#pragma once

#include "core/Globals.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/cells/ST8Block.h"

namespace vesk {

namespace dao {
class Recordset;
}

namespace schedules {

// The window's boxes and choices.
struct ST8Entry {
    double ctlTiresSold = 0;
    double ctlDedTires = 0;
    double ctlCreditMemo = 0;
    double ctlDed = 0;
    bool ctlEnterDeduct = false;  // "Enter Deduction  ->"; otherwise "Take all 3 months deductions on this ST-1"
    bool ctlCancelST8 = false;
    bool creditMemoEnabled = true;  // the credit box is disabled for a site
};

// Load: by `flag` (gblST8Default) 0 shows the whole-quarter choice with every box 0 and reads no
// cell; 1 the whole-quarter choice with B153, C153 and E153; any other value the entered deduction
// with those and D148. The credit box is disabled in multi-site mode; the cancel box starts clear.
ST8Entry LoadST8(const book::Workbook& book, int flag, bool multiSite);

// The ST8Default that OK stores for the entry: 0 cancelled, 1 whole quarter, 2 entered deduction.
int st8Choice(const ST8Entry& entry);

// OK: writes the cells of `book` and ST8Default of `rs` (between its Edit and Update), then sets
// gblST8Default. Cancelled: 0 into B152, U84, B153:E153 and D148. Otherwise 1 into the markers, the
// boxes into B153, C153, E153 and D148 (0 for the whole quarter) and "ST-8" added to the
// attached-schedules text. False when the record could not be written (told to the user; the
// flag then keeps its value).
bool OkST8(book::Workbook& book, dao::Recordset* rs, const ST8Entry& entry);

}  // namespace schedules
}  // namespace vesk
