// The year-to-date rows a print adds, the twelve-row limit, the window's save and deletes, on a real
// client database; and the grid of the window.
#include <gtest/gtest.h>

#include "support/ClientDatabase.h"
#include "book/Workbook.h"
#include "core/Globals.h"
#include "dao/Recordset.h"
#include "support/TestFolder.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/YtdSummary.h"

using namespace vesk;

namespace {

class Ytd : public ::testing::Test {
protected:
    void SetUp() override { db = test::makeClientDatabase(folder.file("vesk_il.cdb")); }

    void print(const QString& client, const QString& period, double receipts) {
        // The year-to-date row of the return: period, receipts, use tax, ST-4/14/8 tax, ST-1 tax.
        book::Workbook wb;
        wb.setText(125, 1, period);     // A125
        wb.setNumber(125, 2, receipts);  // B125
        wb.setNumber(125, 3, 1);         // C125
        wb.setNumber(125, 4, 2);         // D125
        wb.setNumber(125, 5, 3);         // E125
        UpdateYtdSummary(*db, client, wb);
    }
    QStringList periods(const QString& client) {
        QStringList p;
        for (const YtdRow& r : readYtdRows(*db, client)) p << r.liabilityPeriod;
        return p;
    }

    test::TestFolder folder;
    std::unique_ptr<dao::Database> db;
};

TEST_F(Ytd, APrintOfTheLastPeriodAgainReplacesItsRow) {
    print("Acme", "JAN 2021", 100);
    print("Acme", "JAN 2021", 150);
    ASSERT_EQ(readYtdRows(*db, "Acme").size(), 1u);
    EXPECT_EQ(readYtdRows(*db, "Acme")[0], (YtdRow{"JAN 2021", 150, 1, 2, 3}));
    print("Acme", "FEB 2021", 10);
    print("Acme", "JAN 2021", 20);
    EXPECT_EQ(periods("Acme"), (QStringList{"JAN 2021", "FEB 2021", "JAN 2021"}));
}

TEST_F(Ytd, TwelveRowsAtMostTheOldestGoes) {
    for (int m = 1; m <= 12; ++m) print("Acme", QStringLiteral("P%1").arg(m), m);
    print("Other", "P1", 1);
    print("Acme", "P13", 13);
    const QStringList p = periods("Acme");
    ASSERT_EQ(p.size(), 12);
    EXPECT_EQ(p.first(), "P2");
    EXPECT_EQ(p.last(), "P13");
    EXPECT_EQ(periods("Other"), QStringList{"P1"});
}

TEST_F(Ytd, MoreThanTwelveRowsAfterAMergeAreCutBeforeTheAdd) {
    for (int m = 1; m <= 14; ++m)
        db->execute("INSERT INTO YTDSum (ClientName, LiabilityPeriod) VALUES ('Acme', ?)", {QStringLiteral("P%1").arg(m)});
    print("Acme", "NEW", 1);
    const QStringList p = periods("Acme");
    EXPECT_EQ(p.size(), 12);
    EXPECT_EQ(p.first(), "P4");
    EXPECT_EQ(p.last(), "NEW");
}

TEST_F(Ytd, GridSaveClosesGapsAndKeepsOrder) {
    print("Acme", "OLD", 1);
    book::Workbook grid;
    makeYtdGrid(grid);
    showYtdRows(grid, "Acme", readYtdRows(*db, "Acme"));
    EXPECT_EQ(grid.text(1, 1), "Acme");
    EXPECT_EQ(grid.activeCell(), (book::CellRef{5, 1}));
    grid.setText(4, 1, "JAN 2021");
    grid.setNumber(4, 2, 1000);
    grid.setText(5, 1, "FEB 2021");
    grid.setNumber(5, 5, 55.5);
    grid.setText(8, 1, "MAR 2021");  // rows 6 and 7 empty
    grid.recalc();
    EXPECT_DOUBLE_EQ(grid.number(16, 2), 1000);
    EXPECT_DOUBLE_EQ(grid.number(5, 6), 55.5);
    ASSERT_TRUE(saveYtdRows(*db, "Acme", ytdRowsOfGrid(grid)));
    EXPECT_EQ(periods("Acme"), (QStringList{"JAN 2021", "FEB 2021", "MAR 2021"}));
    EXPECT_DOUBLE_EQ(readYtdRows(*db, "Acme")[1].st1Tax, 55.5);
}

TEST_F(Ytd, AFailedSaveLosesNoRow) {
    print("Acme", "JAN 2021", 1);
    print("Acme", "FEB 2021", 2);
    // The second insert fails, after the delete and the first insert ran.
    db->executeScript("CREATE TRIGGER refuse BEFORE INSERT ON YTDSum WHEN NEW.LiabilityPeriod = 'BAD' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const Status s = saveYtdRows(*db, "Acme", {{"MAR 2021", 3, 0, 0, 0}, {"BAD", 4, 0, 0, 0}});
    EXPECT_FALSE(s);
    EXPECT_EQ(periods("Acme"), (QStringList{"JAN 2021", "FEB 2021"}));
}

// The window's save replaces only the rows the grid was filled from: a row older than the first shown stays
// before the grid's rows, the rest after them; saved again, the rows just saved are the ones replaced.
TEST_F(Ytd, TheWindowsSaveKeepsTheRowsItDidNotShow) {
    for (const char* period : {"OCT 2020", "NOV 2020", "DEC 2020", "JAN 2021"}) print("Acme", period, 1);
    print("Best", "JAN 2021", 1);
    std::vector<qint64> numbers;
    readYtdRows(*db, "Acme", &numbers);
    ASSERT_EQ(numbers.size(), 4u);
    std::vector<qint64> shown{numbers[1], numbers[2]};  // NOV and DEC shown
    ASSERT_TRUE(saveShownYtdRows(*db, "Acme", {{"NOV 2020", 5, 0, 0, 0}, {"", 0, 0, 0, 0}, {"DEC 2020", 6, 0, 0, 0}}, shown));
    EXPECT_EQ(periods("Acme"), (QStringList{"OCT 2020", "NOV 2020", "DEC 2020", "JAN 2021"}));
    EXPECT_DOUBLE_EQ(readYtdRows(*db, "Acme")[1].totReceipts, 5);
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_TRUE(saveShownYtdRows(*db, "Acme", {{"NOV 2020", 7, 0, 0, 0}}, shown));
    EXPECT_EQ(periods("Acme"), (QStringList{"OCT 2020", "NOV 2020", "JAN 2021"}));
    EXPECT_DOUBLE_EQ(readYtdRows(*db, "Acme")[1].totReceipts, 7);
    EXPECT_EQ(periods("Best"), QStringList{"JAN 2021"});
}

TEST_F(Ytd, DeletesOneClientOrAll) {
    print("Acme", "JAN 2021", 1);
    print("Best", "JAN 2021", 1);
    ASSERT_TRUE(deleteClientYtd(*db, "acme"));  // client names compare without regard to case
    EXPECT_TRUE(periods("Acme").isEmpty());
    EXPECT_EQ(periods("Best").size(), 1);
    ASSERT_TRUE(deleteAllYtd(*db));
    EXPECT_TRUE(periods("Best").isEmpty());
}

}  // namespace
