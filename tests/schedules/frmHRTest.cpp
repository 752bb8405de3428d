// The home-rule window's procedures: rate, base and choice in the cells and the stored defaults.
#include "ScheduleBFixture.h"

#include "schedules/frmHR.h"

namespace vesk::test {
namespace {

using namespace schedules;

using HrTest = ScheduleBTest;

// Checks how the home-rule rate, base and amount are loaded and saved. gblOtherHRDefault picks the
// base that loadHrChoice returns, so each test sets it to match the stored default before loading:
// 1 gives the state base, 2 the entered base and 0 a switched-off choice. okHrChoice then writes
// the cells and the client or site record, and also keeps the global and the attachment list up to
// date. Client and site rows keep the rate in different fields.
TEST_F(HrTest, StateBaseOpensWithTheStoredRateAndOkSetsTheIteration) {
    dao::Recordset& rs = singleSite({{"OtherHRDefault", 1}, {"FuelHR5", 1.25}});
    gbl().gblOtherHRDefault = 1;
    const HrChoice c = loadHrChoice(book, rs);
    EXPECT_EQ(c.base, HrBase::State);
    EXPECT_EQ(c.rate, 1.25);
    EXPECT_EQ(c.amount, 0);
    EXPECT_TRUE(okHrChoice(book, rs, c.base, c.rate, c.amount, false));
    EXPECT_EQ(entry("N243"), "1.25");
    EXPECT_EQ(entry("N253"), "1");
    EXPECT_EQ(entry("P252"), "0");
    // The state base turns iteration on; the entered base leaves it off.
    EXPECT_EQ(book.iteration(), (book::IterationSettings{true, 10, 0.001}));
    EXPECT_EQ(clientField("FuelHR5").toDouble(), 1.25);
    EXPECT_EQ(clientField("OtherHRDefault").toInt(), 1);
    EXPECT_EQ(gbl().gblAttachedSchedules, "HR Tax");
    EXPECT_EQ(text("B24"), "HR Tax");
}

TEST_F(HrTest, OlderRateFieldIsTheFallback) {
    dao::Recordset& rs = singleSite({{"OtherHRDefault", 1}, {"OtherHRRate", 2.0}});
    gbl().gblOtherHRDefault = 1;
    EXPECT_EQ(loadHrChoice(book, rs).rate, 2);
    EXPECT_TRUE(okHrChoice(book, rs, HrBase::State, 0, 0, false));
    // Saving a rate of 0 fills FuelHR5 but leaves OtherHRRate at 2. A zero in FuelHR5 counts as no
    // rate, so the next load falls back to 2 again.
    EXPECT_EQ(clientField("FuelHR5").toDouble(), 0);
    EXPECT_EQ(clientField("OtherHRRate").toDouble(), 2);
    EXPECT_EQ(loadHrChoice(book, rs).rate, 2);
}

TEST_F(HrTest, EnteredBaseOpensWithItsAmountAndSetsNoIteration) {
    dao::Recordset& rs = singleSite({{"OtherHRDefault", 2}, {"FuelHR5", 1.0}});
    gbl().gblOtherHRDefault = 2;
    enter("P252", "35000");
    const HrChoice c = loadHrChoice(book, rs);
    EXPECT_EQ(c.base, HrBase::Entered);
    EXPECT_EQ(c.amount, 35000);
    // With HR Tax already in the list there is nothing to attach, so the text in B24 survives the
    // save.
    gbl().gblAttachedSchedules = "HR Tax";
    enter("B24", "by hand");
    EXPECT_TRUE(okHrChoice(book, rs, c.base, c.rate, c.amount, false));
    EXPECT_EQ(entry("P252"), "35000");
    EXPECT_EQ(entry("N253"), "0");
    EXPECT_FALSE(book.iteration().enabled);
    EXPECT_EQ(clientField("OtherHRDefault").toInt(), 2);
    EXPECT_EQ(gbl().gblOtherHRDefault, 2);
    EXPECT_EQ(text("B24"), "by hand");
}

TEST_F(HrTest, SwitchedOffChoiceOffersAnEnteredBaseOnlyForSingleSite) {
    dao::Recordset& rs = singleSite({{"FuelHR5", 3.0}});
    gbl().gblOtherHRDefault = 0;
    HrChoice c = loadHrChoice(book, rs);
    EXPECT_EQ(c.base, HrBase::State);
    EXPECT_TRUE(c.enterBaseAvailable);
    // The stored 3.0 is not offered while the choice is switched off.
    EXPECT_EQ(c.rate, 0);
}

TEST_F(HrTest, SwitchedOffChoiceOnASiteHasNoEnteredBase) {
    dao::Recordset& rs = siteRow({{"OtherHRRate", 3.0}});
    gbl().gblOtherHRDefault = 0;
    const HrChoice c = loadHrChoice(book, rs);
    EXPECT_EQ(c.base, HrBase::State);
    EXPECT_FALSE(c.enterBaseAvailable);
}

TEST_F(HrTest, CancelZeroesCellsAndAllThreeFields) {
    dao::Recordset& rs = singleSite({{"OtherHRDefault", 2}, {"FuelHR5", 1.5}, {"OtherHRRate", 2.0}});
    gbl().gblOtherHRDefault = 2;
    gbl().gblAttachedSchedules = "HR Tax";
    enter("N243", "1.5");
    enter("P252", "900");
    // The cancel argument wins over the base, rate and amount passed with it.
    EXPECT_TRUE(okHrChoice(book, rs, HrBase::Entered, 1.5, 900, true));
    for (const char* cell : {"N243", "N253", "P252"}) EXPECT_EQ(entry(cell), "0") << cell;
    // OtherHRRate has to be cleared as well, or the next load could bring the old rate back
    // through the fallback.
    for (const char* f : {"OtherHRDefault", "FuelHR5", "OtherHRRate"}) EXPECT_EQ(clientField(f).toDouble(), 0) << f;
    EXPECT_EQ(gbl().gblOtherHRDefault, 0);
    // Cancelling does not take the form out of the attachment list.
    EXPECT_EQ(gbl().gblAttachedSchedules, "HR Tax");
}

TEST_F(HrTest, SiteKeepsItsRateApartFromTheMotorFuelRate) {
    dao::Recordset& rs = siteRow({{"OtherHRDefault", 1}, {"GasHR", 0.04}, {"OtherHRRate", 0.5}});
    gbl().gblOtherHRDefault = 1;
    // STFlag3 is not set yet, so the rate comes from OtherHRRate.
    EXPECT_EQ(loadHrChoice(book, rs).rate, 0.5);
    EXPECT_TRUE(okHrChoice(book, rs, HrBase::State, 1.25, 0, false));
    // A site keeps the rate in hundredths: 1.25 is stored as 125 and loads as 1.25 again, ahead of
    // the 0.5 still in OtherHRRate.
    EXPECT_EQ(siteField("STFlag3").toInt(), 125);
    EXPECT_DOUBLE_EQ(siteField("GasHR").toDouble(), 0.04);
    EXPECT_DOUBLE_EQ(siteField("OtherHRRate").toDouble(), 0.5);
    EXPECT_EQ(loadHrChoice(book, rs).rate, 1.25);
    EXPECT_TRUE(clientField("FuelHR5").isNull());
}

}  // namespace
}  // namespace vesk::test
