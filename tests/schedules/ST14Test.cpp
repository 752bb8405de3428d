// The ST-14 window's load and OK on the staged template and a client database copy.
#include "CompanionFixture.h"

#include "core/Globals.h"
#include "schedules/frmST14.h"

namespace vesk::test {
namespace {

using namespace schedules;
using namespace schedules::st14cells;

// Runs LoadST14 and OkST14 on the return workbook and a client or site record, then reads back the
// cells, the stored ST14Default field and the program-wide globals. SetUp gives each of the three
// bases its own amount, so a load from the wrong base shows as a wrong number. The tests mostly
// follow the window's own order: load an entry, change its kind or amount, pass it to OK, then
// check the results.
class ST14Test : public CompanionTest {
protected:
    void SetUp() override {
        CompanionTest::SetUp();
        putNumber(book, N32, 100);
        putNumber(book, O32, 5150);
        putNumber(book, P32, 300);
    }
    std::array<double, 3> bases() { return {cellNumber(book, N32), cellNumber(book, O32), cellNumber(book, P32)}; }
};

TEST_F(ST14Test, LoadOpensOnTheStoredKind) {
    struct Case { int flag; ST14Kind kind; double amount; };
    // Flag 1 opens on O32 (5150) and flag 3 on P32 (300). Flags 0, 2 and the unknown 9 open on
    // sales only, with N32 (100).
    for (const Case& c : {Case{0, ST14Kind::SalesOnly, 100}, Case{1, ST14Kind::TaxIncl, 5150},
                          Case{2, ST14Kind::SalesOnly, 100}, Case{3, ST14Kind::TaxOnly, 300},
                          Case{9, ST14Kind::SalesOnly, 100}}) {
        SCOPED_TRACE(c.flag);
        const ST14Entry e = LoadST14(book, c.flag);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.ctlST14Amt, c.amount);
    }
}

TEST_F(ST14Test, EachKindPutsTheAmountInItsOwnBase) {
    struct Case { ST14Kind kind; std::array<double, 3> bases; int stored; };
    for (const Case& c : {Case{ST14Kind::TaxIncl, {0, 5150, 0}, 1}, Case{ST14Kind::SalesOnly, {5150, 0, 0}, 2},
                          Case{ST14Kind::TaxOnly, {0, 0, 5150}, 3}}) {
        SCOPED_TRACE(c.stored);
        ST14Entry e = LoadST14(book, 1);
        e.kind = c.kind;
        ASSERT_TRUE(OkST14(book, nullptr, client(), e));
        EXPECT_EQ(bases(), c.bases);
        EXPECT_EQ(clientField("ST14Default").toInt(), c.stored);
        EXPECT_EQ(gbl().gblST14Default, c.stored);
        EXPECT_EQ(cellNumber(book, N31), 1);
        // N31 has to end up as a plain value, so that no template formula can recompute the
        // marker.
        EXPECT_FALSE(book.hasFormula(N31.row, N31.col));
        EXPECT_EQ(cellNumber(book, U83), 1);
        // The next round loads with flag 1, which reads O32. A sales-only or tax-only OK has just
        // zeroed that cell, so its amount is put back first.
        putNumber(book, O32, 5150);
    }
    // Three OKs in a row leave the name in the list once.
    EXPECT_EQ(gbl().gblAttachedSchedules, "ST-14");
    EXPECT_EQ(cellText(book, DeductionTextCells::kAttachedSchedules), "ST-14");
}

TEST_F(ST14Test, SalesOnlyCarriesTheTaxIntoTheReturn) {
    // The kind is not set, so the figures below depend on ST14Entry starting as sales only.
    ST14Entry e;
    e.ctlST14Amt = 1000;
    ASSERT_TRUE(OkST14(book, nullptr, client(), e));
    // 1000 of sales with the 3% soft drink tax: 1030 of receipts, 30 of tax on the ST-14 data row.
    EXPECT_EQ(cellNumber(book, Cell{33, 17}), 1030);
    EXPECT_EQ(cellNumber(book, Cell{40, 17}), 30);
}

TEST_F(ST14Test, CancelZeroesTheMarkersAndBases) {
    gbl().gblST14Default = 1;
    gbl().gblAttachedSchedules = "ST-8";
    ST14Entry e = LoadST14(book, 1);
    e.kind = ST14Kind::Cancel;
    ASSERT_TRUE(OkST14(book, nullptr, client(), e));
    EXPECT_EQ(bases(), (std::array<double, 3>{0, 0, 0}));
    // Compared as text, so the marker must show a 0 and not merely count as one.
    EXPECT_EQ(cellText(book, N31), "0");
    EXPECT_EQ(cellText(book, U83), "0");
    EXPECT_EQ(clientField("ST14Default").toInt(), 0);
    EXPECT_EQ(gbl().gblST14Default, 0);
    EXPECT_EQ(gbl().gblAttachedSchedules, "ST-8");
}

TEST_F(ST14Test, SiteMarksTheHomeReturnToo) {
    dao::Recordset& site = loadSite("North");
    ST14Entry e;
    e.kind = ST14Kind::TaxOnly;
    e.ctlST14Amt = 77;
    ASSERT_TRUE(OkST14(book, &home, &site, e));
    EXPECT_EQ(cellNumber(book, P32), 77);
    EXPECT_EQ(cellNumber(home, N31), 1);
    // The home return gets the marker but not the amount; the 77 stays on the site's sheet.
    EXPECT_EQ(cellNumber(home, P32), 0);
    EXPECT_EQ(siteField("North", "ST14Default").toInt(), 3);
    EXPECT_TRUE(clientField("ST14Default").isNull());

    // A site's cancel leaves the marker the other sites share.
    e.kind = ST14Kind::Cancel;
    ASSERT_TRUE(OkST14(book, &home, &site, e));
    EXPECT_EQ(cellNumber(home, N31), 1);
    EXPECT_EQ(cellNumber(book, N31), 0);
}

}  // namespace
}  // namespace vesk::test
