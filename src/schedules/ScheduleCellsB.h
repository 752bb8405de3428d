// Small cell and record helpers shared by the motor fuel, PST-2, prepaid, ST-4 and home-rule
// procedures: numbers from cell texts, entry texts from numbers, the attached-schedules rule and the
// guarded write of one record row.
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

namespace schedb {

// The number a cell text shows: blanks, thousands separators and a dollar sign are ignored; an empty
// text or one that is no number gives 0.
double textNumber(const QString& text);

// The number of a cell read through its shown text (see textNumber).
double cellTextNumber(const book::Workbook& book, int row, int col);

// A number as the plain text a box hands to the workbook ("1500", "0.04"): no separators, no
// trailing zeros.
QString numberText(double value);

// Adds `name` to gblAttachedSchedules: an empty list becomes the name; a list that does not contain
// it (exact, case-sensitive) gets ", " and the name. Only when the list changed is the whole list set
// as the text of B24 of `book`. True when it changed.
bool addAttachedSchedule(book::Workbook& book, const QString& name);

// Edits the current row of `rs`, sets `fields` and updates it. A database error cancels the edit and
// is thrown on (the engine's DaoError), so the row is left as it was.
void writeCurrentRow(dao::Recordset& rs, const QVariantMap& fields);

// A field of the current row as a number through NzValue with default 0.
double fieldNumber(const dao::Recordset& rs, const QString& field);

}  // namespace schedb
}  // namespace vesk
