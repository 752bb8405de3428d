// Loading a multi-site client and its sites, saving a site and clearing every site's figures, on the
// staged template and a real client database.
#include <QHash>
#include <gtest/gtest.h>

#include "support/ClientDatabase.h"
#include "clients/ClientSites.h"
#include "core/Globals.h"
#include "dao/Recordset.h"
#include "multisite/SiteDesk.h"
#include "multisite/SiteLoad.h"
#include "multisite/SiteSave.h"
#include "worksheet/ReturnCells.h"

namespace vesk {
namespace {

using namespace multisite;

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
    EXPECT_EQ(home.number("BC4"), 1);
    EXPECT_EQ(shown(home, "C2"), "9876-5432");
    EXPECT_EQ(shown(home, "I65"), "Joe's Market");
    EXPECT_EQ(shown(home, "B23"), "Repairs");
    EXPECT_EQ(shown(home, "C78"), "Attn: Joe");
    EXPECT_EQ(shown(home, "E90"), "(ST-1 has been eFiled)");
    EXPECT_EQ(shown(home, "E92"), "Mail w/voucher by due date");
    // A quarterly filer on April 12, 2021 (the desk's clock) works the first quarter.
    EXPECT_EQ(shown(home, "C3"), "JAN 1 - MAR 31, 2021");
    EXPECT_EQ(shown(home, "C4"), "APR 20, 2021");
    EXPECT_EQ(shown(home, "E4"), "0321");
    EXPECT_EQ(shown(home, "BM200"), "20210101");
    EXPECT_EQ(shown(home, "BI205"), "20210331");
    EXPECT_EQ(gbl().gblEFileSignCode, "654321");
    EXPECT_EQ(home.number("D9"), 0);
    EXPECT_FALSE(home.modified());
}

TEST_F(SiteProceduresTest, ASiteLoadsByItsNameQuotesIncludedAndBecomesCurrent) {
    desk.setSiteFields("Avenue", {{"CancelGas", QVariant()}, {"ST4Flag", 1}, {"OtherDed1", " Rentals "}, {"OtherDed2", "Tools"}});
    desk.home.setNumber(930, 24, 2019.2);  // the rate period chosen for the client
    gbl().gblAttachedSchedules = "old";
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
    EXPECT_EQ(shown(desk.site, "C3"), "JAN 1 - MAR 31, 2021");
    EXPECT_EQ(shown(desk.site, "E4"), "0321");
    EXPECT_FALSE(desk.site.modified());

    ASSERT_TRUE(LoadSite(desk.site, desk.home, *rsClientSites(), "Joe's \"Corner\"", desk.view.book));
    EXPECT_EQ(rsClientSites()->value("SiteName").toString(), "Joe's \"Corner\"");
    EXPECT_EQ(shown(desk.site, "G1"), "002-0008-5 001 TAMMS");
}

TEST_F(SiteProceduresTest, AMissingSiteOrOneWithoutLocationCodeIsRefusedAndLeavesNoSiteCurrent) {
    ASSERT_TRUE(LoadSite(desk.site, desk.home, *rsClientSites(), "Avenue", desk.view.book));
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
    EXPECT_EQ(SaveSite(desk.site, *desk.db, *rsClientSites()), SaveSiteOutcome::NoCurrentSite);
}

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
        if (got && c.amount) {
            EXPECT_EQ(*got, *c.amount);
        }
    }
}

TEST_F(SiteProceduresTest, ASaveWritesEveryFieldFromTheSheetAndLeavesNoSiteCurrent) {
    desk.setSiteFields("Avenue", {{"ST1_a22a", 5}, {"ST1_a23b", 5}, {"ST4_1", 99}});
    desk.workSite("Avenue", {{"D9", "10650"}, {"D11", "650"}, {"D8", "250.4"}});
    EXPECT_FALSE(rsClientSites()->hasCurrent());
    // Receipts of 10,650 with the tax in them, 650 of them interstate: the tax collected is
    // ROUND(ROUND(10,000 / 1.1025) x 10.25%) = 930 on a base of 9,070 (Chicago), the deductions are
    // 650 + 930; liquor purchases in whole dollars. Every other amount is 0.
    const QHash<QString, double> figures{
        {"ST1_A", 250},   {"ST1_1", 10650}, {"ST1_4a", 9070},   {"ST1_4b", 930},
        {"ST1_a1", 930},  {"ST1_a5", 650},  {"ST1_a17", 1580},  {"ST1_a30", 1580},
    };
    for (const QString& f : test::siteAmountFieldNames())
        EXPECT_EQ(desk.siteField("Avenue", f).toDouble(), figures.value(f)) << f.toStdString();
    EXPECT_EQ(desk.siteField("Avenue", "Gen_Rate").toString(), "1025");
    EXPECT_EQ(desk.siteField("Avenue", "HR").toString(), "HR");
    // The other site is untouched.
    EXPECT_TRUE(desk.siteField("Joe's \"Corner\"", "ST1_1").isNull());
    // A second save without picking the site again writes nothing.
    desk.site.setNumber(9, 4, 1);
    desk.site.recalc();
    EXPECT_EQ(SaveSite(desk.site, *desk.db, *rsClientSites()), SaveSiteOutcome::NoCurrentSite);
    EXPECT_EQ(desk.siteField("Avenue", "ST1_1").toDouble(), 10650);
}

