// Numbers from cell texts and the record write of the motor fuel, PST-2, prepaid, ST-4 and home-rule
// procedures.
#include "schedules/ScheduleCellsB.h"

#include <cmath>

#include "book/Workbook.h"
#include "dao/Recordset.h"
#include "schedules/ScheduleFrame.h"

namespace vesk::schedules {

double textNumber(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    t.remove(QLatin1Char('$'));
    t.remove(QLatin1Char(' '));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

double cellTextNumber(const book::Workbook& book, int row, int col) { return textNumber(book.text(row, col)); }

bool writeFields(dao::Recordset& rs, const QVariantMap& fields) {
    return runScheduleOk(&rs, [&fields](dao::Recordset* row) {
        for (auto it = fields.begin(); it != fields.end(); ++it) row->setValue(it.key(), it.value());
    });
}

}  // namespace vesk::schedules
