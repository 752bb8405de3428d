// The prepaid tax window's procedures.
#include "schedules/frmPrepaid.h"

#include <QVariantMap>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "schedules/ScheduleCellsB.h"
#include "schedules/ScheduleFrame.h"
#include "worksheet/ReturnCells.h"

namespace vesk::schedules {

namespace {
constexpr Cell H40{40, 8}, H46{46, 8};
}

PrepaidFigures loadPrepaidFigures(const book::Workbook& book) {
    PrepaidFigures f;
    f.accel = cellTextNumber(book, H40.row, H40.col);
    f.prior = cellTextNumber(book, H46.row, H46.col);
    return f;
}

bool okPrepaidFigures(book::Workbook& book, dao::Recordset& client, const PrepaidFigures& f) {
    QVariantMap fields;
    // The map decides what reaches the client's row. An accelerated amount of 250 stores 1 while
    // gblMultiLocFlag is 0 and 0 otherwise, whereas an amount of 0 without a cancel adds no field,
    // so an earlier AccelFlag survives.
    if (f.cancel)
        fields.insert(QStringLiteral("AccelFlag"), 0);
    else if (f.accel > 0)
        fields.insert(QStringLiteral("AccelFlag"), gbl().gblMultiLocFlag == 0 ? 1 : 0);
    // The row goes before the cells because a failed write returns here, while H40 and H46 still
    // hold their former amounts.
    if (!writeFields(client, fields)) return false;
    enterAmount(book, H40, f.cancel ? 0 : f.accel);
    enterAmount(book, H46, f.cancel ? 0 : f.prior);
    return true;
}

}  // namespace vesk::schedules
