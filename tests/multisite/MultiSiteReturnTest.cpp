// A multi-site return from end to end: a client of three sites made by the setup procedures, each
// site worked and saved, the consolidated figures checked against the table's rows, the printed PDF
// read back with pdftotext, the multi-site letter; and twelve sites on three ST-2 pages.
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include "clients/ClientSites.h"
#include "core/Globals.h"
#include "dao/Recordset.h"
#include "multisite/Consolidate.h"
#include "multisite/SiteDesk.h"
#include "multisite/SiteLoad.h"
#include "multisite/SiteSave.h"
#include "printing/DataPage.h"
#include "printing/PrintReturn.h"
#include "printing/TransmittalLetter.h"
#include "schedules/frmST4.h"

namespace vesk {
namespace {

using namespace multisite;

bool havePoppler() { return QFile::exists("/usr/bin/pdftotext"); }

// The PDF's pages as pdftotext lays them out.
QStringList pdfPages(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

QStringList st2Pages(const QStringList& pages) {
    QStringList st2;
    for (const QString& page : pages)
        if (page.contains("ST-2 Multiple Site Form")) st2 << page;
    return st2;
}

// The line of `page` that holds `text`.
QString lineWith(const QString& page, const QString& text) {
    for (const QString& line : page.split('\n'))
        if (line.contains(text)) return line;
    return {};
}

class MultiSiteReturn : public ::testing::Test {
protected:
    void SetUp() override {
        gbl().gblPrintMethod = "PDF";
    }
    // Prints the consolidated return as the home window's print command does.
    QStringList printed() {
        desk.home.recalc();
        gbl().gblEFileNow = false;
        printing::PrintReturn(desk.returns);
        return pdfPages(desk.pdfFolder() + "/VTPDF.pdf");
    }
    test::SiteDesk desk;
};

TEST_F(MultiSiteReturn, ThreeSitesWorkedSavedConsolidatedAndPrinted) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    desk.addSite({"Loop Store", "016-0001-1", "001", "CHICAGO", "XRDCH.X"});  // a home-rule town
    desk.addSite({"Market", "002-0008-5", "002", "TAMMS", "XRDO.X"});         // food sales
    desk.addSite({"Hotel", "002-0008-5", "003", "TAMMS", "XRDO.X"});          // files the ST-4
    desk.openClient();

    desk.workSite("Loop Store", {{"D9", "20000"}});
    desk.workSite("Market", {{"D9", "15000"}, {"N280", "4000"}});
    // The ST-4 window keeps its flag in the current site's row.
    ASSERT_TRUE(LoadSite(desk.site, desk.home, *rsClientSites(), "Hotel", desk.view.book));
    desk.site.setEntry(9, 4, "8000");
    ASSERT_TRUE(schedules::okSt4Choice(desk.site, *rsClientSites(), schedules::St4Base::State, 0, false));
    desk.site.recalc();
    ASSERT_EQ(SaveSite(desk.site, *desk.db, *rsClientSites()), SaveSiteOutcome::Saved);
    EXPECT_EQ(desk.siteField("Hotel", "ST4Flag").toInt(), 1);
    EXPECT_EQ(desk.siteField("Loop Store", "HR").toString(), "HR");
    EXPECT_GT(desk.siteField("Market", "ST1_5a").toDouble(), 0);
    EXPECT_GT(desk.siteField("Hotel", "ST4_1").toDouble(), 0);

    ASSERT_TRUE(ConsolidateSitesToST1(desk.home, *desk.db, rsClientSites()));
    EXPECT_EQ(desk.sumMismatches(), "");
    EXPECT_EQ(desk.home.number("D9"), 43000);
    EXPECT_EQ(gbl().gblST4Flag, 1);
    EXPECT_EQ(gbl().gblST4SiteCount, 1);

    const QStringList pages = printed();
    EXPECT_TRUE(desk.boxes.shown().isEmpty()) << desk.boxes.texts().join(" | ").toStdString();
    ASSERT_GE(pages.size(), 4);
    EXPECT_TRUE(pages[0].contains("9876-5432"));
    const QStringList st2 = st2Pages(pages);
    ASSERT_EQ(st2.size(), 1);
    const QString page = st2[0];
    // Name order: Hotel, Loop Store, Market; each on its slot's line with its figures.
    const int hotel = page.indexOf("002-0008-5 003 TAMMS");
    const int loop = page.indexOf("016-0001-1 001 CHICAGO");
    const int market = page.indexOf("002-0008-5 002 TAMMS");
    EXPECT_TRUE(hotel >= 0 && hotel < loop && loop < market) << page.toStdString();
    EXPECT_TRUE(lineWith(page, "016-0001-1 001 CHICAGO").contains("HR"));
    // Receipts of 20,000 with Chicago's 10.25% in them: a base of ROUND(20,000 / 1.1025) on line 4a.
    EXPECT_TRUE(lineWith(page, "016-0001-1 001 CHICAGO").contains("18,141.00")) << page.toStdString();
    // Market's food sales stand on the line after its first address line.
    const QStringList lines = page.split('\n');
    const qsizetype marketStore = lines.indexOf(lineWith(page, "Market Store"));
    ASSERT_GT(marketStore, 0);
    EXPECT_TRUE(lines.value(marketStore + 1).contains("4,000.00")) << page.toStdString();
    // The ST-4 follows the ST-2 page.
    EXPECT_GT(pages.indexOf(st2[0]), 1);

    // The letter of a multi-site e-filer paying by check.
    printing::fillST2TransmittalLetter(desk.home);
    desk.home.recalc();
    EXPECT_EQ(desk.home.text("E90"), "(ST-1 has been eFiled)");
    EXPECT_EQ(desk.home.text("E92"), "Mail w/voucher by due date");
    EXPECT_EQ(desk.home.text("C93"), "$");
    EXPECT_EQ(desk.home.text("E93"), "Mail by due date");
    EXPECT_EQ(desk.home.text("C94"), "");
}

TEST_F(MultiSiteReturn, TwelveSitesPrintThreeST2Pages) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    for (const test::SiteSpec& s : test::numberedSites(12)) desk.addSite(s);
    desk.setSiteFields("Site 12", {{"ST1_4a", 5000}, {"ST1_4b", 312.5}, {"Gen_Rate", "0625"}});
    desk.openClient();
    ASSERT_TRUE(ConsolidateSitesToST1(desk.home, *desk.db, rsClientSites()));
    const QStringList st2 = st2Pages(printed());
    ASSERT_EQ(st2.size(), 3);
    EXPECT_TRUE(st2[0].contains("002-0008-5 101 TAMMS"));
    EXPECT_TRUE(st2[0].contains("002-0008-5 105 TAMMS"));
    EXPECT_TRUE(st2[1].contains("002-0008-5 110 TAMMS"));
    EXPECT_FALSE(st2[1].contains("002-0008-5 111 TAMMS"));
    const QString last = lineWith(st2[2], "002-0008-5 112 TAMMS");
    EXPECT_TRUE(last.contains("5,000.00") && last.contains("0625") && last.contains("313.00")) << last.toStdString();
    EXPECT_FALSE(rsClientSites()->hasCurrent());
}

TEST_F(MultiSiteReturn, AClientWhoseSitesWereAllDeletedPrintsNothing) {
    desk.addSite({"Only", "002-0008-5", "001", "TAMMS", "XRDO.X"});
    desk.openClient();
    ASSERT_TRUE(ConsolidateSitesToST1(desk.home, *desk.db, rsClientSites()));
    desk.db->execute("DELETE FROM ST2Sites");
    desk.boxes.answer(vbOK).answer(vbOK);
    OpenClientSites(desk.db.get());
    EXPECT_TRUE(gbl().gblST2NoSites);
    desk.home.recalc();
    printing::PrintReturn(desk.returns);
    EXPECT_TRUE(desk.boxes.texts().last().contains("ST-2 Client has no sites."));
    EXPECT_FALSE(QFile::exists(desk.pdfFolder() + "/VTPDF.pdf"));
}

}  // namespace
}  // namespace vesk
