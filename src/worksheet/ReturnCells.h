// The cells of the return workbook that the program itself reads and writes, one header per cell group of
// the template, and the puts and gets by named cell. Every other cell belongs to the template's formulas.
#pragma once

#include <QString>

#include "book/Workbook.h"
#include "worksheet/cells/AckStatusBlock.h"
#include "worksheet/cells/ClientHeaderCells.h"
#include "worksheet/cells/DeductionTextCells.h"
#include "worksheet/cells/MpeaCells.h"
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

// A client's or site's rate code into the return. One without a code (the DOS import can store an empty
// one) keeps the template's "XRDR.X", as a code that was never chosen counts everywhere else.
inline void putRateCode(book::Workbook& book, const QString& code) {
    if (!code.trimmed().isEmpty()) putText(book, RateCodeCell, code);
}

// The MPEA figures of a return that carries the ST-4, figured by iteration: the template's starter of 1,000
// would otherwise stand in the MPEA receipts of a return with no MPEA base entered. Every road that turns the
// ST-4 on takes it (the ST-4 window, a client's or site's load, the consolidation of the sites).
inline void figureMpeaByIteration(book::Workbook& book) {
    book.setIteration({true, 14, 0.001});
    putEntry(book, MpeaCells::Starter, QStringLiteral("0"));
}

// The area the windows show after a load: A1:H54.
inline constexpr book::RangeRef kShownArea{1, 1, 54, 8};

}  // namespace vesk
