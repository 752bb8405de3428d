// What the consolidated return of a multi-site client shows and prints: the fuel lines' names where
// the sites have no fuel, "ST-2" in the rate boxes of the printed ST-1, and the ST-2 page's rows kept
// whatever the length of a stored address.
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "clients/ClientSites.h"
#include "multisite/Consolidate.h"
#include "multisite/SiteDesk.h"
#include "multisite/SiteLoad.h"
#include "printing/DataPage.h"
#include "printing/ST2Page.h"

namespace vesk {
namespace {

QList<QByteArray> lines(const QByteArray& page) {
    QList<QByteArray> out = page.split('\n');
    out.removeLast();
    for (QByteArray& l : out) l.chop(1);  // the CR
    return out;
}

class ConsolidatedFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        desk.addSite({"Avenue", "016-0001-1", "002", "CHICAGO", "XRDCH.X"});
        desk.addSite({"Bridge", "002-0008-5", "003", "TAMMS", "XRDO.X"});
        desk.setSiteFields("Avenue", {{"ST1_1", 5000}, {"ST1_4a", 4000}, {"ST1_4b", 410}, {"Gen_Rate", "1025"}});
        desk.setSiteFields("Bridge", {{"ST1_1", 1000}, {"ST1_4a", 1000}, {"ST1_4b", 63}, {"Gen_Rate", "0625"}});
    }
    void consolidate() {
        desk.openClient();
        ASSERT_TRUE(multisite::ConsolidateSitesToST1(desk.home, *desk.db, rsClientSites()));
    }
    test::SiteDesk desk;
};

TEST_F(ConsolidatedFormsTest, AFuelLineWithoutGallonsShowsItsName) {
    struct Case {
        QVariantMap bridgeFuel;
        QVariant b26, b28;  // the name the sheet shows, or the gallons
    };
    const Case cases[] = {
        {{}, "Gasoline", "Diesl & 90-99 Petro"},
        {{{"ST1_a18a", 1200}, {"ST1_a18b", 2400}}, 1200, "Diesl & 90-99 Petro"},
        {{{"ST1_a20a", 300}, {"ST1_a20b", 750}}, "Gasoline", 300},
    };
    const auto shows = [this](const char* a1, const QVariant& expected) {
        if (expected.typeId() == QMetaType::QString) {
            EXPECT_EQ(desk.home.text(a1), expected.toString()) << a1;
        } else {
            EXPECT_EQ(desk.home.number(a1), expected.toDouble()) << a1;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b26.toString().toStdString() + " / " + c.b28.toString().toStdString());
        desk.setSiteFields("Bridge", {{"ST1_a18a", 0}, {"ST1_a18b", 0}, {"ST1_a20a", 0}, {"ST1_a20b", 0}});
        desk.setSiteFields("Bridge", c.bridgeFuel);
        consolidate();
        shows("B26", c.b26);
        shows("B28", c.b28);
    }
}

TEST_F(ConsolidatedFormsTest, ThePrintedRateBoxesOfTheConsolidatedReturnSayST2WithoutAPoint) {
    consolidate();
    const QList<QByteArray> st2 = lines(printing::renderDataPage(printing::st1FrontTable(), desk.home, false));
    ASSERT_GE(st2.size(), 25);
    for (const int line : {22, 24}) {  // lines 4 and 5 of the form
        SCOPED_TRACE(line + 1);
        EXPECT_FALSE(st2[line].contains(".ST-2")) << st2[line].toStdString();
        EXPECT_TRUE(st2[line].contains(" ST-2")) << st2[line].toStdString();
    }
    // A site's own sheet prints its rate after the point, in the same columns.
    ASSERT_TRUE(multisite::LoadSite(desk.site, desk.home, *rsClientSites(), "Bridge", desk.view.book));
    desk.site.recalc();
    const QList<QByteArray> site = lines(printing::renderDataPage(printing::st1FrontTable(), desk.site, false));
    const qsizetype at = st2[22].indexOf(" ST-2");
    EXPECT_TRUE(QRegularExpression("^\\.\\d{4}$").match(QString::fromLatin1(site[22].mid(at, 5))).hasMatch())
        << site[22].toStdString();
}

TEST_F(ConsolidatedFormsTest, ALongStoredAddressIsCutToTheColumnsOfTheST2Page) {
    // Stored before site setup held the lines to the page, or brought in from elsewhere: 50 characters.
    const QString longLine = "1234 North Industrial Parkway Building C, Suite 17";
    ASSERT_EQ(longLine.size(), 50);
    desk.setSiteFields("Avenue", {{"Addr2", longLine}, {"Addr4", longLine}, {"ST1_5a", 300}, {"ST1_5b", 7},
                                  {"ST1_8a", 10}, {"ST1_8b", 1}});
    consolidate();
    ASSERT_TRUE(printing::WriteST2LayoutData(desk.home));
    const QList<QByteArray> page = lines(desk.folder.read("program/ST2.LDT"));
    ASSERT_EQ(page.size(), 64) << "no site is pushed off the form's rows";
    // Slot 1 (Avenue): its 5a and 8a lines hold 41 characters of the address, the amounts at column 44.
    EXPECT_EQ(page[14].left(43), "  1234 North Industrial Parkway Building C,");
    EXPECT_EQ(page[14].mid(43, 13), "       300.00");
    EXPECT_EQ(page[16].left(43), "  1234 North Industrial Parkway Building C,");
    EXPECT_EQ(page[16].mid(43, 13), "        10.00");
    // Slot 2 (Bridge) stands on its own lines.
    EXPECT_EQ(page[20].mid(2, 14), "002-0008-5 003");
    EXPECT_EQ(page[20].mid(43, 13), "     1,000.00");
}

}  // namespace
}  // namespace vesk
