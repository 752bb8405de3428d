// The ST-2 pages: the data page's columns from the real template, five sites a page, and the jobs
// every page goes to.
#include <QFile>
#include <gtest/gtest.h>

#include "clients/ClientSites.h"
#include "core/Globals.h"
#include "dao/Recordset.h"
#include "multisite/Consolidate.h"
#include "multisite/SiteDesk.h"
#include "printing/PrintJobs.h"
#include "printing/ST2Page.h"

namespace vesk {
namespace {

using namespace printing;

// Checks the ST-2 pages as raw text: at which column a site's codes, amounts and rate stand, how
// many pages a number of sites takes, and which job files receive them. The fixture opens a client
// whose three sites have full, partial and no figures. One test consolidates and writes a single
// data page, which is split into lines here; the others let the page printing walk the shared site
// recordset and then read the job files back. A job has to be closed before its file is read.
QList<QByteArray> pageLines(const QByteArray& page) {
    QList<QByteArray> lines = page.split('\n');
    lines.removeLast();  // after the last CR LF
    for (QByteArray& l : lines) {
        // The CR is checked before it is cut, since chopping blindly would eat the last character
        // of a line that ended in a bare LF and shift the width checks.
        EXPECT_TRUE(l.endsWith('\r'));
        l.chop(1);
    }
    return lines;
}

// The names are chosen so that the order of adding (Corner, Avenue, Bridge) differs from the name
// order (Avenue, Bridge, Corner) which the slots follow.
class ST2PagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        desk.addSite({"Corner", "002-0008-5", "001", "TAMMS", "XRDO.X"});
        desk.addSite({"Avenue", "016-0001-1", "002", "CHICAGO", "XRDCH.X"});
        desk.addSite({"Bridge", "002-0008-5", "003", "TAMMS", "XRDO.X"});
        // The amounts have fractions on purpose: they show how the page rounds, 1,234.4 down to
        // 1,234 and 126.5 up to 127.
        desk.setSiteFields("Avenue", {{"ST1_4a", 1234.4}, {"ST1_4b", 126.5}, {"Gen_Rate", "1025"}, {"HR", "HR"},
                                      {"ST1_5a", 300}, {"ST1_5b", 6.75}, {"Food_Rate", "0225"}, {"ST1_8a", 10}, {"ST1_8b", 1}});
        desk.setSiteFields("Bridge", {{"ST1_4a", 1000}, {"ST1_4b", 62.5}, {"Gen_Rate", "0625"}, {"HR", "  "}});
        desk.openClient();
    }
    test::SiteDesk desk;
};

