// The ST-8 tire fee window's load and OK on the staged template and a client database copy.
#include "CompanionFixture.h"

#include "core/Globals.h"
#include "schedules/frmST8.h"

namespace vesk::test {
namespace {

using namespace schedules;

// Puts known tire figures in the ST-8 cells, then runs LoadST8 and OkST8 and compares the sheet,
// the stored ST8Default field, the attached-schedules list and the global flag. LoadST8 turns a
// stored flag into the window's boxes, and OkST8 takes the edited boxes back to the sheet and the
// record. Each SetUp amount is different, so a box filled from the wrong cell is noticed.
class ST8Test : public CompanionTest {
protected:
    void SetUp() override {
        CompanionTest::SetUp();
        for (auto [c, v] : {std::pair{ST8Block::kTiresSold, 100.0}, {ST8Block::kDeductibleTires, 20.0}, {ST8Block::kPriorOverpayment, 10.0}, {ST8Block::kCredit, 5.0}, {ST8Block::kST1Deduction, 40.0}})
            putNumber(book, c, v);
    }
};

TEST_F(ST8Test, LoadShowsTheStoredChoice) {
    struct Case { int flag; bool enterDeduct; double tires, ded; };
    // Flag 0 leaves the amount boxes at 0 although the cells are filled. Flag 1 shows the amounts
    // but a deduction of 0, while 2 and the unknown 7 also turn on the entered deduction and show
    // its 40.
    for (const Case& c : {Case{0, false, 0, 0}, Case{1, false, 100, 0}, Case{2, true, 100, 40}, Case{7, true, 100, 40}}) {
        SCOPED_TRACE(c.flag);
        const ST8Entry e = LoadST8(book, c.flag, false);
        EXPECT_EQ(e.ctlEnterDeduct, c.enterDeduct);
        EXPECT_EQ(e.ctlTiresSold, c.tires);
        EXPECT_EQ(e.ctlDedTires, c.flag == 0 ? 0 : 20);
        EXPECT_EQ(e.ctlCreditMemo, c.flag == 0 ? 0 : 5);
        EXPECT_EQ(e.ctlDed, c.ded);
        EXPECT_FALSE(e.ctlCancelST8);
        EXPECT_TRUE(e.creditMemoEnabled);
    }
    // The third argument set to true disables the credit box; the other loads in this test pass
    // false and get it enabled.
    EXPECT_FALSE(LoadST8(book, 1, true).creditMemoEnabled);
}

TEST_F(ST8Test, WholeQuarterDeductsTheFeeOnLine16) {
    // With another schedule already listed, the new name has to be appended after a comma instead
    // of replacing the text.
    gbl().gblAttachedSchedules = "ST-14";
    ST8Entry e = LoadST8(book, 0, false);  // cancelled earlier: the boxes start at 0
    e.ctlTiresSold = 100;
    e.ctlDedTires = 20;
    e.ctlCreditMemo = 5;
    ASSERT_TRUE(OkST8(book, client(), e));
    EXPECT_EQ(cellText(book, ST8Block::kMarker), "1");
    EXPECT_FALSE(book.hasFormula(ST8Block::kMarker.row, ST8Block::kMarker.col));
    EXPECT_EQ(cellNumber(book, ST8Block::kMarkerTwin), 1);
    // The whole-quarter choice overwrites the 40 from SetUp with 0, so an earlier entered
    // deduction does not linger.
    EXPECT_EQ(cellNumber(book, ST8Block::kST1Deduction), 0);
    EXPECT_EQ(cellNumber(book, ST8Block::kPriorOverpayment), 10);  // the typed prior overpayment stays
    // 80 taxable tires at 2.50 less the overpayment and the credit.
    EXPECT_EQ(cellNumber(book, Cell{149, 4}), 200 - 10 - 5);
    EXPECT_EQ(gbl().gblAttachedSchedules, "ST-14, ST-8");
    EXPECT_EQ(cellText(book, DeductionTextCells::kAttachedSchedules), "ST-14, ST-8");
    EXPECT_EQ(gbl().gblST8Default, 1);
    EXPECT_EQ(clientField("ST8Default").toInt(), 1);
}

TEST_F(ST8Test, EnteredDeductionReplacesTheQuarter) {
    ST8Entry e = LoadST8(book, 2, false);
    e.ctlDed = 60;
    ASSERT_TRUE(OkST8(book, client(), e));
    EXPECT_EQ(cellNumber(book, ST8Block::kST1Deduction), 60);
    EXPECT_EQ(clientField("ST8Default").toInt(), 2);
    EXPECT_EQ(gbl().gblST8Default, 2);

    // An entered 0 still stores the choice, and the whole quarter's figure is deducted.
    e.ctlDed = 0;
    ASSERT_TRUE(OkST8(book, client(), e));
    EXPECT_EQ(cellNumber(book, ST8Block::kST1Deduction), 0);
    EXPECT_EQ(clientField("ST8Default").toInt(), 2);
}

TEST_F(ST8Test, CancelZeroesEveryCellAndLeavesTheList) {
    gbl().gblST8Default = 2;
    // This text differs from the global list, which is empty here, so a rewrite of the cell from
    // the list would be noticed.
    putText(book, DeductionTextCells::kAttachedSchedules, "typed by hand");
    ST8Entry e = LoadST8(book, 2, false);
    e.ctlCancelST8 = true;
    ASSERT_TRUE(OkST8(book, client(), e));
    // A cancel overrides the amounts still held in the entry: the markers and the amount cells
    // must all show 0.
    for (Cell c : {ST8Block::kMarker, ST8Block::kMarkerTwin, ST8Block::kTiresSold, ST8Block::kDeductibleTires, ST8Block::kPriorOverpayment, ST8Block::kCredit, ST8Block::kST1Deduction}) EXPECT_EQ(cellText(book, c), "0") << c.row << "," << c.col;
    EXPECT_EQ(cellNumber(book, Cell{149, 4}), 0);
    EXPECT_EQ(gbl().gblAttachedSchedules, "");
    EXPECT_EQ(cellText(book, DeductionTextCells::kAttachedSchedules), "typed by hand");
    EXPECT_EQ(gbl().gblST8Default, 0);
    EXPECT_EQ(clientField("ST8Default").toInt(), 0);
}

TEST_F(ST8Test, NameAlreadyListedLeavesB24) {
    gbl().gblAttachedSchedules = "ST-8";
    // The cell is rewritten when a name is added to the list. ST-8 is already there, so the hand
    // edit has to survive.
    putText(book, DeductionTextCells::kAttachedSchedules, "edited");
    ASSERT_TRUE(OkST8(book, client(), LoadST8(book, 1, false)));
    EXPECT_EQ(gbl().gblAttachedSchedules, "ST-8");
    EXPECT_EQ(cellText(book, DeductionTextCells::kAttachedSchedules), "edited");
}

TEST_F(ST8Test, SiteRowKeepsTheChoice) {
    dao::Recordset& site = loadSite("South");
    ST8Entry e = LoadST8(book, 1, true);
    ASSERT_TRUE(OkST8(book, &site, e));
    EXPECT_EQ(cellNumber(book, ST8Block::kCredit), 5);  // the disabled credit box writes its value back
    EXPECT_EQ(siteField("South", "ST8Default").toInt(), 1);
    EXPECT_TRUE(clientField("ST8Default").isNull());
}

TEST_F(ST8Test, RecordThatCannotBeWrittenKeepsTheFlag) {
    // The answer is queued before OK runs, because the failed store shows a message box that needs
    // a reply.
    boxes.answer(vbOK);
    gbl().gblST8Default = 2;
    // Seeking a name that is not in the table leaves the recordset without a row to edit, which
    // makes the store fail.
    client()->seek("=", QString("Nobody"));  // no current row
    EXPECT_FALSE(OkST8(book, client(), LoadST8(book, 0, false)));
    // A successful OK of this entry would have set 1, so the 2 shows that the flag does not change
    // when the store fails.
    EXPECT_EQ(gbl().gblST8Default, 2);
    EXPECT_EQ(boxes.shown().size(), 1);
}

}  // namespace
}  // namespace vesk::test
