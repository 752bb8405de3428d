// The motor fuel window's procedures on the staged template and a real client database.
#include "ScheduleBFixture.h"

#include "schedules/frmGas.h"
#include "support/StagedFiles.h"

namespace vesk::test {
namespace {

using namespace schedules;

using GasTest = ScheduleBTest;

// Runs the motor fuel figures on a round trip between the workbook cells, the stored record and
// the globals. The tests of the window's figures stage a client or site row and take a GasFigures
// from loadGasFigures. Most of them then edit it or pass it on as loaded to okGasFigures, and
// check all three places. Cells and globals must be staged before the load or the save that reads
// them. The last test stands apart and checks only when the PST-2 total is offered as a prepaid
// amount.
TEST_F(GasTest, FreshReturnWritesZerosAndReplacesLine17Formula) {
    dao::Recordset& rs = singleSite({{"CancelGas", 1}});
    gbl().gblCancelGas = 1;
    const GasFigures f = loadGasFigures(book, rs);
    EXPECT_EQ(f.GasHR, 0);
    EXPECT_EQ(f.GHolGal, 0);
    EXPECT_EQ(f.Prepaid, 0);
    EXPECT_FALSE(f.cancel);
    EXPECT_TRUE(okGasFigures(book, rs, f));
    // H39 holds a formula on the untouched template, so an entry of "0" there means the save
    // replaced it.
    for (const char* c : {"L313", "L314", "P312", "N313", "N312", "O313", "O312", "Q313", "Q314", "Q312", "T314",
                          "S314", "R314", "H39"})
        EXPECT_EQ(entry(c), "0") << c;
    EXPECT_EQ(clientField("CancelGas").toInt(), 0);
    EXPECT_EQ(clientField("GasHR").toDouble(), 0);
    // Checked for null because a null field also converts to 0, which would hide a rate that was
    // not written.
    EXPECT_FALSE(clientField("x90_99DieHR").isNull());
    EXPECT_EQ(gbl().gblCancelGas, 0);
    EXPECT_EQ(gbl().gblAttachedSchedules, "");
}

TEST_F(GasTest, LocalGasolineDeductionAttachesHrMftOnce) {
    struct Case {
        QString before, after;
        bool b24Written;
    };
    dao::Recordset& rs = singleSite();
    // The three cases start with an empty list, a list holding another form, and a list that
    // already has HR MFT.
    for (const Case& c : {Case{"", "HR MFT", true}, Case{"ST-4", "ST-4, HR MFT", true},
                          Case{"ST-4, HR MFT", "ST-4, HR MFT", false}}) {
        // Rereading the template drops the cells the previous case wrote; the record set is
        // carried on, so GasHR is set anew below.
        ASSERT_TRUE(book.read(test::stagedFile("Prog.vts")));
        gbl().gblAttachedSchedules = c.before;
        enter("B24", "typed by hand");
        GasFigures f = loadGasFigures(book, rs);
        f.GasHR = 0.04;
        f.GasGal = 1000;
        EXPECT_TRUE(okGasFigures(book, rs, f));
        // 1000 gallons at 0.04 give 40.
        EXPECT_EQ(book.number("Q319"), 40) << c.before.toStdString();
        EXPECT_NEAR(localMotorFuelDeduction(book), 40, 1e-9);
        EXPECT_EQ(gbl().gblAttachedSchedules, c.after);
        // B24 is rewritten only when the attachment list changes, so in the third case the
        // hand-typed text stays.
        EXPECT_EQ(text("B24"), c.b24Written ? c.after : QString("typed by hand"));
        EXPECT_DOUBLE_EQ(clientField("GasHR").toDouble(), 0.04);
    }
}

TEST_F(GasTest, CancelClearsOnlyTheGallonsAndRatesAndSwitchesOff) {
    dao::Recordset& rs = singleSite({{"GasHR", 0.03}, {"CancelGas", 0}});
    for (const char* c : {"L313", "N313", "O313", "Q313", "Q314", "R314", "S314", "T314", "H39"}) enter(c, "500");
    enter("Q312", "0.02");
    gbl().gblAttachedSchedules = "ST-4";
    GasFigures f = loadGasFigures(book, rs);
    EXPECT_EQ(f.GasHR, 0.03);
    EXPECT_EQ(f.BioDGal90_99, 500);
    EXPECT_EQ(f.DieHR90_99, 0.02);
    f.cancel = true;
    EXPECT_TRUE(okGasFigures(book, rs, f));
    for (const char* c : {"L313", "L314", "P312", "N313", "N312", "O313", "O312"}) EXPECT_EQ(entry(c), "0") << c;
    // These cells were loaded as figures too, yet a cancel leaves them at 500, and H39 is not
    // overwritten either.
    for (const char* c : {"Q313", "Q314", "R314", "S314", "T314", "H39"}) EXPECT_EQ(entry(c), "500") << c;
    EXPECT_EQ(entry("Q312"), "0.02");
    EXPECT_EQ(clientField("CancelGas").toInt(), 1);
    EXPECT_EQ(clientField("GasHR").toDouble(), 0);
    EXPECT_EQ(gbl().gblCancelGas, 1);
    EXPECT_EQ(gbl().gblAttachedSchedules, "ST-4");
}

TEST_F(GasTest, StoredRatesWinOverTheCellsAndAmountsReadWithSeparators) {
    dao::Recordset& rs = singleSite({{"GHolHR", 0.02}, {"GasHR", 0.03}, {"DieHR", 0.01}});
    // The cell's 0.09 competes with the stored GasHR of 0.03. The stored rate is loaded, and
    // saving writes it back over the cell.
    enter("N312", "0.09");
    enter("O313", "12345");
    const GasFigures f = loadGasFigures(book, rs);
    EXPECT_EQ(f.GHolHR, 0.02);
    EXPECT_EQ(f.GasHR, 0.03);
    EXPECT_EQ(f.DieHR, 0.01);
    EXPECT_EQ(f.DieGal, 12345);
    EXPECT_TRUE(okGasFigures(book, rs, f));
    EXPECT_EQ(entry("N312"), "0.03");
    EXPECT_EQ(entry("P312"), "0.02");
    EXPECT_EQ(entry("O312"), "0.01");
}

TEST_F(GasTest, SiteModeWritesTheSiteRow) {
    dao::Recordset& rs = siteRow({{"DieHR", 0.05}, {"CancelGas", 1}});
    GasFigures f = loadGasFigures(book, rs);
    EXPECT_EQ(f.DieHR, 0.05);
    f.DieHR = 0.06;
    EXPECT_TRUE(okGasFigures(book, rs, f));
    EXPECT_DOUBLE_EQ(siteField("DieHR").toDouble(), 0.06);
    EXPECT_EQ(siteField("CancelGas").toInt(), 0);
    // Still null on the client record, so the save went to the site row alone.
    EXPECT_TRUE(clientField("DieHR").isNull());
}

TEST_F(GasTest, DatabaseErrorChangesNothing) {
    singleSite();
    // A read-only table makes the save fail, which is the error this test needs.
    auto readOnly = db().openTable("Client", dao::Access::ReadOnly);
    GasFigures f = loadGasFigures(book, *readOnly);
    f.GasGal = 1000;
    f.GasHR = 0.04;
    // The answer has to be queued first, because the message box opens inside okGasFigures.
    boxes.answer(vbOK);
    EXPECT_FALSE(okGasFigures(book, *readOnly, f));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Saving Schedule");
    // The figures carried 1000 gallons, so "0" here shows that a failed save leaves the cell as it
    // was.
    EXPECT_EQ(entry("N313"), "0");
    EXPECT_TRUE(book.hasFormula(39, 8));
    EXPECT_EQ(gbl().gblAttachedSchedules, "");
    EXPECT_TRUE(clientField("GasHR").isNull());
}

TEST_F(GasTest, Pst2TotalReachesThePrepaidBoxOnlyWhenNotZeroAndSingleSite) {
    EXPECT_FALSE(pst2TotalForPrepaid(book).has_value());
    // Column 53 is BA, so 53 + 2 is BC; 1000 gallons at 0.09 make the total of 90.
    book.setText(350, 53 + 2, "1000");  // BC350
    book.setText(347, 53, "0.09");      // BA347
    ASSERT_EQ(book.number("BF354"), 90);
    EXPECT_EQ(pst2TotalForPrepaid(book).value_or(""), text("BF354"));
    // The total is still 90, so only the mode stops it from being offered.
    gbl().gblMultiLocFlag = 2;
    EXPECT_FALSE(pst2TotalForPrepaid(book).has_value());
}

}  // namespace
}  // namespace vesk::test
