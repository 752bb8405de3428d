// The debit-with-return window's procedures.
#include "schedules/frmDebitWithReturn.h"

#include <algorithm>
#include <cmath>

#include "book/NumberFormat.h"
#include "core/Globals.h"
#include "worksheet/LiabilityPeriod.h"

namespace vesk::schedules {

using namespace debitcells;

namespace {

// The Currency format: a dollar sign, thousands separators, cents, a negative amount in parentheses.
const QString kCurrencyFormat = QStringLiteral("$#,##0.00;($#,##0.00)");

}  // namespace

double currencyAmount(const book::Workbook& book, Cell cell) {
    const book::Value v = book.value(cell.row, cell.col);
    // A text that reads as a number is formatted like one; any other text stays as it is.
    const QString shown = book::formatValue(v, kCurrencyFormat).value_or(cellText(book, cell));
    const std::optional<double> n = book::parseNumberText(shown);
    return n.value_or(0.0);
}

DebitEntry LoadDebitWithReturn(const book::Workbook& book) {
    const Globals& g = gbl();
    DebitEntry e;
    e.ctlSettlementDate = g.gblDueDateText;
    e.st1 = currencyAmount(book, H47);
    if (g.gblST4Flag != 0) {
        e.showST4 = true;
        e.st4 = currencyAmount(book, D53);
    }
    if (g.gblST8Default > 0 && returnIsQuarterEnd(book)) {
        e.showST8 = true;
        e.st8 = currencyAmount(book, E166);
    }
    if (g.gblST14Default != 0) {
        e.showST14 = true;
        e.st14 = currencyAmount(book, S40);
    }
    return e;
}

QString invalidSettlementDateMessage() {
    const QChar cr(u'\r');
    return QStringLiteral("Requested Settlement Date") + cr + QStringLiteral("is not a valid date.") + cr +
           QLatin1Char(' ') + cr + cr + QStringLiteral("Please reenter a valid date.");
}

std::int32_t wholeDollars(double amount) {
    // The fields hold at most 99999999; nearbyint rounds a half to the even number.
    return std::int32_t(std::nearbyint(std::clamp(amount, -2147483648.0, 2147483647.0)));
}

void OkDebitWithReturn(book::Workbook& book, const DebitEntry& entry) {
    Globals& g = gbl();
    g.gblDebitAmtST1 = wholeDollars(entry.st1);
    g.gblDebitDate = entry.ctlSettlementDate;
    g.gblDebitAmtST4 = entry.showST4 ? wholeDollars(entry.st4) : 0;
    g.gblDebitAmtST14 = entry.showST14 ? wholeDollars(entry.st14) : 0;
    g.gblDebitAmtST8 = entry.showST8 ? wholeDollars(entry.st8) : 0;
    putText(book, BM242, QString::number(g.gblDebitAmtST1));
    putText(book, BX224, QString::number(g.gblDebitAmtST4));
    putText(book, BM167, QString::number(g.gblDebitAmtST14));
    putText(book, CG220, QString::number(g.gblDebitAmtST8));
    g.gblEFileNow = true;
}

void CancelDebitWithReturn() { gbl().gblEFileNow = false; }

}  // namespace vesk::schedules
