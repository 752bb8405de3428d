// The business district add-on window's procedures.
#include "schedules/frmBusDist.h"

#include "book/NumberFormat.h"
#include "core/Globals.h"
#include "dao/Recordset.h"
#include "schedules/ScheduleFrame.h"

namespace vesk::schedules {

using namespace busdistcells;

QString busDistField(bool multiSite) { return multiSite ? QStringLiteral("STFlag2") : QStringLiteral("FuelHR4"); }

BusDistEntry LoadBusDist(const dao::Recordset* rs, bool multiSite) {
    BusDistEntry e;
    const double stored = recordValue(rs, busDistField(multiSite), 0).toDouble();
    if (stored != 0) e.ctlRate = multiSite ? stored / 100 : stored;
    return e;
}

bool busDistFocusOnOk() {
    bool ok = false;
    const double rate = gbl().gblBusDistRate.trimmed().toDouble(&ok);
    return ok && rate > 0;
}

bool OkBusDist(book::Workbook& book, dao::Recordset* rs, bool multiSite, const BusDistEntry& entry) {
    const double rate = entry.ctlCancelBD ? 0.0 : entry.ctlRate;
    // A rate of two decimals times 100 is a whole number; the rounding keeps binary fractions out of it.
    const double stored = multiSite ? book::roundDecimal(rate * 100, 6) : rate;
    const bool ok = runScheduleOk(rs, [&](dao::Recordset* record) {
        enterAmount(book, N468, rate);
        if (record) record->setValue(busDistField(multiSite), stored);
    });
    if (ok && entry.ctlCancelBD) gbl().gblBusDistRate = QStringLiteral("0");
    return ok;
}

}  // namespace vesk::schedules
