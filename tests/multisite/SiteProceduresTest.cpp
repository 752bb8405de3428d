// Loading a multi-site client and its sites, saving a site and clearing every site's figures, on the
// staged template and a real client database.
#include <gtest/gtest.h>

#include "support/ClientDatabase.h"
#include "clients/ClientSites.h"
#include "core/Globals.h"
#include "dao/Recordset.h"
#include "multisite/SiteDesk.h"
#include "multisite/SiteFields.h"
#include "multisite/SiteLoad.h"
#include "multisite/SiteSave.h"
#include "worksheet/ReturnCells.h"

namespace vesk {
namespace {

using namespace multisite;

// Exercises loading, saving and clearing of sites directly, with no window in between, on a real
// client database. SetUp adds both sites before the client is opened, because adding a site does
// not reopen the client's sites. LoadSite makes a row of rsClientSites() current and fills
// desk.site from it and from desk.home; SaveSite writes the sheet back to that row and leaves no
// row current. A second save therefore needs another load first. Answers to message boxes are
// queued before the call that shows the box.
class SiteProceduresTest : public ::testing::Test {
protected:
    void SetUp() override {
        desk.addSite({"Joe's \"Corner\"", "002-0008-5", "001", "TAMMS", "XRDO.X"});
        desk.addSite({"Avenue", "016-0001-1", "002", "CHICAGO", "XRDCH.X"});
        desk.openClient();
    }
    QString shown(const book::Workbook& wb, const char* a1) { return wb.text(QString::fromLatin1(a1)); }
    test::SiteDesk desk;
};

TEST_F(SiteProceduresTest, TheClientLoadFillsTheHomeWorkbookWithoutSiteFigures) {
    const book::Workbook& home = desk.home;
    EXPECT_EQ(gbl().gblMultiLocFlag, 1);
    // BC4 and gblMultiLocFlag tell the two loads apart: the client load leaves 1 in both, while a
    // site load leaves BC4 at 0 in the site's sheet and the flag at 2.
    EXPECT_EQ(home.number("BC4"), 1);
    EXPECT_EQ(shown(home, "C2"), "9876-5432");
    EXPECT_EQ(shown(home, "I65"), "Joe's Market");
    EXPECT_EQ(shown(home, "B23"), "Repairs");
    EXPECT_EQ(shown(home, "C78"), "Attn: Joe");
    EXPECT_EQ(shown(home, "E90"), "(ST-1 has been eFiled)");
    EXPECT_EQ(shown(home, "E92"), "Mail w/voucher by due date");
    EXPECT_EQ(shown(home, "C3"), gbl().gblPeriodText);
    EXPECT_EQ(shown(home, "BI205"), gbl().gblPeriodEnd);
    EXPECT_EQ(gbl().gblEFileSignCode, "654321");
    EXPECT_EQ(home.number("D9"), 0);
    EXPECT_FALSE(home.modified());
}

TEST_F(SiteProceduresTest, ASiteLoadsByItsNameQuotesIncludedAndBecomesCurrent) {
    // The two deductions are trimmed and joined by a comma for B24: " Rentals " and "Tools" become
    // "Rentals, Tools".
    desk.setSiteFields("Avenue", {{"CancelGas", QVariant()}, {"ST4Flag", 1}, {"OtherDed1", " Rentals "}, {"OtherDed2", "Tools"}});
    // Row 930, column 24 is X930. The value is set on the consolidated return only, so finding it
    // on the site's sheet below proves that LoadSite carries it over from there.
    desk.home.setNumber(930, 24, 2019.2);  // the rate period chosen for the client
    gbl().gblAttachedSchedules = "old";
    // The lower-case name must still find the row, and gblSiteName then takes the stored spelling
    // "Avenue", not the one asked for.
    ASSERT_TRUE(LoadSite(desk.site, desk.home, *rsClientSites(), "avenue", desk.view.book));
    EXPECT_EQ(rsClientSites()->value("SiteName").toString(), "Avenue");
    EXPECT_EQ(gbl().gblSiteName, "Avenue");
    EXPECT_EQ(gbl().gblMultiLocFlag, 2);
    EXPECT_EQ(gbl().gblCancelGas, 1) << "an empty CancelGas means no gas station";
    EXPECT_EQ(gbl().gblST4Flag, 1);
    EXPECT_EQ(shown(desk.site, "G1"), "016-0001-1 002 CHICAGO");
    EXPECT_EQ(shown(desk.site, "I62"), "XRDCH.X");
    EXPECT_EQ(shown(desk.site, "B24"), "Rentals, Tools");
    EXPECT_EQ(desk.site.number("I59"), 1);
    EXPECT_EQ(desk.site.number("BC4"), 0);
    EXPECT_EQ(desk.site.number("X930"), 2019.2);
    EXPECT_EQ(shown(desk.site, "C3"), gbl().gblPeriodText);
    EXPECT_FALSE(desk.site.modified());

    // This name holds both an apostrophe and double quotes, so a search that puts the name into a
    // criterion without escaping either kind would fail here.
    ASSERT_TRUE(LoadSite(desk.site, desk.home, *rsClientSites(), "Joe's \"Corner\"", desk.view.book));
    EXPECT_EQ(rsClientSites()->value("SiteName").toString(), "Joe's \"Corner\"");
    EXPECT_EQ(shown(desk.site, "G1"), "002-0008-5 001 TAMMS");
}

TEST_F(SiteProceduresTest, AMissingSiteOrOneWithoutLocationCodeIsRefusedAndLeavesNoSiteCurrent) {
    ASSERT_TRUE(LoadSite(desk.site, desk.home, *rsClientSites(), "Avenue", desk.view.book));
    // 777 in D9 marks the sheet of the site loaded before. A refused load must not touch it,
    // although the current row is already given up.
    desk.site.setNumber(9, 4, 777);
    desk.boxes.answer(vbOK);
    EXPECT_FALSE(LoadSite(desk.site, desk.home, *rsClientSites(), "Nowhere", desk.view.book));
    EXPECT_EQ(desk.boxes.shown().last().text, "Site not found!");
    EXPECT_FALSE(rsClientSites()->hasCurrent());
    EXPECT_EQ(desk.site.number(9, 4), 777) << "the sheet still shows the site loaded before";

    desk.setSiteFields("Avenue", {{"LocCode", QVariant()}});
    desk.boxes.answer(vbOK);
    EXPECT_FALSE(LoadSite(desk.site, desk.home, *rsClientSites(), "Avenue", desk.view.book));
    EXPECT_EQ(desk.boxes.shown().last().title, "Site Setup");
    EXPECT_TRUE(desk.boxes.shown().last().text.contains("no location code"));
    EXPECT_FALSE(rsClientSites()->hasCurrent());
    // The sheet still holds Avenue's figures after the refusal. With no current row, SaveSite has
    // to turn them away instead of guessing a row for them.
    EXPECT_EQ(SaveSite(desk.site, *desk.db, *rsClientSites()), SaveSiteOutcome::NoCurrentSite);
}

// Blank, dashed and non-numeric text all count as 0, but an error value or a cell filled with
// asterisks gives no amount at all. Keeping these apart stops an unreadable figure from being
// stored as a zero.
TEST(SiteSave, ShownAmountsThroughTheBlankRule) {
    const struct {
        const char* shown;
        std::optional<double> amount;
    } cases[] = {
        {"     1,234.00", 1234},       {"   -0-", 0},          {"             ", 0}, {"abc   ", 0},
        {"       -12.00", -12},        {"", 0},                {"#VALUE!", std::nullopt},
        {"*************", std::nullopt}, {"0625", 625},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const auto got = shownAmount(QString::fromLatin1(c.shown));
        EXPECT_EQ(got.has_value(), c.amount.has_value());
        // The values are compared only when both exist; a mismatch in presence has already been
        // reported by the check before it.
        if (got && c.amount) {
            EXPECT_EQ(*got, *c.amount);
        }
    }
}

TEST_F(SiteProceduresTest, ASaveWritesEveryFieldFromTheSheetAndLeavesNoSiteCurrent) {
    // These fields start non-zero and the sheet shows nothing for them. A save that skipped empty
    // lines would leave 5, 5 and 99 behind, which the loop over the zero fields would catch.
    desk.setSiteFields("Avenue", {{"ST1_a22a", 5}, {"ST1_a23b", 5}, {"ST4_1", 99}});
    // D8 is typed as 250.4 but shown in whole dollars, and the save stores what is shown, so ST1_A
    // ends as 250.
    desk.workSite("Avenue", {{"D9", "10650"}, {"D11", "650"}, {"D8", "250.4"}});
    EXPECT_FALSE(rsClientSites()->hasCurrent());
    EXPECT_EQ(desk.siteField("Avenue", "ST1_1").toDouble(), 10650);
    EXPECT_EQ(desk.siteField("Avenue", "ST1_a5").toDouble(), 650);
    EXPECT_EQ(desk.siteField("Avenue", "ST1_A").toDouble(), 250);
    // Every amount is the figure its form line shows on the site's sheet.
    for (const SavedField& f : savedSiteFields()) {
        // Fields without a cell, and those that are not amounts, have no shown figure to compare
        // with.
        if (!f.cell || !f.amount) continue;
        // An unreadable figure turns into -1 here, so that it fails the comparison instead of
        // passing as 0.
        EXPECT_EQ(desk.siteField("Avenue", f.field).toDouble(), shownAmount(desk.site.text(f.cell)).value_or(-1)) << f.field;
    }
    EXPECT_GT(desk.siteField("Avenue", "ST1_4a").toDouble(), 0);
    EXPECT_EQ(desk.siteField("Avenue", "Gen_Rate").toString(), "1025");
    EXPECT_EQ(desk.siteField("Avenue", "HR").toString(), "HR");
    for (const char* zero : {"ST1_a22a", "ST1_a23b", "ST4_1", "ST8_2", "ST1_b10"})
        EXPECT_EQ(desk.siteField("Avenue", zero).toDouble(), 0) << zero;
    // The other site is untouched.
    EXPECT_TRUE(desk.siteField("Joe's \"Corner\"", "ST1_1").isNull());
    // A second save without picking the site again writes nothing.
    desk.site.setNumber(9, 4, 1);
    // The recalculated sheet now differs from the stored row, so 10650 surviving below shows that
    // nothing was written.
    desk.site.recalc();
    EXPECT_EQ(SaveSite(desk.site, *desk.db, *rsClientSites()), SaveSiteOutcome::NoCurrentSite);
    EXPECT_EQ(desk.siteField("Avenue", "ST1_1").toDouble(), 10650);
}

// The site list as a window shows it.
class RecordingSiteList : public SitePickList {
public:
    void Clear() override { rows.clear(); }
    void setUpSiteColumns() override {}
    void addRow(const QString& row) override { rows << row; }
    void setText(const QString& t) override { text = t; }
    QStringList rows;
    // It starts with a name in it so that the test can tell that refilling the list also empties
    // the text.
    QString text = "Avenue";
};

TEST_F(SiteProceduresTest, AfterASaveTheSiteListShowsTheNewTotals) {
    RecordingSiteList list;
    ASSERT_TRUE(LoadSite(desk.site, desk.home, *rsClientSites(), "Avenue", desk.view.book));
    desk.site.setEntry(9, 4, "12345");
    desk.site.recalc();
    // The refill is handed to SaveSite as a callback. The list has to read the table after the
    // figures are written, or Avenue's row would still lack the 12345.
    ASSERT_EQ(SaveSite(desk.site, *desk.db, *rsClientSites(), [&] { FillSitePickList(list); }), SaveSiteOutcome::Saved);
    // Avenue comes first although SetUp added it second, so the rows do not follow the order of
    // adding.
    ASSERT_EQ(list.rows.size(), 2);
    EXPECT_TRUE(list.rows[0].startsWith("Avenue\t12345\t")) << list.rows[0].toStdString();
    EXPECT_TRUE(list.rows[1].startsWith("Joe's \"Corner\"\t"));
    EXPECT_EQ(list.text, "");
    EXPECT_FALSE(rsClientSites()->hasCurrent());
}

TEST_F(SiteProceduresTest, AnAmountTypedAsTextSavesNothing) {
    // A good save of 500 comes first, so that the refused one has an earlier figure it could
    // damage.
    desk.workSite("Avenue", {{"D9", "500"}});
    ASSERT_TRUE(LoadSite(desk.site, desk.home, *rsClientSites(), "Avenue", desk.view.book));
    desk.site.setEntry(9, 4, "five hundred");
    // D11 is a valid amount beside the bad one. ST1_a5 staying 0 shows that one bad figure stops
    // the whole save, not just its own field.
    desk.site.setEntry(11, 4, "12");
    desk.site.recalc();
    desk.boxes.answer(vbOK);
    EXPECT_EQ(SaveSite(desk.site, *desk.db, *rsClientSites()), SaveSiteOutcome::BadFigure);
    EXPECT_EQ(desk.boxes.shown().last().title, "Site Not Saved");
    EXPECT_TRUE(desk.boxes.shown().last().text.contains("line 1"));
    EXPECT_EQ(desk.siteField("Avenue", "ST1_1").toDouble(), 500);
    EXPECT_EQ(desk.siteField("Avenue", "ST1_a5").toDouble(), 0);
}

TEST_F(SiteProceduresTest, ASiteRenamedOrDeletedElsewhereIsNeverSavedIntoAnotherRow) {
    struct Case {
        const char* what;
        const char* sql;
    } cases[] = {
        {"renamed", "UPDATE ST2Sites SET SiteName = 'Boulevard' WHERE SiteName = 'Avenue'"},
        {"deleted", "DELETE FROM ST2Sites WHERE SiteName = 'Avenue'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The site must be loaded before the other workstation's statement runs, so that the save
        // meets a row that changed after it became current.
        ASSERT_TRUE(LoadSite(desk.site, desk.home, *rsClientSites(), "Avenue", desk.view.book));
        desk.site.setNumber(9, 4, 4321);
        desk.site.recalc();
        desk.db->execute(c.sql);  // another workstation
        desk.boxes.answer(vbOK);
        EXPECT_EQ(SaveSite(desk.site, *desk.db, *rsClientSites()), SaveSiteOutcome::SiteChanged);
        EXPECT_TRUE(desk.boxes.shown().last().text.contains("renamed or deleted"));
        // The sum covers all of the client's rows, so 4321 landing in the renamed row or in the
        // other site would show up here.
        EXPECT_EQ(desk.tableSum("ST1_1"), 0) << "no row got the figures";
        // Put the site back as it was for the next case.
        desk.db->execute("DELETE FROM ST2Sites WHERE SiteName IN ('Boulevard', 'Avenue')");
        // Adding the site does not reopen the client's sites, so the requery after it is what lets
        // the next case find the new row.
        desk.addSite({"Avenue", "016-0001-1", "002", "CHICAGO", "XRDCH.X"});
        rsClientSites()->requery();
    }
}

TEST_F(SiteProceduresTest, ASiteRenamedElsewhereIsFoundUnderItsNewNameOnly) {
    ASSERT_TRUE(LoadSite(desk.site, desk.home, *rsClientSites(), "Avenue", desk.view.book));
    desk.db->execute("UPDATE ST2Sites SET SiteName = 'Boulevard' WHERE SiteName = 'Avenue'");  // another workstation
    desk.boxes.answer(vbOK);
    EXPECT_FALSE(LoadSite(desk.site, desk.home, *rsClientSites(), "Avenue", desk.view.book));
    EXPECT_EQ(desk.boxes.shown().last().text, "Site not found!");
    // The test does not requery after the rename, so LoadSite itself has to notice the new name.
    EXPECT_TRUE(LoadSite(desk.site, desk.home, *rsClientSites(), "Boulevard", desk.view.book));
    EXPECT_EQ(gbl().gblSiteName, "Boulevard");
}

TEST_F(SiteProceduresTest, ClearingSetsEveryAmountOfThisClientsSitesToZeroAndNothingElse) {
    // The second client's site holds 50 and must survive, which proves that clearing is limited to
    // the open client's rows.
    test::addClient(*desk.db, test::sampleClient("Other", {{"MultiLoc", 1}}));
    desk.db->execute("INSERT INTO ST2Sites (SiteName, ClientName, LocCode, ST1_1) VALUES ('X', 'Other', '1', 50)");
    QVariantMap figures;
    // Each amount is 7 on both sites, so every sum starts at 14 and a field left out of the
    // clearing cannot pass as zero. The rate and the food default are settings, not amounts, and
    // have to stay.
    for (const QString& f : siteAmountFields()) figures.insert(f, 7);
    figures.insert("Gen_Rate", "1025");
    figures.insert("FoodDefault", 1);
    desk.setSiteFields("Avenue", figures);
    desk.setSiteFields("Joe's \"Corner\"", figures);

    gbl().gblST2TotReceipts = 14;
    desk.boxes.answer(vbYes);
    offerToClearSiteAmounts(*desk.db, rsClientSites());
    EXPECT_EQ(desk.boxes.shown().last().title, "Clear All Site Amounts?");
    for (const QString& f : siteAmountFields()) EXPECT_EQ(desk.tableSum(f), 0) << f.toStdString();
    EXPECT_EQ(desk.siteField("Avenue", "Gen_Rate").toString(), "1025");
    EXPECT_EQ(desk.siteField("Avenue", "FoodDefault").toInt(), 1);
    // tableSum() covers only the desk's own client, so the other client's row is read directly.
    auto other = desk.db->openDynaset("SELECT ST1_1 FROM ST2Sites WHERE ClientName = 'Other'");
    EXPECT_EQ(other->value(0).toDouble(), 50);
    EXPECT_FALSE(rsClientSites()->hasCurrent());

    // No receipts: no question, nothing cleared.
    desk.setSiteFields("Avenue", {{"ST1_4a", 3}});
    // No answer is queued, because zero receipts must end the procedure before it asks anything.
    gbl().gblST2TotReceipts = 0;
    offerToClearSiteAmounts(*desk.db, rsClientSites());
    EXPECT_EQ(desk.tableSum("ST1_4a"), 3);
    // No: nothing cleared.
    gbl().gblST2TotReceipts = 1;
    desk.boxes.answer(vbNo);
    offerToClearSiteAmounts(*desk.db, rsClientSites());
    EXPECT_EQ(desk.tableSum("ST1_4a"), 3);
}

}  // namespace
}  // namespace vesk
