// The PST records of a single-site return: which PST-2 lines give a record, their numbering and layout.
#include "EFileFixture.h"
#include "core/Globals.h"
#include "efile/EFileRecord.h"
#include "efile/ST1EFile.h"

namespace vesk::test {
namespace {

using namespace efile;

// Each test fills reseller lines on top of a complete return, recalculates, writes the file header
// and the PST records, and compares the lines by column. A record is expected just for a line with
// a positive tax total, and it carries the number of its form line, not a running count.
class PSTRecordsTest : public EFileFixture {
protected:
    void SetUp() override {
        EFileFixture::SetUp();
        fillCheckReturn();
        // These two rates make the tax: gasohol gallons times BA347, other gallons times BA348.
        text("BA347", "0.10");
        text("BA348", "0.05");
    }
    // Reseller line k (1 to 4) with its gasohol and other gallons.
    void reseller(int k, const QString& name, const QString& ibt, const QString& gasohol, const QString& other) {
        const int row = 349 + k;
        wb.setText(row, 53, name);
        wb.setText(row, 54, ibt);
        wb.setText(row, 55, gasohol);
        wb.setText(row, 56, other);
    }
    QStringList writePST() {
        wb.recalc();
        EXPECT_TRUE(WriteST1FileHeader(wb));
        EXPECT_TRUE(WriteST1PSTRecords(wb));
        // The header line comes first in the file and is dropped, so index 0 is the first PST
        // record.
        QStringList lines = fileLines();
        lines.removeFirst();
        return lines;
    }
    // Columns count from 1 with both ends included, so 25 to 32 becomes mid(24, 8).
    static QString cols(const QString& l, int first, int last) { return l.mid(first - 1, last - first + 1); }
};

TEST_F(PSTRecordsTest, NoEntriesNoRecords) {
    EXPECT_TRUE(writePST().isEmpty());
    EXPECT_EQ(gbl().gblPSTRecordCount, 0);
}

TEST_F(PSTRecordsTest, OnlyLineThreeKeepsItsNumber) {
    reseller(3, "Fuel Three", "3333-4444", "0", "400");
    const QStringList lines = writePST();
    ASSERT_EQ(lines.size(), 1);
    // Columns 25-32 hold 00000003 although this is the sole record.
    EXPECT_EQ(cols(lines[0], 1, 58), "***ST1V3.0***RTNPST     0000000300002" "12345678" "     " "20210331");
    EXPECT_EQ(lines[0].size(), 314);
    EXPECT_EQ(cols(lines[0], 59, 126), "Fuel Three" + QString(50, ' ') + "33334444");
    EXPECT_EQ(cols(lines[0], 140, 234), "Corner Market" + QString(47, ' ') + "12 Elm Street" + QString(22, ' '));
    EXPECT_EQ(cols(lines[0], 248, 257), "2175550123");
    // 400 gallons at 0.05: 20 dollars of other motor fuel tax, the whole of the line's total.
    EXPECT_EQ(cols(lines[0], 258, 314), "000000000" "0000000000000" "000000400" "0000000002000" "0000000002000");
    EXPECT_EQ(gbl().gblPSTRecordCount, 1);
}

TEST_F(PSTRecordsTest, LinesWithoutTaxAreSkipped) {
    reseller(1, "Zero Rate", "1111-2222", "500", "500");
    text("BA347", "0");
    text("BA348", "0");
    EXPECT_TRUE(writePST().isEmpty());
    // With the other rate still 0, 500 gallons give a total of -50.
    text("BA347", "-0.10");  // a negative total writes nothing either
    EXPECT_TRUE(writePST().isEmpty());
    EXPECT_EQ(gbl().gblPSTRecordCount, 0);
}

TEST_F(PSTRecordsTest, AllFourLinesInOrder) {
    for (int k = 1; k <= 4; ++k) reseller(k, QString("Reseller %1").arg(k), "1234-0000", "100", "0");
    text("G57", "");
    const QStringList lines = writePST();
    ASSERT_EQ(lines.size(), 4);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(cols(lines[k - 1], 25, 32), QString("0000000%1").arg(k));
        // An empty G57 must leave ten blanks, so the columns after it stay in place.
        EXPECT_EQ(cols(lines[k - 1], 248, 257), QString(10, ' '));  // no telephone
    }
    EXPECT_EQ(gbl().gblPSTRecordCount, 4);
}

TEST_F(PSTRecordsTest, ATelephoneNotOfTenDigitsIsLeftBlank) {
    reseller(1, "Fuel One", "1111-2222", "0", "400");
    // These have nine and eleven digits once the punctuation is gone.
    for (const char* phone : {"(217)555-012", "(217)555-01234"}) {
        text("G57", phone);
        const QStringList lines = writePST();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(cols(lines[0], 248, 257), QString(10, ' ')) << phone;
        EXPECT_EQ(lines[0].size(), 314);
    }
}

}  // namespace
}  // namespace vesk::test
