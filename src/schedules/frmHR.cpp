// The home-rule window's procedures.
#include "schedules/frmHR.h"

#include <QVariantMap>
#include <cmath>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "schedules/ScheduleCellsB.h"
#include "worksheet/ReturnCells.h"

namespace vesk {

namespace {
constexpr Cell N243{243, 14}, N253{253, 14}, P252{252, 16};

bool siteMode() { return gbl().gblMultiLocFlag != 0; }
}  // namespace

double storedOtherHRRate(const dao::Recordset& record, bool site) {
    const double own = site ? schedb::fieldNumber(record, QString::fromLatin1(kSiteOtherHRRateField)) / 100.0
                            : schedb::fieldNumber(record, QStringLiteral("FuelHR5"));
    return own != 0 ? own : schedb::fieldNumber(record, QStringLiteral("OtherHRRate"));
}

HrChoice loadHrChoice(const book::Workbook& book, const dao::Recordset& record) {
    HrChoice c;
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
        c.amount = schedb::cellTextNumber(book, P252.row, P252.col);
        break;
    }
    return c;
}

void okHrChoice(book::Workbook& book, dao::Recordset& record, HrBase base, double rate, double amount, bool cancel) {
    const QString rateField = siteMode() ? QString::fromLatin1(kSiteOtherHRRateField) : QStringLiteral("FuelHR5");
    const QVariant storedRate = siteMode() ? QVariant(qlonglong(std::llround(rate * 100.0))) : QVariant(rate);
    const QString zero = QStringLiteral("0");
    if (cancel) {
        schedb::writeCurrentRow(record, {{"OtherHRDefault", 0}, {"OtherHRRate", 0.0}, {rateField, 0}});
        for (Cell c : {N243, N253, P252}) putEntry(book, c, zero);
        gbl().gblOtherHRDefault = 0;
        return;
    }
    const int choice = base == HrBase::State ? 1 : 2;
    schedb::writeCurrentRow(record, {{rateField, storedRate}, {"OtherHRDefault", choice}});
    putEntry(book, N243, schedb::numberText(rate));
    schedb::addAttachedSchedule(book, QStringLiteral("HR Tax"));
    putEntry(book, P252, schedb::numberText(amount));
    if (base == HrBase::State) {
        putEntry(book, N253, QStringLiteral("1"));
        book.setIteration({true, 10, 0.001});
    } else {
        putEntry(book, N253, zero);
    }
    gbl().gblOtherHRDefault = Byte(choice);
}

}  // namespace vesk