// The cell of the site's form images that a save reads for each amount field.
struct SavedCell {
    const char* field;
    const char* cell;
};
constexpr SavedCell kSavedAmountCells[] = {
    {"ST1_A", "BF12"},     {"ST1_1", "BI15"},     {"ST1_17", "BM22"},    {"ST1_4a", "BF24"},
    {"ST1_4b", "BI24"},    {"ST1_5a", "BF26"},    {"ST1_5b", "BI26"},    {"ST1_8a", "BF36"},
    {"ST1_8b", "BI36"},    {"ST1_a1", "BL77"},    {"ST1_a2", "BL78"},    {"ST1_a3", "BL79"},
    {"ST1_a4", "BL80"},    {"ST1_a5", "BL81"},    {"ST1_a6", "BL82"},    {"ST1_a7", "BL83"},
    {"ST1_a8", "BL84"},    {"ST1_a9", "BL85"},    {"ST1_a10a", "BL87"},  {"ST1_a10b", "BL88"},
    {"ST1_a11a", "BL90"},  {"ST1_a11b", "BL91"},  {"ST1_a12", "BL92"},   {"ST1_a13", "BL93"},
    {"ST1_a14", "BL94"},   {"ST1_a15", "BL95"},   {"ST1_a16", "BL97"},   {"ST1_a17", "BL98"},
    {"ST1_a18a", "BI101"}, {"ST1_a18b", "BL101"}, {"ST1_a19a", "BI102"}, {"ST1_a19b", "BL102"},
    {"ST1_a20a", "BI103"}, {"ST1_a20b", "BL103"}, {"ST1_a21a", "BI104"}, {"ST1_a21b", "BL104"},
    {"ST1_a24a", "BI108"}, {"ST1_a24b", "BL108"}, {"ST1_a25a", "BI109"}, {"ST1_a25b", "BL109"},
    {"ST1_a26a", "BI110"}, {"ST1_a26b", "BL110"}, {"ST1_a27a", "BI111"}, {"ST1_a27b", "BL111"},
    {"ST1_a28", "BL112"},  {"ST1_a29", "BL113"},  {"ST1_a30", "BL115"},  {"ST1_b1", "BL119"},
    {"ST1_b2a", "BI121"},  {"ST1_b2b", "BL121"},  {"ST1_b4", "BL123"},   {"ST1_b5a", "BI125"},
    {"ST1_b5b", "BL125"},  {"ST1_b7", "BL127"},   {"ST1_b8", "BL129"},   {"ST1_b9", "BL130"},
    {"ST1_b10", "BL131"},  {"ST4_1", "BS25"},     {"ST4_2", "BS26"},     {"ST14_1", "BM183"},
    {"ST14_2", "BM184"},   {"ST8_1", "CC25"},     {"ST8_2", "CC26"},
};

TEST_F(SiteProceduresTest, ASaveTakesEachFieldFromItsCellOfTheFormImages) {
    desk.setSiteFields("Avenue", {{"ST1_a22a", 5}, {"ST1_a22b", 5}, {"ST1_a23a", 5}, {"ST1_a23b", 5}});
    ASSERT_TRUE(LoadSite(desk.site, desk.home, *rsClientSites(), "Avenue", desk.view.book));
    const auto put = [&](const char* a1, const QString& text) {
        const auto c = book::CellRef::parse(QString::fromLatin1(a1));
        desk.site.setText(c->row, c->col, text);
    };
    // A figure of its own in every cell, shown as the form shows an amount.
    int figure = 1001;
    for (const SavedCell& c : kSavedAmountCells) put(c.cell, QStringLiteral("     %1.00").arg(figure++));
    put("BH24", "0950");
    put("BH26", "0175");
    put("BC3", "HR");
    ASSERT_EQ(SaveSite(desk.site, *desk.db, *rsClientSites()), SaveSiteOutcome::Saved);

    figure = 1001;
    for (const SavedCell& c : kSavedAmountCells) EXPECT_EQ(desk.siteField("Avenue", c.field).toDouble(), figure++) << c.field;
    // Lines 22 and 23 have no amount cells on the form: 0 after every save.
    for (const char* zero : {"ST1_a22a", "ST1_a22b", "ST1_a23a", "ST1_a23b"})
        EXPECT_EQ(desk.siteField("Avenue", zero).toDouble(), 0) << zero;
    EXPECT_EQ(desk.siteField("Avenue", "Gen_Rate").toString(), "0950");
    EXPECT_EQ(desk.siteField("Avenue", "Food_Rate").toString(), "0175");
    EXPECT_EQ(desk.siteField("Avenue", "HR").toString(), "HR");
}

