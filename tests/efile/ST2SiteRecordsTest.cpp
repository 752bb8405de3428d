// The ST-1 e-file of a multi-site client: the site records staged through the ST-2 home workbook from
// a real client database, with the PST records and the trailer counts.
#include <QFile>

#include "EFileFixture.h"
#include "core/Globals.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "efile/EFileRecord.h"
#include "efile/ST1EFile.h"
#include "clients/ClientSites.h"
#include "support/Fakes.h"
#include "support/Golden.h"
#include "support/ClientDatabase.h"

namespace vesk::test {
namespace {

using namespace efile;

class ST2SiteRecordsTest : public EFileFixture {
protected:
    void SetUp() override {
        EFileFixture::SetUp();
        db = openMultiSiteClient();
        fillCheckReturn();
        number("BC4", 1);  // the consolidated home sheet
        wb.recalc();
    }
    void TearDown() override {
        CloseClientSites();
        EFileFixture::TearDown();
    }
    void site(const QString& name, const QVariant& locCode, const QVariant& addr1, const QVariantList& amounts,
              const QVariant& genRate, const QVariant& foodRate) {
        db->execute("INSERT INTO ST2Sites (SiteName, ClientName, LocCode, Addr1, Addr2, Addr3, Addr4, ST1_4a, ST1_4b, "
                    "ST1_5a, ST1_5b, ST1_8a, ST1_8b, Gen_Rate, Food_Rate) "
                    "VALUES (?, 'Corner Market', ?, ?, ?, 'Springfield IL', '62701', ?, ?, ?, ?, ?, ?, ?, ?)",
                    QVariantList{name, locCode, addr1, name + " Street"} + amounts + QVariantList{genRate, foodRate});
    }
    Status writeMultiSiteFile() {
        OpenClientSites(db.get());
        for (Status s : {WriteST1FileHeader(wb), WriteST1ReturnHeader(wb), WriteST1ReturnRecord(wb, QVariant()),
                         WriteST1BRecord(wb), WriteST2SiteRecords(wb, *rsClientSites())})
            if (!s) return s;
        gbl().gblPSTRecordCount = 0;
        for (Status s : {WriteST2PSTRecords(wb), WriteST1TransmissionTrailer(wb), WriteST1FileTrailer()})
            if (!s) return s;
        return Status::ok();
    }
    static QString cols(const QString& l, int first, int last) { return l.mid(first - 1, last - first + 1); }
    std::unique_ptr<dao::Database> db;
};

TEST_F(ST2SiteRecordsTest, ThreeSitesAndTwoPSTLines) {
    site("B Store", "016-0000-0 003", "B Store", {1234.56, 80.25, 200, 2, 0, 0}, "0625", "0100");
    site("1 Main", "016-0000-0 001", "One Main Street Market And Deli", {500, 32.5, 0, 0, 10, 1}, "0700", "0175");
    site("A Shop", "016-0000-0 002", QVariant(), {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                                  QVariant()}, QVariant(), QVariant());
    text("BA347", "0.10");
    text("BA348", "0.05");
    text("BA350", "Fuel One");
    text("BB350", "1111-2222");
    text("BC350", "1234.6");
    text("BA352", "Fuel Three");
    text("BB352", "33334444");  // typed without its hyphen
    text("BD352", "400");
    wb.recalc();
    ASSERT_TRUE(writeMultiSiteFile());
    EXPECT_TRUE(matchesGolden("efile/golden/st1_multisite.txt", fileBytes()));

    const QStringList lines = fileLines();
    ASSERT_EQ(lines.size(), 11);
    // Sites in name order, numbered in that order.
    EXPECT_EQ(cols(lines[4], 96, 98), "001");
    EXPECT_EQ(cols(lines[5], 96, 98), "002");
    EXPECT_EQ(cols(lines[6], 96, 98), "003");
    for (int i = 4; i <= 6; ++i) {
        EXPECT_EQ(lines[i].size(), 328);
        EXPECT_EQ(cols(lines[i], 25, 32), QString("0000000%1").arg(i - 3));
        EXPECT_EQ(cols(lines[i], 88, 95), "01600000");
    }
    EXPECT_EQ(gbl().gblST2RecordCount, 3);
    // 1234.56 is rounded to whole dollars; the rates are the four stored decimals and a final 0.
    EXPECT_EQ(cols(lines[6], 233, 251), "0000000123500006250");
    EXPECT_EQ(cols(lines[6], 278, 283), "001000");
    EXPECT_EQ(cols(lines[4], 102, 131), "One Main Street Market And Del");
    // A site with every amount Null: zeros throughout, empty rates give six zeros.
    for (auto [first, last] : {std::pair{233, 245}, {252, 264}, {265, 277}, {284, 296}, {297, 309}, {316, 328}})
        EXPECT_EQ(cols(lines[5], first, last), QString(13, '0')) << first;
    EXPECT_EQ(cols(lines[5], 246, 251), "000000");
    EXPECT_EQ(cols(lines[5], 102, 131), QString(30, ' '));
    EXPECT_EQ(cols(lines[4], 310, 315), "000000");

    // PST lines 1 and 3, numbered by their line.
    EXPECT_EQ(cols(lines[7], 17, 32), "PST     00000001");
    EXPECT_EQ(cols(lines[8], 17, 32), "PST     00000003");
    EXPECT_EQ(cols(lines[7], 119, 126), "11112222");
    EXPECT_EQ(cols(lines[8], 119, 126), "00000000");
    EXPECT_EQ(cols(lines[7], 258, 266), "000001235");
    EXPECT_EQ(lines[7].size(), 314);

    // TTR counts 1, 3, 1, 2, 0 and the FTR counts ten lines.
    EXPECT_EQ(cols(lines[9], 60, 99), "0000000100000003000000010000000200000000");
    EXPECT_EQ(cols(lines[10], 59, 74), "0000000000000010");

    // The multi-site return record carries no rates of its own.
    EXPECT_EQ(cols(lines[2], 358, 363), "000000");
    EXPECT_EQ(cols(lines[2], 390, 395), "000000");

    // The staged slot is blank again and the counter holds the number of sites.
    EXPECT_EQ(wb.text("AK12"), "");
    EXPECT_EQ(wb.number("AE13"), 0);
    EXPECT_EQ(wb.number("AP73"), 3);
}

TEST_F(ST2SiteRecordsTest, ClientWithoutSitesWritesNoSiteRecord) {
    ScriptedMessageBoxes boxes;
    boxes.answer(vbOK);  // the site load's own warning
    OpenClientSites(db.get());
    ASSERT_TRUE(WriteST1FileHeader(wb));
    EXPECT_FALSE(WriteST2SiteRecords(wb, *rsClientSites()));
    EXPECT_EQ(gbl().gblST2RecordCount, 0);
    EXPECT_EQ(fileLines().size(), 1);
}

}  // namespace
}  // namespace vesk::test
