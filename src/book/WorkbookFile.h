// The workbook text file (docs/workbook-format.md): writer and reader over the workbook's inside.
#pragma once

#include "book/WorkbookImpl.h"
#include "platform/Status.h"

#include <QByteArray>

namespace vesk::book {

inline constexpr int kFormatVersion = 1;

// The file's bytes for the workbook.
QByteArray writeWorkbook(const Workbook::Impl& book);
// Reads a whole file into `out` (a fresh inside); formulas are attached but not calculated. On failure the
// message names `source` and the line.
Status parseWorkbook(const QByteArray& bytes, const QString& source, Workbook::Impl& out);

// A formula's text as stored: without the leading '=', trimmed, control characters as blanks, and a '|' outside
// quotes (never valid in a formula) as U+00A6 so that the file's attribute separator stays unambiguous.
QString normalizeFormulaText(const QString& formula);
// The same without taking off a leading '=': for the text the file holds after its own '=', which is the stored
// text exactly. Applied to a stored text it gives that text again, so a written workbook reads back the same.
QString storedFormulaText(QString formulaWithoutItsEqualsSign);
// A defined name: a letter or '_' first, then letters, digits, '_' and '.'; not a cell name nor TRUE/FALSE.
bool isValidName(const QString& name);
// Defines or replaces a name, keeping the list sorted without regard to case (formulas are not recompiled).
void defineNameIn(Workbook::Impl& book, const QString& name, const RangeRef& range);

}  // namespace vesk::book
