// The prepaid tax window's procedures: lines 18 and 24 and the client's AccelFlag.
#include "ScheduleBFixture.h"

#include "schedules/frmPrepaid.h"
#include "support/StagedFiles.h"

namespace vesk::test {
namespace {

using namespace schedules;

using PrepaidTest = ScheduleBTest;

// Checks that the accelerated payment and the prior overpayment reach H40 and H46, and from there
// the tax due and the print and e-file texts. okPrepaidFigures writes both cells and decides what
// happens to the record's AccelFlag, while loadPrepaidFigures reads the cells back. Amounts are
// passed as accel, prior and cancel, in that order.
TEST_F(PrepaidTest, OkWritesLinesAndTheClientFlagByMode) {
    struct Case {
        int multiLoc;
        QVariant flagBefore;
        double accel, prior;
        bool cancel;
        QString h40, h46;
        QVariant flagAfter;
    };
    // A nonzero accel sets the flag to 1 in mode 0 and to 0 in mode 2, and a cancel sets it to 0
    // in either. With accel 0 and no cancel the flag keeps what it held, even null.
    const Case cases[] = {
        {0, QVariant(), 1200, 0, false, "1200", "0", 1},
        {2, 1, 1200, 0, false, "1200", "0", 0},
        {0, 1, 1200, 75, true, "0", "0", 0},
        {2, 1, 1200, 75, true, "0", "0", 0},
        {0, 1, 0, 75, false, "0", "75", 1},
        {0, QVariant(), 0, 0, false, "0", "0", QVariant()},
    };
    dao::Recordset& rs = singleSite();
    for (const Case& c : cases) {
        ASSERT_TRUE(book.read(test::stagedFile("Prog.vts")));
        rs.edit();
        rs.setValue("AccelFlag", c.flagBefore);
        rs.update();
        gbl().gblMultiLocFlag = Byte(c.multiLoc);
        // 7 is a value no case would store, so finding it afterwards shows the global was left
        // alone.
        gbl().gblAccelFlag = 7;
        EXPECT_TRUE(okPrepaidFigures(book, rs, {c.accel, c.prior, c.cancel}));
        EXPECT_EQ(entry("H40"), c.h40);
        EXPECT_EQ(entry("H46"), c.h46);
        EXPECT_EQ(clientField("AccelFlag"), c.flagAfter) << c.multiLoc << " " << c.accel << " " << c.cancel;
        EXPECT_EQ(gbl().gblAccelFlag, 7);
    }
}

// Lines 18 and 24 lower the tax due of a real return, and the print and e-file texts and the accelerated-payer
// mark follow them; cancelling takes both back out.
TEST_F(PrepaidTest, LinesReduceTheTaxDueAndReachThePrintAndTheEFile) {
    dao::Recordset& rs = singleSite();
    book.setNumber(9, 4, 100000);  // D9 total receipts
    book.recalc();
    const double dueBefore = book.number("H47");
    // Keeps the due above the 1275 taken off below.
    ASSERT_GT(dueBefore, 2000);
    EXPECT_TRUE(okPrepaidFigures(book, rs, {1200, 75, false}));
    EXPECT_EQ(book.number("H47"), dueBefore - 1275);
    // Thirteen digits counted in cents, so 1200.00 becomes 120000 padded with zeros.
    EXPECT_EQ(text("BM224"), "0000000120000");
    EXPECT_EQ(text("BM238"), "0000000007500");
    EXPECT_EQ(text("BM24").trimmed(), "1,200.00");
    EXPECT_EQ(text("BM38").trimmed(), "75.00");
    EXPECT_EQ(text("BJ7"), "  ACCEL   ");
    EXPECT_TRUE(okPrepaidFigures(book, rs, {1200, 75, true}));
    EXPECT_EQ(book.number("H47"), dueBefore);
    EXPECT_EQ(text("BM224"), QString(13, '0'));
    EXPECT_EQ(text("BJ7"), QString(10, ' '));
    EXPECT_EQ(clientField("AccelFlag"), 0);
}

TEST_F(PrepaidTest, LoadShowsWhatTheCellsHold) {
    enter("H40", "1200");
    enter("H46", "35");
    const PrepaidFigures f = loadPrepaidFigures(book);
    EXPECT_EQ(f.accel, 1200);
    EXPECT_EQ(f.prior, 35);
    EXPECT_FALSE(f.cancel);
    EXPECT_EQ(book.number("H47"), book.number("H45") - 35);
}

}  // namespace
}  // namespace vesk::test
