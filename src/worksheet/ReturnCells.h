// The cells of the return workbook that the program itself reads and writes, one header per cell group of
// the template, and the puts and gets by named cell. Every other cell belongs to the template's formulas.
#pragma once

#include <QString>

#include "book/Workbook.h"
#include "worksheet/cells/AckStatusBlock.h"
#include "worksheet/cells/ClientHeaderCells.h"
#include "worksheet/cells/DeductionTextCells.h"
#include "worksheet/cells/MultiLocFlagCell.h"
#include "worksheet/cells/PST2Block.h"
#include "worksheet/cells/PeriodCells.h"
#include "worksheet/cells/PreparerCells.h"
#include "worksheet/cells/RateCodeCell.h"
#include "worksheet/cells/ScheduleFlagCells.h"
#include "worksheet/cells/TemplateNames.h"
#include "worksheet/cells/TransmittalBlock.h"
#include "worksheet/cells/WorksheetLines.h"
#include "worksheet/cells/YtdSummaryRow.h"

namespace vesk {

// Puts and gets on a workbook by named cell.
inline void putText(book::Workbook& book, Cell c, const QString& text) { book.setText(c.row, c.col, text); }
inline void putNumber(book::Workbook& book, Cell c, double n) { book.setNumber(c.row, c.col, n); }
inline void putEntry(book::Workbook& book, Cell c, const QString& e) { book.setEntry(c.row, c.col, e); }
inline QString cellText(const book::Workbook& book, Cell c) { return book.text(c.row, c.col); }
inline double cellNumber(const book::Workbook& book, Cell c) { return book.number(c.row, c.col); }


// The area the windows show after a load: A1:H54.
inline constexpr book::RangeRef kShownArea{1, 1, 54, 8};

}  // namespace vesk
