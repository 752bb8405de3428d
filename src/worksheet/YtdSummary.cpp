// The year-to-date summary table and grid.
#include "worksheet/YtdSummary.h"

#include <algorithm>
#include <limits>

#include "book/Workbook.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "worksheet/ReturnCells.h"

namespace vesk {

namespace {

// Keeps a short history of printed periods per client in table YTDSum and moves it to and from a
// grid. RecordNum order stands for age: the inserts leave that number to the database, and
// trimming and saving rely on new rows sorting after older ones. UpdateYtdSummary adds a row from
// a printed return; edited rows come from ytdRowsOfGrid and are stored by saveShownYtdRows.
// makeYtdGrid has to run before the grid is filled, since showYtdRows writes neither headings nor
// formulas. Saves and deletes report a database error as a Status, while readYtdRows and
// UpdateYtdSummary let it escape.
constexpr int kFirstGridRow = 4;
constexpr int kLastGridRow = 15;
constexpr int kTotalsRow = 16;

const QString kSelectRows = QStringLiteral(
    "SELECT ClientName, RecordNum, LiabilityPeriod, TotReceipts, UseTax, ST4_14_8Tax, ST1Tax "
    "FROM YTDSum WHERE ClientName = ? ORDER BY RecordNum");

void insertRow(dao::Database& db, const QString& clientName, const YtdRow& r) {
    db.execute(QStringLiteral("INSERT INTO YTDSum (ClientName, LiabilityPeriod, TotReceipts, UseTax, ST4_14_8Tax, "
                              "ST1Tax) VALUES (?, ?, ?, ?, ?, ?)"),
               {clientName, r.liabilityPeriod, r.totReceipts, r.useTax, r.st4_14_8Tax, r.st1Tax});
}

// Commits only when `work` returns; a DaoError skips the commit and comes back as its description.
// Other exceptions are not caught here.
template <class F>
Status inTransaction(dao::Database& db, F&& work) {
    try {
        dao::Transaction t(db);
        work();
        t.commit();
        return Status::ok();
    } catch (const dao::DaoError& e) {
        return Status::error(e.description());
    }
}

}  // namespace

std::vector<YtdRow> readYtdRows(dao::Database& db, const QString& clientName, std::vector<qint64>* recordNums) {
    std::vector<YtdRow> rows;
    // Cleared first so that each number lines up with the row at the same index, even when the
    // caller reuses its vector.
    if (recordNums) recordNums->clear();
    auto rs = db.openDynaset(kSelectRows, {clientName});
    while (!rs->eof()) {
        if (recordNums) recordNums->push_back(rs->value(QStringLiteral("RecordNum")).toLongLong());
        rows.push_back({rs->value(QStringLiteral("LiabilityPeriod")).toString(),
                        rs->value(QStringLiteral("TotReceipts")).toDouble(), rs->value(QStringLiteral("UseTax")).toDouble(),
                        rs->value(QStringLiteral("ST4_14_8Tax")).toDouble(), rs->value(QStringLiteral("ST1Tax")).toDouble()});
        rs->moveNext();
    }
    return rows;
}

void UpdateYtdSummary(dao::Database& db, const QString& clientName, const book::Workbook& printed) {
    const YtdRow row{cellText(printed, YtdSummaryRow::kPeriod), cellNumber(printed, YtdSummaryRow::kTotReceipts), cellNumber(printed, YtdSummaryRow::kUseTax),
                     cellNumber(printed, YtdSummaryRow::kCompanionTax), cellNumber(printed, YtdSummaryRow::kST1Tax)};
    dao::Transaction t(db);
    auto rs = db.openDynaset(kSelectRows, {clientName}, QStringLiteral("YTDSum"));
    if (rs->recordCount() > 0) {
        // Only the most recent row is compared: printing the same period again replaces it.
        rs->moveLast();
        if (rs->value(QStringLiteral("LiabilityPeriod")).toString() == row.liabilityPeriod) rs->deleteRow();
    }
    // The count must reflect the deletion above before the trimming starts.
    rs->requery();
    // Leaves at most eleven rows, so the new one makes twelve. With twelve stored, a new period
    // pushes out the oldest, but a reprint of the latest period has already removed one and none
    // goes here.
    while (rs->recordCount() >= kYtdRowsPerClient) {
        rs->moveFirst();
        rs->deleteRow();
        rs->requery();
    }
    insertRow(db, clientName, row);
    t.commit();
}

// The rows are inserted anew, so RecordNums read before the save must not be used afterwards.
Status saveYtdRows(dao::Database& db, const QString& clientName, const std::vector<YtdRow>& rows) {
    return inTransaction(db, [&] {
        db.execute(QStringLiteral("DELETE FROM YTDSum WHERE ClientName = ?"), {clientName});
        for (const YtdRow& r : rows)
            if (!r.liabilityPeriod.isEmpty()) insertRow(db, clientName, r);
    });
}

Status saveShownYtdRows(dao::Database& db, const QString& clientName, const std::vector<YtdRow>& rows,
                        std::vector<qint64>& shown) {
    std::vector<qint64> nowShown;
    const Status s = inTransaction(db, [&] {
        std::vector<qint64> numbers;
        const std::vector<YtdRow> stored = readYtdRows(db, clientName, &numbers);
        // The rows not shown keep their places: those older than the first row shown before the grid's rows,
        // the others after them.
        const qint64 firstShown = shown.empty() ? std::numeric_limits<qint64>::max()
                                                : *std::min_element(shown.begin(), shown.end());
        // With 3, 5, 8 and 9 stored and 5 and 8 shown, row 3 goes before and row 9 after. With
        // nothing shown, firstShown is the largest qint64, so the stored rows go before and the
        // grid's rows come last.
        std::vector<YtdRow> before, after;
        for (std::size_t i = 0; i < stored.size(); ++i) {
            if (std::find(shown.begin(), shown.end(), numbers[i]) != shown.end()) continue;
            (numbers[i] < firstShown ? before : after).push_back(stored[i]);
        }
        db.execute(QStringLiteral("DELETE FROM YTDSum WHERE ClientName = ?"), {clientName});
        std::size_t gridRows = 0;
        for (const YtdRow& r : before) insertRow(db, clientName, r);
        for (const YtdRow& r : rows) {
            if (r.liabilityPeriod.isEmpty()) continue;
            insertRow(db, clientName, r);
            ++gridRows;
        }
        for (const YtdRow& r : after) insertRow(db, clientName, r);
        // The inserts gave the rows new numbers. With one row before and two from the grid,
        // entries 1 and 2 of the list read back are the grid's.
        readYtdRows(db, clientName, &numbers);
        nowShown.assign(numbers.begin() + qsizetype(before.size()), numbers.begin() + qsizetype(before.size() + gridRows));
    });
    // Set only after the commit, so a failed save leaves the caller's list as it was.
    if (s) shown = nowShown;
    return s;
}

Status deleteClientYtd(dao::Database& db, const QString& clientName) {
    return inTransaction(db, [&] { db.execute(QStringLiteral("DELETE FROM YTDSum WHERE ClientName = ?"), {clientName}); });
}

Status deleteAllYtd(dao::Database& db) {
    return inTransaction(db, [&] { db.execute(QStringLiteral("DELETE FROM YTDSum")); });
}

void makeYtdGrid(book::Workbook& grid) {
    const char* const headings[6] = {"Liability Period", "Tot Receipts", "Use Tax", "ST4, 14 Tax", "ST1 Tax",
                                     "ST1,4,14 Tax"};
    for (int c = 0; c < 6; ++c) grid.setText(3, c + 1, QString::fromLatin1(headings[c]));
    for (int r = kFirstGridRow; r <= kLastGridRow; ++r)
        grid.setFormula(r, 6, QStringLiteral("SUM(D%1:E%1)").arg(r));
    grid.setText(kTotalsRow, 1, QStringLiteral("Totals  "));
    // Column 2 gets SUM(B4:B15); column 6 totals the row sums.
    for (int c = 2; c <= 6; ++c) {
        const QString col = book::columnName(c);
        grid.setFormula(kTotalsRow, c, QStringLiteral("SUM(%1%2:%1%3)").arg(col).arg(kFirstGridRow).arg(kLastGridRow));
    }
    grid.setNumberFormat(book::RangeRef{kFirstGridRow, 2, kTotalsRow, 6}, QStringLiteral("#,##0.00"));
    grid.setColumnWidth(1, 22);
    for (int c = 2; c <= 6; ++c) grid.setColumnWidth(c, 13);
    // Comes last so that building the grid does not count as a change.
    grid.setModified(false);
}

// Column F is left out because it holds the row sums.
void clearYtdGrid(book::Workbook& grid) { grid.clearRange(book::RangeRef{kFirstGridRow, 1, kLastGridRow, 5}); }

void showYtdRows(book::Workbook& grid, const QString& clientName, const std::vector<YtdRow>& rows) {
    clearYtdGrid(grid);
    grid.setText(1, 1, clientName);
    int r = kFirstGridRow;
    for (const YtdRow& row : rows) {
        if (r > kLastGridRow) break;  // the grid holds twelve periods above its totals
        grid.setText(r, 1, row.liabilityPeriod);
        grid.setNumber(r, 2, row.totReceipts);
        grid.setNumber(r, 3, row.useTax);
        grid.setNumber(r, 4, row.st4_14_8Tax);
        grid.setNumber(r, 5, row.st1Tax);
        ++r;
    }
    // Three rows put the active cell on A7.
    grid.setActiveCell(r, 1);
}

std::vector<YtdRow> ytdRowsOfGrid(const book::Workbook& grid) {
    std::vector<YtdRow> rows;
    for (int r = kFirstGridRow; r <= kLastGridRow; ++r) {
        const QString period = grid.text(r, 1);
        // A row without a period is dropped together with its amounts.
        if (period.isEmpty()) continue;
        rows.push_back({period, grid.number(r, 2), grid.number(r, 3), grid.number(r, 4), grid.number(r, 5)});
    }
    return rows;
}

}  // namespace vesk
