// The ST-4 window's procedures: the MPEA base cells, the flag and the "ST-4" attachment.
#include "ScheduleBFixture.h"

#include "schedules/frmST4.h"

namespace vesk::test {
namespace {

using namespace schedules;

using St4Test = ScheduleBTest;

// Checks the choice between the state base and the two entered bases, held as text in N21 and O21.
// loadSt4Choice works it out from gblST4Flag and those cells. okSt4Choice stores it, keeping at
// most one entered base, and looks after iteration, the attachment list and the flag.
TEST_F(St4Test, LoadChoosesTheBaseFromTheFlagAndTheBaseCells) {
    struct Case {
        Byte flag;
        QString n21, o21;
        std::optional<St4Base> base;
        double amount;
    };
    // Flag 0 means the state base whatever the cells hold. With flag 1 a nonzero N21 wins over
    // O21, and two zeros mean the state base again. Flag 3 yields no base at all.
    const Case cases[] = {
        {0, "1500", "0", St4Base::State, 0},
        {1, "0", "0", St4Base::State, 0},
        {1, "1500", "0", St4Base::SalesOnly, 1500},
        {1, "0", "2000", St4Base::TaxIncluded, 2000},
        {1, "1500", "2000", St4Base::SalesOnly, 1500},
        {3, "1500", "0", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        gbl().gblST4Flag = c.flag;
        book.setText(21, 14, c.n21);
        book.setText(21, 15, c.o21);
        const St4Choice got = loadSt4Choice(book);
        EXPECT_EQ(got.base, c.base) << int(c.flag) << " " << c.n21.toStdString() << " " << c.o21.toStdString();
        EXPECT_EQ(got.amount, c.amount);
    }
    // The last case left O21 at "0", so with N21 cleared no entered base remains.
    book.setText(21, 14, "0");
    EXPECT_EQ(st4EnteredBase(book), 0);
}

TEST_F(St4Test, OkKeepsOnlyTheChosenKindAndSetsTheIteration) {
    dao::Recordset& rs = singleSite({{"ST4Flag", 1}});
    gbl().gblST4Flag = 1;
    gbl().gblAttachedSchedules = "HR MFT";
    book.setText(21, 14, "1500");
    book.setText(21, 15, "2000");
    EXPECT_TRUE(okSt4Choice(book, rs, St4Base::SalesOnly, 1500, false));
    EXPECT_EQ(entry("N15"), "1");
    EXPECT_EQ(entry("Q15"), "0");
    EXPECT_EQ(text("N21"), "1500");
    // The 2000 staged in O21 is cleared, since a leftover there would compete with the chosen base
    // on a later load.
    EXPECT_EQ(text("O21"), "0");
    EXPECT_EQ(book.iteration(), (book::IterationSettings{true, 14, 0.001}));
    EXPECT_EQ(gbl().gblAttachedSchedules, "HR MFT, ST-4");
    EXPECT_EQ(text("B24"), "HR MFT, ST-4");
    EXPECT_EQ(clientField("ST4Flag").toInt(), 1);
    EXPECT_GT(book.number("N22"), 1500);  // the template reads the base text as its number

    EXPECT_TRUE(okSt4Choice(book, rs, St4Base::TaxIncluded, 2000, false));
    EXPECT_EQ(text("N21"), "0");
    EXPECT_EQ(text("O21"), "2000");
    EXPECT_TRUE(okSt4Choice(book, rs, St4Base::State, 0, false));
    EXPECT_EQ(text("N21"), "0");
    EXPECT_EQ(text("O21"), "0");
    // Three saves have run, but the form was attached only by the first.
    EXPECT_EQ(gbl().gblAttachedSchedules, "HR MFT, ST-4");
}

TEST_F(St4Test, AttachmentIsCaseSensitiveAndNotRepeated) {
    dao::Recordset& rs = singleSite();
    gbl().gblAttachedSchedules = "st-4";
    EXPECT_TRUE(okSt4Choice(book, rs, St4Base::State, 0, false));
    // "st-4" does not count as the same form, so ST-4 is added beside it.
    EXPECT_EQ(gbl().gblAttachedSchedules, "st-4, ST-4");
    enter("B24", "by hand");
    // Now the exact text is in the list, so nothing is attached and B24 keeps the typed words.
    EXPECT_TRUE(okSt4Choice(book, rs, St4Base::State, 0, false));
    EXPECT_EQ(text("B24"), "by hand");
}

TEST_F(St4Test, CancelSwitchesOffWithoutTouchingTheStarterOrTheList) {
    dao::Recordset& rs = siteRow({{"ST4Flag", 1}});
    gbl().gblST4Flag = 1;
    book.setText(21, 14, "1500");
    EXPECT_TRUE(okSt4Choice(book, rs, St4Base::SalesOnly, 1500, true));
    EXPECT_EQ(entry("N15"), "0");
    // Q15 keeps 1000 here, where an ordinary save sets it to 0.
    EXPECT_EQ(entry("Q15"), "1000");
    EXPECT_EQ(text("N21"), "0");
    EXPECT_EQ(text("O21"), "0");
    // Cancelling does not turn iteration on, unlike a save that keeps the choice.
    EXPECT_FALSE(book.iteration().enabled);
    EXPECT_EQ(gbl().gblAttachedSchedules, "");
    EXPECT_EQ(siteField("ST4Flag").toInt(), 0);
    EXPECT_EQ(gbl().gblST4Flag, 0);
}

}  // namespace
}  // namespace vesk::test
