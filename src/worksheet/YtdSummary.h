// The year-to-date summary: per client at most twelve rows of printed periods in table YTDSum, the
// row each print adds from the return's YtdSummaryRow, and the grid of the year-to-date window.
#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

#include "platform/Status.h"

namespace vesk {

namespace book {
class Workbook;
}
namespace dao {
class Database;
}

struct YtdRow {
    QString liabilityPeriod;
    double totReceipts = 0;
    double useTax = 0;
    double st4_14_8Tax = 0;
    double st1Tax = 0;
    bool operator==(const YtdRow&) const = default;
};

inline constexpr int kYtdRowsPerClient = 12;

// The client's rows, oldest first (RecordNum order); `recordNums`, when given, receives their RecordNums.
std::vector<YtdRow> readYtdRows(dao::Database& db, const QString& clientName, std::vector<qint64>* recordNums = nullptr);

// After a print: the printed period's row from `printed`'s A125:E125 (recalculated by the print)
// replaces the client's most recent row when that row is of the same period; the oldest rows go
// while the client has twelve or more; then the row is added. One transaction: a failure changes
// nothing and its DaoError reaches the caller.
void UpdateYtdSummary(dao::Database& db, const QString& clientName, const book::Workbook& printed);

// Replaces the client's rows by `rows` (rows with an empty period are left out, so gaps close up),
// all or nothing: a failure leaves the stored rows as they were.
Status saveYtdRows(dao::Database& db, const QString& clientName, const std::vector<YtdRow>& rows);
// The year-to-date window's save: the client's rows whose RecordNums are `shown` (the rows the grid was filled
// from) are replaced by `rows` (empty periods left out); the client's other rows (beyond the twelve the grid
// holds, or added by another workstation since) are kept in their order around them. All or nothing; on success
// `shown` holds the RecordNums of the rows saved from the grid.
Status saveShownYtdRows(dao::Database& db, const QString& clientName, const std::vector<YtdRow>& rows,
                        std::vector<qint64>& shown);
// Deletes the client's rows; deletes every client's rows.
Status deleteClientYtd(dao::Database& db, const QString& clientName);
Status deleteAllYtd(dao::Database& db);

// The year-to-date window's grid: headings in row 3, twelve period rows 4 to 15 with their F sums,
// the totals in row 16.
void makeYtdGrid(book::Workbook& grid);
// Clears A4:E15.
void clearYtdGrid(book::Workbook& grid);
// Shows the client's name in A1 and `rows` from row 4 on (at most twelve); the active cell goes to
// column A of the row after the last one.
void showYtdRows(book::Workbook& grid, const QString& clientName, const std::vector<YtdRow>& rows);
// Rows 4 to 15 whose period (column A) is not empty, in grid order.
std::vector<YtdRow> ytdRowsOfGrid(const book::Workbook& grid);

}  // namespace vesk
