// The business district add-on window's procedures: the add-on rate shown when it loads, and what
// its OK writes into N468 of the return workbook and into the client's FuelHR4 or the site's STFlag2.
#pragma once

#include "worksheet/ReturnCells.h"

namespace vesk {

namespace dao {
class Recordset;
}

namespace schedules {

namespace busdistcells {
inline constexpr Cell N468{468, 14};  // "BusDist rate->": the add-on rate in percent
}  // namespace busdistcells

// The field that keeps the rate: the client's FuelHR4 (percent, .25) or the site's STFlag2 (percent
// times 100, 25).
QString busDistField(bool multiSite);

struct BusDistEntry {
    double ctlRate = 0;  // percent
    bool ctlCancelBD = false;
};

// Load: the stored rate in percent (0 for Null); the cell N468 is not read.
BusDistEntry LoadBusDist(const dao::Recordset* rs, bool multiSite);

// Whether the window's activation puts the focus on OK: the loaded rate gblBusDistRate is above 0.
bool busDistFocusOnOk();

// OK: cancelled, 0 into N468, the field 0 and gblBusDistRate "0"; otherwise the rate entered into
// N468 and stored in the field (times 100 for a site), gblBusDistRate unchanged until the next load.
// False when the record could not be written.
bool OkBusDist(book::Workbook& book, dao::Recordset* rs, bool multiSite, const BusDistEntry& entry);

}  // namespace schedules
}  // namespace vesk
