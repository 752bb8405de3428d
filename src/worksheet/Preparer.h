// The preparer block of a return: the two preparer lines of the forms with the choice of showing
// them with the date, without it or not at all, and the three lines heading the transmittal letter.
#pragma once

#include <QString>
#include <QVariant>

namespace vesk {

namespace book {
class Workbook;
}

// What the print images show of the preparer (R337): 1 lines with today's date, 2 lines only, 3 nothing.
int preparerChoice(const QString& prepFlag, const QString& prepOnForms);

// Writes A74:A76 from the transmittal preparer settings, then D58, D59 and R337 by the client's
// PrepFlag (a Null counts as "UseDefault", which defers to the PrepOnForms setting). `target` is
// the workbook of the open return: the main window's for a single-site client, the ST-2 home
// window's for a multi-site client.
void SetPreparerOnForms(book::Workbook& target, const QVariant& prepFlag);

}  // namespace vesk
