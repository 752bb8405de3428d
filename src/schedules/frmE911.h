// The E911 surcharge window's procedures: the receipts and the rate shown when it loads, and what
// its OK writes into the E911 block of the return workbook and the record's E911Flag.
#pragma once

#include <QString>

#include "worksheet/ReturnCells.h"
#include "worksheet/cells/E911Block.h"

namespace vesk {

namespace dao {
class Recordset;
}

namespace schedules {

// The location code of Chicago.
inline constexpr char kChicagoLocCode[] = "016-0001-1";

// True when the location code in G1 of `book` is Chicago's: the whole text for a single-site
// client, its first 10 characters for a site (whose code carries the site code and name after it).
bool isChicagoLocation(const book::Workbook& book, bool multiSite);

struct E911Entry {
    double ctlE911Sales = 0;
    QString ctlRate = QStringLiteral(".00");
    bool ctlCancelE911 = false;
};

// Load: the receipts of BR118 when they are above 0 (else 0) and the text of BP114 (Chicago) or
// BP115 (elsewhere) as the rate shown.
E911Entry LoadE911(const book::Workbook& book, bool multiSite);

// OK: not cancelled, the receipts as a number text into BR118, E911Flag 1 and the rate marker BP116
// entered (0 Chicago, 1 elsewhere); cancelled, the texts of gblE911Rate1 and gblE911Rate2 into
// BP114 and BP115, "0" into BR118 and E911Flag 0 (BP116 kept). The flag is stored as "1"/"0" in the
// client's text field and as a number in a site's. gblE911Flag is not changed (the next load reads
// the field). False when the record could not be written.
bool OkE911(book::Workbook& book, dao::Recordset* rs, bool multiSite, const E911Entry& entry);

// The shortest decimal text of a single-precision rate ("0.07" for 0.07f).
QString singleText(float value);

}  // namespace schedules
}  // namespace vesk
