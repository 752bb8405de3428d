// The consolidation of the sites into the ST-1 of the home workbook, checked against the table's rows.
#include <gtest/gtest.h>

#include "clients/ClientSites.h"
#include "core/Globals.h"
#include "dao/Recordset.h"
#include "multisite/Consolidate.h"
#include "multisite/SiteDesk.h"

namespace vesk {
namespace {

using namespace multisite;

// Runs the consolidation on a client of three sites and compares the home workbook with sums that
// the database works out from the same rows. The fixture fills the site table first; a test may
// then change rows, and only afterwards opens the client and consolidates, so that the opened
// sites carry the changes. The results are read from three places: the workbook's cells and
// formats, the globals, and the cursor of the shared site recordset. Further tests cover a
// repeated run, a client with no sites, and more sites than the first page has slots.
class ConsolidateTest : public ::testing::Test {
protected:
    void SetUp() override {
        desk.addSite({"Corner", "002-0008-5", "001", "TAMMS", "XRDO.X"});
        desk.addSite({"Avenue", "016-0001-1", "002", "CHICAGO", "XRDCH.X"});
        desk.addSite({"Bridge", "002-0008-5", "003", "TAMMS", "XRDO.X"});
        // Distinct figures per site and field, one site leaving every field Null.
        int k = 1;
        // Bridge is left out on purpose: its Null amounts must count as zero in the sums and must
        // still give it a slot on the page.
        for (const QString& site : {QString("Corner"), QString("Avenue")}) {
            QVariantMap figures;
            // The counter runs on from Corner to Avenue, so no two figures are alike and a swapped
            // field or site shows up. With 67 field names, ST1_1 is 200.25 for Corner (k = 2) and
            // 6,900.25 for Avenue (k = 69). Quarters are exact in binary, which lets the sums be
            // compared without a tolerance.
            for (const QString& f : test::siteAmountFieldNames()) figures.insert(f, 100 * k++ + 0.25);
            desk.setSiteFields(site, figures);
        }
    }
    test::SiteDesk desk;
};

TEST_F(ConsolidateTest, EverySumCellHoldsTheSumOfTheSitesRows) {
    desk.openClient();
    ASSERT_TRUE(ConsolidateSitesToST1(desk.home, *desk.db, rsClientSites()));
    EXPECT_EQ(desk.sumMismatches(), "");
    for (const test::SummedCell& s : test::summedCells()) {
        const auto c = book::CellRef::parse(QString::fromLatin1(s.cell));
        EXPECT_FALSE(desk.home.hasFormula(c->row, c->col)) << s.cell << ": the sum replaces the template's formula";
    }
    // Only the global is rounded: the sum is 7,100.5 and becomes 7100, while D9 has just been
    // matched against the unrounded table sum.
    EXPECT_EQ(gbl().gblST2TotReceipts, 7100) << "200.25 + 6,900.25: a half goes to the even neighbour";
    EXPECT_EQ(gbl().gblMultiLocFlag, 2);
    EXPECT_EQ(desk.home.number("BC4"), 2);
    // B27 belongs to ST1_a19a, which has no entry among the summed cells, so its formula has to
    // survive the consolidation.
    EXPECT_TRUE(desk.home.hasFormula(27, 2));
    EXPECT_DOUBLE_EQ(desk.home.number("D125"),
                     desk.home.number("D46") + desk.home.number("D50") + desk.home.number("S40"));
    EXPECT_TRUE(desk.home.format(9, 4).locked);
    EXPECT_TRUE(desk.home.format(26, 8).hidden);
    // The first page: the sites in name order, the site without figures with zeros.
    EXPECT_EQ(desk.home.text(12, 37), "016-0001-1 002 CHICAGO");
    EXPECT_EQ(desk.home.text(19, 37), "002-0008-5 003 TAMMS");
    EXPECT_EQ(desk.home.number(20, 31), 0);
    EXPECT_EQ(desk.home.text(26, 37), "002-0008-5 001 TAMMS");
    EXPECT_DOUBLE_EQ(desk.home.number(27, 31), 300.25) << "Corner's line 4a in AE27";
    // The recordset is shared, so a walk through the sites must leave it before the first row and
    // not on some site that later code would take for the current one.
    EXPECT_FALSE(rsClientSites()->hasCurrent());
    EXPECT_TRUE(rsClientSites()->bof());
}

TEST_F(ConsolidateTest, CompanionFormsFollowTheSitesAndASecondRunChangesNothing) {
    desk.setSiteFields("Corner", {{"ST4Flag", 1}, {"ST8Default", 1}, {"OtherDed1", "Rentals"}});
    desk.setSiteFields("Bridge", {{"ST4Flag", 1}});
    desk.setSiteFields("Avenue", {{"ST4Flag", 0}, {"ST14Default", QVariant()}});
    desk.openClient();
    // Set before the run to show that the forms are appended to the schedules already listed; the
    // second run below must not append them again.
    gbl().gblAttachedSchedules = "Rentals";
    ASSERT_TRUE(ConsolidateSitesToST1(desk.home, *desk.db, rsClientSites()));
    EXPECT_EQ(gbl().gblST4Flag, 1);
    EXPECT_EQ(gbl().gblST4SiteCount, 2);
    EXPECT_EQ(gbl().gblST4MultiSite, "yes");
    EXPECT_EQ(gbl().gblST14Default, 0);
    EXPECT_EQ(gbl().gblST8Default, 1);
    EXPECT_EQ(gbl().gblAttachedSchedules, "Rentals, ST-4, ST-8");
    EXPECT_EQ(desk.home.text("B24"), "Rentals, ST-4, ST-8");
    EXPECT_EQ(desk.home.number("N15"), 1);
    EXPECT_EQ(desk.home.number("I64"), 1);
    EXPECT_TRUE(desk.home.iteration().enabled);
    EXPECT_EQ(desk.home.iteration().maxIterations, 14);
    // D39 and D40 receive the sums of ST4_1 and ST4_2, but their difference stays a formula.
    EXPECT_EQ(desk.home.entry(41, 4), "=D39-D40");

    // Comparing the whole serialized workbook also catches a changed format or setting that no
    // single cell check would notice.
    const QByteArray once = desk.home.toBytes();
    ASSERT_TRUE(ConsolidateSitesToST1(desk.home, *desk.db, rsClientSites()));
    EXPECT_EQ(desk.home.toBytes(), once);
    EXPECT_EQ(gbl().gblAttachedSchedules, "Rentals, ST-4, ST-8");

    // Two ST-4 sites on a paper filer, or one site: not a multi-site ST-4 e-file.
    gbl().gblFilingType = "efile";
    // Two sites still carry the ST-4 flag here, so the "no" comes from the filing type alone;
    // below, the type is "eFile" again and the site count of 1 decides.
    ASSERT_TRUE(ConsolidateSitesToST1(desk.home, *desk.db, rsClientSites()));
    EXPECT_EQ(gbl().gblST4MultiSite, "no");
    gbl().gblFilingType = "eFile";
    desk.setSiteFields("Bridge", {{"ST4Flag", 0}});
    ASSERT_TRUE(ConsolidateSitesToST1(desk.home, *desk.db, rsClientSites()));
    EXPECT_EQ(gbl().gblST4SiteCount, 1);
    EXPECT_EQ(gbl().gblST4MultiSite, "no");
}

TEST_F(ConsolidateTest, AClientWithoutSitesOnlyLocksTheSummedCells) {
    desk.db->execute("DELETE FROM ST2Sites");
    // Queued in advance for the message box that a client without sites brings up.
    desk.boxes.answer(vbOK);
    desk.openClient();
    EXPECT_TRUE(gbl().gblST2NoSites);
    // A marker value: finding 5 afterwards proves that the total was left alone and not reset to
    // 0.
    gbl().gblST2TotReceipts = 5;
    desk.home.setModified(false);
    const QByteArray before = desk.home.toBytes();
    ASSERT_TRUE(ConsolidateSitesToST1(desk.home, *desk.db, rsClientSites()));
    EXPECT_EQ(gbl().gblMultiLocFlag, 1);
    EXPECT_EQ(gbl().gblST2TotReceipts, 5);
    EXPECT_EQ(desk.home.number("D9"), 0);
    EXPECT_TRUE(desk.home.format(34, 4).locked);
    EXPECT_NE(desk.home.toBytes(), before) << "only the protection changed";
}

TEST_F(ConsolidateTest, SevenSitesAllSumButFiveReachTheFirstPage) {
    // Four more sites beside the fixture's three make seven, two more than the page's five slots.
    for (const test::SiteSpec& s : test::numberedSites(4)) desk.addSite(s);
    desk.setSiteFields("Site 04", {{"ST1_1", 1000}});
    desk.openClient();
    ASSERT_TRUE(ConsolidateSitesToST1(desk.home, *desk.db, rsClientSites()));
    EXPECT_DOUBLE_EQ(desk.home.number("D9"), 8100.5) << "Corner 200.25, Avenue 6,900.25 and Site 04 1,000";
    // Name order: Avenue, Bridge, Corner, Site 01, Site 02 | Site 03, Site 04.
    EXPECT_EQ(desk.home.text(40, 37), "002-0008-5 102 TAMMS") << "slot 5, AK40";
    EXPECT_EQ(rsClientSites()->recordCount(), 7);
}

}  // namespace
}  // namespace vesk
