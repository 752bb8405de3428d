// The business district window's load and OK on the staged template and a client database copy.
#include "CompanionFixture.h"

#include "core/Globals.h"
#include "schedules/frmBusDist.h"

namespace vesk::test {
namespace {

using namespace schedules;
using busdistcells::N468;

using BusDistTest = CompanionTest;

// A client's rate is kept as typed, with no scaling: 0.5 in FuelHR4 loads as 0.5, and 1 is stored
// as 1. A Null field loads as 0.
TEST_F(BusDistTest, ClientRateInPercent) {
    EXPECT_EQ(LoadBusDist(client(), false).ctlRate, 0);  // Null
    setClient({{"FuelHR4", 0.5}});
    gbl().gblBusDistRate = "0.5";
    BusDistEntry e = LoadBusDist(client(), false);
    EXPECT_EQ(e.ctlRate, 0.5);
    // The focus test follows the global rate text, set by hand above: "0.5" puts the focus on OK,
    // "0" does not.
    EXPECT_TRUE(busDistFocusOnOk());
    e.ctlRate = 1;
    ASSERT_TRUE(OkBusDist(book, client(), false, e));
    EXPECT_EQ(cellNumber(book, N468), 1);
    EXPECT_EQ(clientField("FuelHR4").toDouble(), 1.0);
    EXPECT_EQ(gbl().gblBusDistRate, "0.5");  // until the next load
}

// An untouched load and OK turns a Null field into a real 0, hence the separate isNull check: a
// Null would also read as 0.0.
TEST_F(BusDistTest, NullRateStoresZero) {
    gbl().gblBusDistRate = "0";
    EXPECT_FALSE(busDistFocusOnOk());
    ASSERT_TRUE(OkBusDist(book, client(), false, LoadBusDist(client(), false)));
    EXPECT_EQ(cellNumber(book, N468), 0);
    EXPECT_EQ(clientField("FuelHR4").toDouble(), 0.0);
    EXPECT_FALSE(clientField("FuelHR4").isNull());
}

TEST_F(BusDistTest, SiteRateTimesAHundred) {
    dao::Recordset& site = loadSite("North", {{"STFlag2", 25}});
    BusDistEntry e = LoadBusDist(&site, true);
    EXPECT_EQ(e.ctlRate, 0.25);
    ASSERT_TRUE(OkBusDist(book, &site, true, e));
    EXPECT_EQ(cellNumber(book, N468), 0.25);
    EXPECT_EQ(siteField("North", "STFlag2").toDouble(), 25.0);

    e.ctlRate = 0.15;  // no binary fraction reaches the field
    ASSERT_TRUE(OkBusDist(book, &site, true, e));
    EXPECT_EQ(siteField("North", "STFlag2").toDouble(), 15.0);
}

// Cancel runs through the same OkBusDist, told apart by the entry's flag, and still returns true.
// Unlike OK, it also resets the global rate, so the focus leaves OK.
TEST_F(BusDistTest, CancelStoresZeroAndClearsTheLoadedRate) {
    setClient({{"FuelHR4", 0.25}});
    gbl().gblBusDistRate = "0.25";
    BusDistEntry e = LoadBusDist(client(), false);
    e.ctlCancelBD = true;
    ASSERT_TRUE(OkBusDist(book, client(), false, e));
    EXPECT_EQ(cellText(book, N468), "0");
    EXPECT_EQ(clientField("FuelHR4").toDouble(), 0.0);
    EXPECT_EQ(gbl().gblBusDistRate, "0");
    EXPECT_FALSE(busDistFocusOnOk());
}

}  // namespace
}  // namespace vesk::test
