// The home-rule window's procedures.
#include "schedules/frmHR.h"

#include <QVariantMap>
#include <cmath>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "schedules/ScheduleCellsB.h"
#include "schedules/ScheduleFrame.h"
#include "worksheet/ReturnCells.h"

namespace vesk::schedules {

namespace {
constexpr Cell N243{243, 14}, N253{253, 14}, P252{252, 16};

bool siteMode() { return gbl().gblMultiLocFlag != 0; }
}  // namespace

double storedOtherHRRate(const dao::Recordset& record, bool site) {
    // A site's field holds hundredths, so 125 becomes 1.25; FuelHR5 and the OtherHRRate fallback
    // are already in percent and are not divided.
    const double own = site ? recordValue(&record, QString::fromLatin1(kSiteOtherHRRateField), 0).toDouble() / 100.0
                            : recordValue(&record, QStringLiteral("FuelHR5"), 0).toDouble();
    return own != 0 ? own : recordValue(&record, QStringLiteral("OtherHRRate"), 0).toDouble();
}

HrChoice loadHrChoice(const book::Workbook& book, const dao::Recordset& record) {
    HrChoice c;
    // The case numbers are the choices okHrChoice stores: 0 after a cancel, 1 for the state base,
    // 2 for an entered one. Only case 0 can withhold the entered base; the others keep the default
    // of true.
    switch (gbl().gblOtherHRDefault) {
    case 0:
        c.base = HrBase::State;
        c.enterBaseAvailable = !siteMode();
        break;
    case 1:
        c.base = HrBase::State;
        c.rate = storedOtherHRRate(record, siteMode());
        break;
    default:
        c.base = HrBase::Entered;
        c.rate = storedOtherHRRate(record, siteMode());
        c.amount = cellTextNumber(book, P252.row, P252.col);
        break;
    }
    return c;
}

bool okHrChoice(book::Workbook& book, dao::Recordset& record, HrBase base, double rate, double amount, bool cancel) {
    const QString rateField = siteMode() ? QString::fromLatin1(kSiteOtherHRRateField) : QStringLiteral("FuelHR5");
    // Rounding is needed because 1.15 * 100 comes out just below 115 in binary; cutting off the
    // fraction would store 114.
    const QVariant storedRate = siteMode() ? QVariant(qlonglong(std::llround(rate * 100.0))) : QVariant(rate);
    const QString zero = QStringLiteral("0");
    if (cancel) {
        // OtherHRRate has to be cleared too: storedOtherHRRate falls back to it when the rate
        // field is 0, and the cancelled rate would reappear.
        if (!writeFields(record, {{"OtherHRDefault", 0}, {"OtherHRRate", 0.0}, {rateField, 0}})) return false;
        for (Cell c : {N243, N253, P252}) enterCell(book, c, zero);
        gbl().gblOtherHRDefault = 0;
        return true;
    }
    const int choice = base == HrBase::State ? 1 : 2;
    if (!writeFields(record, {{rateField, storedRate}, {"OtherHRDefault", choice}})) return false;
    enterAmount(book, N243, rate);
    AddAttachedSchedule(book, QStringLiteral("HR Tax"));
    enterAmount(book, P252, amount);
    if (base == HrBase::State) {
        enterCell(book, N253, QStringLiteral("1"));
        // Turns on iterative calculation, which lets a workbook work out circular formulas: up to
        // 10 passes, with 0.001 as the change limit.
        book.setIteration({true, 10, 0.001});
    } else {
        enterCell(book, N253, zero);
    }
    // Set last, so a failed record write leaves the earlier choice in force for the next
    // loadHrChoice.
    gbl().gblOtherHRDefault = Byte(choice);
    return true;
}

}  // namespace vesk::schedules