// The site list as a window shows it.
class RecordingSiteList : public SitePickList {
public:
    void Clear() override { rows.clear(); }
    void setUpSiteColumns() override {}
    void addRow(const QString& row) override { rows << row; }
    void setText(const QString& t) override { text = t; }
    QStringList rows;
    QString text = "Avenue";
};

TEST_F(SiteProceduresTest, AfterASaveTheSiteListShowsTheNewTotals) {
    RecordingSiteList list;
    ASSERT_TRUE(LoadSite(desk.site, desk.home, *rsClientSites(), "Avenue", desk.view.book));
    desk.site.setEntry(9, 4, "12345");
    desk.site.recalc();
    ASSERT_EQ(SaveSite(desk.site, *desk.db, *rsClientSites(), [&] { FillSitePickList(list); }), SaveSiteOutcome::Saved);
    ASSERT_EQ(list.rows.size(), 2);
    EXPECT_TRUE(list.rows[0].startsWith("Avenue\t12345\t")) << list.rows[0].toStdString();
    EXPECT_TRUE(list.rows[1].startsWith("Joe's \"Corner\"\t"));
    EXPECT_EQ(list.text, "");
    EXPECT_FALSE(rsClientSites()->hasCurrent());
}

TEST_F(SiteProceduresTest, AnAmountTypedAsTextSavesNothing) {
    desk.workSite("Avenue", {{"D9", "500"}});
    ASSERT_TRUE(LoadSite(desk.site, desk.home, *rsClientSites(), "Avenue", desk.view.book));
    desk.site.setEntry(9, 4, "five hundred");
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
        ASSERT_TRUE(LoadSite(desk.site, desk.home, *rsClientSites(), "Avenue", desk.view.book));
        desk.site.setNumber(9, 4, 4321);
        desk.site.recalc();
        desk.db->execute(c.sql);  // another workstation
        desk.boxes.answer(vbOK);
        EXPECT_EQ(SaveSite(desk.site, *desk.db, *rsClientSites()), SaveSiteOutcome::SiteChanged);
        EXPECT_TRUE(desk.boxes.shown().last().text.contains("renamed or deleted"));
        EXPECT_EQ(desk.tableSum("ST1_1"), 0) << "no row got the figures";
        // Put the site back as it was for the next case.
        desk.db->execute("DELETE FROM ST2Sites WHERE SiteName IN ('Boulevard', 'Avenue')");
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
    EXPECT_TRUE(LoadSite(desk.site, desk.home, *rsClientSites(), "Boulevard", desk.view.book));
    EXPECT_EQ(gbl().gblSiteName, "Boulevard");
}

TEST_F(SiteProceduresTest, ClearingSetsEveryAmountOfThisClientsSitesToZeroAndNothingElse) {
    test::addClient(*desk.db, test::sampleClient("Other", {{"MultiLoc", 1}}));
    desk.db->execute("INSERT INTO ST2Sites (SiteName, ClientName, LocCode, ST1_1) VALUES ('X', 'Other', '1', 50)");
    QVariantMap figures;
    for (const QString& f : test::siteAmountFieldNames()) figures.insert(f, 7);
    figures.insert("Gen_Rate", "1025");
    figures.insert("FoodDefault", 1);
    desk.setSiteFields("Avenue", figures);
    desk.setSiteFields("Joe's \"Corner\"", figures);

    gbl().gblST2TotReceipts = 14;
    desk.boxes.answer(vbYes);
    offerToClearSiteAmounts(*desk.db, rsClientSites());
    EXPECT_EQ(desk.boxes.shown().last().title, "Clear All Site Amounts?");
    for (const QString& f : test::siteAmountFieldNames()) EXPECT_EQ(desk.tableSum(f), 0) << f.toStdString();
    EXPECT_EQ(desk.siteField("Avenue", "Gen_Rate").toString(), "1025");
    EXPECT_EQ(desk.siteField("Avenue", "FoodDefault").toInt(), 1);
    auto other = desk.db->openDynaset("SELECT ST1_1 FROM ST2Sites WHERE ClientName = 'Other'");
    EXPECT_EQ(other->value(0).toDouble(), 50);
    EXPECT_FALSE(rsClientSites()->hasCurrent());

    // No receipts: no question, nothing cleared.
    desk.setSiteFields("Avenue", {{"ST1_4a", 3}});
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