TEST_F(ST2PagesTest, DataPagePlacesEachSiteInItsSlotAndColumns) {
    // The consolidation comes first because it puts the sites into the page block of the home
    // workbook, from which the data page is then written.
    ASSERT_TRUE(multisite::ConsolidateSitesToST1(desk.home, *desk.db, rsClientSites()));
    ASSERT_TRUE(WriteST2LayoutData(desk.home));
    const QByteArray page = desk.folder.read("program/ST2.LDT");
    const QList<QByteArray> lines = pageLines(page);
    ASSERT_EQ(lines.size(), 64);
    EXPECT_TRUE(lines[0].startsWith('\x1b'));
    EXPECT_EQ(lines[63], "\x0c");
    EXPECT_EQ(lines[7], QByteArray(10, ' ') + "9876-5432" + QByteArray(17, ' ') + "JAN 1 - MAR 31, 2021");

    // Slot 1 is "Avenue" (SiteName order): 4a line with the home-rule mark, the amounts and the rate.
    const QByteArray l13 = lines[12];
    EXPECT_EQ(l13.left(2), "  ");
    EXPECT_EQ(l13.mid(2, 14), "016-0001-1 002");
    EXPECT_EQ(l13.mid(37, 2), "HR");
    EXPECT_EQ(l13.mid(43, 13), "     1,234.00");
    EXPECT_EQ(l13.mid(59, 4), "1025");
    EXPECT_EQ(l13.mid(66), "       127.00");
    EXPECT_EQ(lines[13], "  Avenue Store");
    EXPECT_EQ(lines[14].mid(43), "       300.00   0225            7.00");
    EXPECT_EQ(lines[16].mid(43), QByteArray("        10.00") + QByteArray(10, ' ') + "         1.00");
    // Slot 2 "Bridge", slot 3 "Corner" (no figures saved: blanks).
    EXPECT_EQ(lines[20].mid(2, 14), "002-0008-5 003");
    EXPECT_EQ(lines[20].mid(37, 2), "  ");
    EXPECT_EQ(lines[28].mid(2, 14), "002-0008-5 001");
    // A full 4a line is 79 characters: the second amount starts at 66 and takes 13. Corner has no
    // rate, which leaves out four characters and gives 75.
    EXPECT_EQ(lines[28].size(), 75) << "an amount of 0 prints 13 blanks";
    // Slots 4 and 5 were never filled: blank lines of their widths.
    EXPECT_EQ(lines[36], QByteArray(75, ' '));
    EXPECT_EQ(lines[37], "  ");
    // Slot 4 starts at index 36, so this is its 8a line. That line has no rate to lose and keeps
    // the full 43 + 13 + 10 + 13 = 79.
    EXPECT_EQ(lines[40], QByteArray(79, ' '));
    // Page totals of the three sites.
    EXPECT_EQ(lines[52], QByteArray(43, ' ') + "     2,234.00" + QByteArray(10, ' ') + "       189.00");
    EXPECT_EQ(lines[56], QByteArray(43, ' ') + "        10.00" + QByteArray(10, ' ') + "         1.00");
}

TEST_F(ST2PagesTest, EverySiteCountGivesItsPagesFiveAPage) {
    // The sites in name order by their location and site codes: Avenue, Bridge, Corner, Site 01 to Site 09.
    const QStringList codes{"016-0001-1 002", "002-0008-5 003", "002-0008-5 001", "002-0008-5 101",
                            "002-0008-5 102", "002-0008-5 103", "002-0008-5 104", "002-0008-5 105",
                            "002-0008-5 106", "002-0008-5 107", "002-0008-5 108", "002-0008-5 109"};
    struct Case {
        int sites;
        int pages;
        QStringList lastPage;  // the sites of the last page, slot by slot
    };
    // The counts must rise from case to case, because sites are only added and never removed. The
    // page count is the sites divided by five, rounded up: 10 sites fill two pages, 11 start a
    // third.
    const Case cases[] = {
        {3, 1, {"016-0001-1 002 CHICAGO", "002-0008-5 003 TAMMS", "002-0008-5 001 TAMMS"}},
        {5, 1, {"016-0001-1 002 CHICAGO", "002-0008-5 003 TAMMS", "002-0008-5 001 TAMMS", "002-0008-5 101 TAMMS",
                "002-0008-5 102 TAMMS"}},
        {6, 2, {"002-0008-5 103 TAMMS"}},
        {10, 2, {"002-0008-5 103 TAMMS", "002-0008-5 104 TAMMS", "002-0008-5 105 TAMMS", "002-0008-5 106 TAMMS",
                 "002-0008-5 107 TAMMS"}},
        {11, 3, {"002-0008-5 108 TAMMS"}},
        {12, 3, {"002-0008-5 108 TAMMS", "002-0008-5 109 TAMMS"}},
    };
    // Sheet rows of the slots' first lines, seven apart; these are rows of the workbook, not lines
    // of the data page.
    const int slotRows[] = {12, 19, 26, 33, 40};
    int added = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sites);
        // The list starts at Site 01 each time, so sites from earlier cases are skipped by looking
        // for their row; siteField gives Null when there is none.
        for (const test::SiteSpec& s : test::numberedSites(c.sites - 3))
            if (desk.siteField(s.name, "SiteName").isNull()) {
                desk.addSite(s);
                ++added;
            }
        ASSERT_EQ(added, c.sites);
        // The client was opened in SetUp, so the sites are opened again to bring in the rows just
        // added.
        OpenClientSites(desk.db.get());
        // Removed so that the pages counted below can only come from this case.
        QFile::remove(desk.programFile("ST.JOB"));
        PdfJob job;
        ASSERT_TRUE(job.create(desk.programFile("VTPDF.job")));
        ASSERT_TRUE(PrintST2Pages(desk.home, *rsClientSites(), job, true));
        ASSERT_TRUE(job.close());
        // The page header (the IBT number) is on every data page, once; every site on one page.
        const QByteArray pdfJob = desk.folder.read("program/VTPDF.job");
        EXPECT_EQ(pdfJob.count("9876-5432"), c.pages);
        EXPECT_EQ(desk.folder.read("program/ST.JOB").count("9876-5432"), c.pages);
        // The codes are unique to a site, so one hit means printed once; sites of later cases must
        // not appear at all.
        for (int i = 0; i < codes.size(); ++i)
            EXPECT_EQ(pdfJob.count(codes[i].toLatin1()), i < c.sites ? 1 : 0) << codes[i].toStdString();
        // The page block holds the last page: its sites in the first slots, the rest cleared.
        for (int slot = 1; slot <= 5; ++slot) {
            SCOPED_TRACE(slot);
            const int r = slotRows[slot - 1];
            if (slot <= c.lastPage.size()) {
                EXPECT_EQ(desk.home.text(r, 37), c.lastPage[slot - 1]);
                continue;
            }
            // With six sites, page one fills all five slots and page two only the first. Slots 2
            // to 5 must therefore be emptied in between, or the first page's sites would print
            // twice.
            for (const auto& [row, col] : {std::pair{r, 37}, {r + 1, 38}, {r + 1, 37}, {r + 2, 37}, {r + 3, 37},
                                           {r + 4, 37}, {r + 1, 42}, {r + 3, 42}})
                EXPECT_EQ(desk.home.text(row, col), "") << "row " << row << " column " << col;
            for (const auto& [row, col] : {std::pair{r + 1, 31}, {r + 1, 35}, {r + 3, 31}, {r + 3, 35}, {r + 5, 31},
                                           {r + 5, 35}})
                EXPECT_EQ(desk.home.number(row, col), 0) << "row " << row << " column " << col;
        }
        // Printing must leave the shared recordset before its first row, just as the consolidation
        // does.
        EXPECT_FALSE(rsClientSites()->hasCurrent());
        EXPECT_TRUE(rsClientSites()->bof());
    }
}

