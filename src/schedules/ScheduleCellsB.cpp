// Cell and record helpers of the motor fuel, PST-2, prepaid, ST-4 and home-rule procedures.
#include "schedules/ScheduleCellsB.h"

#include <QRegularExpression>
#include <cmath>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "core/SmallRoutines.h"
#include "dao/Recordset.h"
#include "worksheet/ReturnCells.h"

namespace vesk::schedb {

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

QString numberText(double value) {
    if (!std::isfinite(value)) return QStringLiteral("0");
    // Rounded to the boxes' finest step (four decimals), so a single-precision rate reads as typed.
    const double rounded = std::round(value * 10000.0) / 10000.0;
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

bool addAttachedSchedule(book::Workbook& book, const QString& name) {
    QString& list = gbl().gblAttachedSchedules;
    if (list.isEmpty())
        list = name;
    else if (!list.contains(name, Qt::CaseSensitive))
        list += QStringLiteral(", ") + name;
    else
        return false;
    putText(book, cells::B24, list);
    return true;
}

void writeCurrentRow(dao::Recordset& rs, const QVariantMap& fields) {
    rs.edit();
    try {
        for (auto it = fields.begin(); it != fields.end(); ++it) rs.setValue(it.key(), it.value());
        rs.update();
    } catch (...) {
        if (rs.editing()) rs.cancelUpdate();
        throw;
    }
}

double fieldNumber(const dao::Recordset& rs, const QString& field) {
    return NzValue(rs.value(field), 0).toDouble();
}

}  // namespace vesk::schedb
