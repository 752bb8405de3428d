// The debit-with-return window's load and OK on the staged template.
#include "CompanionFixture.h"

#include "core/Globals.h"
#include "schedules/frmDebitWithReturn.h"
#include "worksheet/ReturnCells.h"

namespace vesk::test {
namespace {

using namespace schedules;
using namespace schedules::debitcells;

// Cells are row, then column counted from A = 1: BM is 2 * 26 + 13 = 65. These four hold the
// amounts in cents as ten digits, each one row above its whole-dollar cell.
constexpr Cell BM241{241, 65}, BX223{223, 76}, CG219{219, 85}, BM166{166, 65};

class DebitWithReturnTest : public CompanionTest {
protected:
    void SetUp() override {
        CompanionTest::SetUp();
        Globals& g = gbl();
        g.gblDueDateText = "JUL 20, 2021";
        // The return's own period decides the ST-8 row; the program's current period is another month.
        putText(book, PeriodCells::kCode, "0621");
        g.gblPeriodCode = "0521";
        // The source amounts of the four forms, in order ST-1, ST-4, ST-8 and ST-14. Each differs,
        // so a value read from the wrong cell shows up.
        putNumber(book, H47, 1234);
        putNumber(book, D53, 55);
        putNumber(book, E166, 190);
        putNumber(book, S40, 30);
    }
};

// Only ST-1 is loaded unconditionally. The other three stay hidden and 0 while their flags are
// off, although their cells are filled.
TEST_F(DebitWithReturnTest, LoadShowsTheFiledForms) {
    DebitEntry e = LoadDebitWithReturn(book);
    EXPECT_EQ(e.ctlSettlementDate, "JUL 20, 2021");
    EXPECT_EQ(e.st1, 1234);
    EXPECT_FALSE(e.showST4 || e.showST8 || e.showST14);
    EXPECT_EQ(e.st4 + e.st8 + e.st14, 0);

    Globals& g = gbl();
    // Three different nonzero values, to show that a form is not tied to the value 1.
    g.gblST4Flag = 1;
    g.gblST8Default = 2;
    g.gblST14Default = 3;
    e = LoadDebitWithReturn(book);
    EXPECT_TRUE(e.showST4 && e.showST8 && e.showST14);
    EXPECT_EQ(e.st4, 55);
    EXPECT_EQ(e.st8, 190);
    EXPECT_EQ(e.st14, 30);

    putText(book, PeriodCells::kCode, "0521");  // the tire fee only with a quarter's last month
    // The two periods swap roles: the global one now ends a quarter and the return's own does not.
    // ST-8 disappears although its default is still 2, so the return's period decides.
    g.gblPeriodCode = "0621";
    e = LoadDebitWithReturn(book);
    EXPECT_FALSE(e.showST8);
    EXPECT_EQ(e.st8, 0);
}

// An amount cell may hold a number or text. A minus sign is kept, a thousands comma is skipped,
// and text that is no number counts as 0.
TEST_F(DebitWithReturnTest, CreditsAndTextsReadAsAmounts) {
    putNumber(book, H47, -12.5);
    EXPECT_EQ(LoadDebitWithReturn(book).st1, -12.5);
    putText(book, H47, "1,234.40");
    EXPECT_EQ(LoadDebitWithReturn(book).st1, 1234.4);
    putText(book, H47, "none");
    EXPECT_EQ(LoadDebitWithReturn(book).st1, 0);
}

TEST_F(DebitWithReturnTest, OkLeavesTheAmountsForTheDebitRecords) {
    gbl().gblST14Default = 1;
    // Starts false so that the check below proves OK switched it on.
    gbl().gblEFileNow = false;
    DebitEntry e = LoadDebitWithReturn(book);
    e.ctlSettlementDate = "07/19/2021";
    e.st1 = 1000.5;  // a half goes to the even dollar
    e.st4 = 999;     // hidden: 0
    // Also a half, but the even neighbour lies above: 31.5 becomes 32, where 1000.5 becomes 1000.
    e.st14 = 31.5;
    OkDebitWithReturn(book, e);
    const Globals& g = gbl();
    EXPECT_EQ(g.gblDebitAmtST1, 1000);
    EXPECT_EQ(g.gblDebitAmtST4, 0);
    EXPECT_EQ(g.gblDebitAmtST8, 0);
    EXPECT_EQ(g.gblDebitAmtST14, 32);
    EXPECT_EQ(g.gblDebitDate, "07/19/2021");
    EXPECT_TRUE(g.gblEFileNow);
    // The dollar amount is stored as text; comparing the whole value catches a number written in
    // its place.
    EXPECT_EQ(book.value(BM242.row, BM242.col), book::Value::fromText("1000"));
    EXPECT_EQ(cellText(book, BX224), "0");
    EXPECT_EQ(cellText(book, CG220), "0");
    EXPECT_EQ(cellText(book, BM167), "32");
    // Cents come from the rounded dollars, not from the typed 1000.5: 1000 * 100, padded to ten
    // digits.
    EXPECT_EQ(cellText(book, BM241), "0000100000");
    EXPECT_EQ(cellText(book, BX223), "0000000000");
    EXPECT_EQ(cellText(book, CG219), "0000000000");
    EXPECT_EQ(cellText(book, BM166), "0000003200");

    e.st1 = -40;  // a credit is written with its sign and debits nothing
    OkDebitWithReturn(book, e);
    EXPECT_EQ(cellText(book, BM242), "-40");
    EXPECT_EQ(cellText(book, BM241), "0000000000");
}

// The debit amount starts at 7 so that a reset would be seen. Cancel only turns the e-file flag
// off; the sheet's dollar cell keeps its "0".
TEST_F(DebitWithReturnTest, CancelChangesNothingElse) {
    gbl().gblEFileNow = true;
    gbl().gblDebitAmtST1 = 7;
    CancelDebitWithReturn();
    EXPECT_FALSE(gbl().gblEFileNow);
    EXPECT_EQ(gbl().gblDebitAmtST1, 7);
    EXPECT_EQ(cellText(book, BM242), "0");
}

TEST(DebitMessage, InvalidDateText) {
    EXPECT_EQ(invalidSettlementDateMessage(),
              "Requested Settlement Date\ris not a valid date.\r \r\rPlease reenter a valid date.");
    // Halves go to the even dollar on both sides of zero; rounding away from zero would give 3 and
    // -3 for the two 2.5 cases.
    EXPECT_EQ(wholeDollars(2.5), 2);
    EXPECT_EQ(wholeDollars(3.5), 4);
    EXPECT_EQ(wholeDollars(-2.5), -2);
}

}  // namespace
}  // namespace vesk::test