// The last argument decides whether ST.JOB gets the pages too. Three sites make one page, so the
// PDF job begins with the form and ends with the very data page left in ST2.LDT.
TEST_F(ST2PagesTest, WhileEFilingThePagesGoToThePdfJobOnly) {
    QFile::remove(desk.programFile("ST.JOB"));
    PdfJob job;
    ASSERT_TRUE(job.create(desk.programFile("VTPDF.job")));
    ASSERT_TRUE(PrintST2Pages(desk.home, *rsClientSites(), job, false));
    ASSERT_TRUE(job.close());
    EXPECT_FALSE(QFile::exists(desk.programFile("ST.JOB")));
    const QByteArray pdfJob = desk.folder.read("program/VTPDF.job");
    EXPECT_TRUE(pdfJob.startsWith(desk.folder.read("program/I04ILST2wFonts.pcl")));
    EXPECT_TRUE(pdfJob.endsWith(desk.folder.read("program/ST2.LDT")));
}

TEST_F(ST2PagesTest, AClientWithoutSitesPrintsNoPage) {
    desk.db->execute("DELETE FROM ST2Sites");
    desk.boxes.answer(vbOK);
    OpenClientSites(desk.db.get());
    PdfJob job;
    ASSERT_TRUE(job.create(desk.programFile("VTPDF.job")));
    // The false result tells the caller that nothing was printed; the job, though created and
    // closed, stays empty.
    EXPECT_FALSE(PrintST2Pages(desk.home, *rsClientSites(), job, true));
    ASSERT_TRUE(job.close());
    EXPECT_TRUE(desk.folder.read("program/VTPDF.job").isEmpty());
}

}  // namespace
}  // namespace vesk
