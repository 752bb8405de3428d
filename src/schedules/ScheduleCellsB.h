// What the motor fuel, PST-2, prepaid, ST-4 and home-rule procedures share: numbers from the cell
// texts they read (the template shows amounts with thousands separators) and the record write that
// comes before their cell writes.
#pragma once

#include <QString>
#include <QVariantMap>

namespace vesk {

namespace book {
class Workbook;
}
namespace dao {
class Recordset;
}

namespace schedules {

// The number a cell text shows: blanks, thousands separators and a dollar sign are ignored; an empty
// text or one that is no number gives 0.
double textNumber(const QString& text);

// The number of a cell read through its shown text (see textNumber).
double cellTextNumber(const book::Workbook& book, int row, int col);

// Sets `fields` in the current row of `rs` between its Edit and Update (runScheduleOk). False, with
// the row unchanged and the user told, on a database error: the window then writes no cell.
bool writeFields(dao::Recordset& rs, const QVariantMap& fields);

}  // namespace schedules
}  // namespace vesk
