// The E911 surcharge window's load and OK on the staged template and a client database copy.
#include "CompanionFixture.h"

#include "core/Globals.h"
#include "schedules/frmE911.h"

namespace vesk::test {
namespace {

using namespace schedules;

constexpr Cell BP120{120, 68};  // line 2a: Chicago receipts
constexpr Cell BP124{124, 68};  // line 5a: receipts elsewhere

class E911Test : public CompanionTest {
protected:
    void SetUp() override {
        CompanionTest::SetUp();
        setTaxYearValues();
    }
};

// For a single site the cell must be exactly "016-0001-1"; with several sites the code may be
// followed by more text. The last case shows that the final digit still counts.
TEST_F(E911Test, ChicagoByTheWholeCodeOrBySiteCodePrefix) {
    struct Case { const char* g1; bool multiSite; bool chicago; };
    for (const Case& c : {Case{"016-0001-1", false, true}, Case{"016-0001-1 001 CHICAGO", false, false},
                          Case{"016-0001-1 001 CHICAGO", true, true}, Case{"083-0000-0", false, false},
                          Case{"016-0001-2 001", true, false}}) {
        // Names the location code in a failure, since all cases share one check.
        SCOPED_TRACE(c.g1);
        putText(book, ClientHeaderCells::LocCode, c.g1);
        EXPECT_EQ(isChicagoLocation(book, c.multiSite), c.chicago);
    }
}

// A Chicago location takes the Chicago rate, sets the rate marker to 0 and sends the receipts to
// BP120, leaving BP124 at 0.
TEST_F(E911Test, ChicagoReceiptsGoToLine2a) {
    putText(book, ClientHeaderCells::LocCode, "016-0001-1");
    E911Entry e = LoadE911(book, false);
    EXPECT_EQ(e.ctlE911Sales, 0);
    EXPECT_EQ(e.ctlRate, cellText(book, E911Block::kChicagoRate));
    EXPECT_FALSE(e.ctlRate.isEmpty());
    e.ctlE911Sales = 25000;
    e.ctlRate = "9.99";  // a typed rate is never read back
    ASSERT_TRUE(OkE911(book, client(), false, e));
    // The receipts are stored as text, yet the sheet's formulas below still count them as 25000.
    EXPECT_EQ(book.value(E911Block::kReceipts.row, E911Block::kReceipts.col), book::Value::fromText("25000"));
    EXPECT_EQ(cellNumber(book, E911Block::kRateMarker), 0);
    EXPECT_EQ(cellNumber(book, BP120), 25000);
    EXPECT_EQ(cellNumber(book, BP124), 0);
    EXPECT_GT(cellNumber(book, Cell{43, 8}), 0);  // the surcharge reaches line H43
    EXPECT_EQ(clientField("E911Flag").toString(), "1");
    EXPECT_EQ(LoadE911(book, false).ctlE911Sales, 25000);
}

// The fixture's own code, 083-0000-0, is not Chicago, so the marker becomes 1 and the receipts
// land in BP124.
TEST_F(E911Test, ElsewhereReceiptsGoToLine5a) {
    gbl().gblE911Flag = "0";
    E911Entry e = LoadE911(book, false);
    EXPECT_EQ(e.ctlRate, cellText(book, E911Block::kNonChicagoRate));
    ASSERT_TRUE(OkE911(book, client(), false, e));  // 0 receipts still switch the surcharge on
    EXPECT_EQ(cellNumber(book, E911Block::kRateMarker), 1);
    EXPECT_EQ(cellText(book, E911Block::kReceipts), "0");
    EXPECT_EQ(clientField("E911Flag").toString(), "1");
    // OK writes the flag to the client's row but leaves the global at the "0" set above.
    EXPECT_EQ(gbl().gblE911Flag, "0");  // only the next load reads the field

    // The same entry is confirmed again with receipts, so a second OK replaces the first one's 0.
    e.ctlE911Sales = 1234;
    ASSERT_TRUE(OkE911(book, client(), false, e));
    EXPECT_EQ(cellNumber(book, BP120), 0);
    EXPECT_EQ(cellNumber(book, BP124), 1234);
}

// Cancel goes through OkE911 with the entry's flag set. It writes both rates as fixed texts,
// zeroes the receipts and stores the flag as "0", but leaves the marker as it was.
TEST_F(E911Test, CancelFixesTheRatesAndKeepsTheMarker) {
    // Flag, receipts and marker all start nonzero, so the checks can tell what Cancel clears from
    // what it keeps.
    setClient({{"E911Flag", "1"}});
    putText(book, E911Block::kReceipts, "500");
    putNumber(book, E911Block::kRateMarker, 1);
    E911Entry e = LoadE911(book, false);
    EXPECT_EQ(e.ctlE911Sales, 500);
    e.ctlCancelE911 = true;
    ASSERT_TRUE(OkE911(book, client(), false, e));
    EXPECT_EQ(book.value(E911Block::kChicagoRate.row, E911Block::kChicagoRate.col), book::Value::fromText("0.07"));
    EXPECT_EQ(book.value(E911Block::kNonChicagoRate.row, E911Block::kNonChicagoRate.col), book::Value::fromText("0.03"));
    EXPECT_EQ(cellText(book, E911Block::kReceipts), "0");
    EXPECT_EQ(cellNumber(book, E911Block::kRateMarker), 1);
    EXPECT_EQ(cellNumber(book, BP124), 0);
    EXPECT_EQ(clientField("E911Flag").toString(), "0");
    // The next load shows the text Cancel wrote, picking the rate outside Chicago because the
    // location code is unchanged.
    EXPECT_EQ(LoadE911(book, false).ctlRate, "0.03");
}

// The client's flag is the text "1", while a site's must not come back as a string. With a site
// the flag goes to the site's row only, and the client's stays Null.
TEST_F(E911Test, SiteStoresTheFlagAsANumber) {
    dao::Recordset& site = loadSite("North");
    // The code is followed by a site number and name, which counts as Chicago only because the
    // load is told it is multi-site.
    putText(book, ClientHeaderCells::LocCode, "016-0001-1 001 CHICAGO");
    E911Entry e = LoadE911(book, true);
    e.ctlE911Sales = 40;
    ASSERT_TRUE(OkE911(book, &site, true, e));
    EXPECT_EQ(cellNumber(book, E911Block::kRateMarker), 0);
    EXPECT_EQ(siteField("North", "E911Flag").toInt(), 1);
    EXPECT_NE(siteField("North", "E911Flag").typeId(), QMetaType::QString);
    EXPECT_TRUE(clientField("E911Flag").isNull());
}

}  // namespace
}  // namespace vesk::test
