// The data pages: their layout from the real template (golden files), the banner, columns that
// wrap, and the workbook chosen for a multi-site client.
#include <QFile>
#include <gtest/gtest.h>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "printing/DataPage.h"
#include "printing/PrintDesk.h"
#include "support/Golden.h"
#include "support/StagedFiles.h"

using namespace vesk;
using namespace vesk::printing;

namespace {

// Counts CRLF pairs, so a bare line feed adds nothing and text after the last CRLF is not counted
// as a line.
int lineCount(const QByteArray& page) { return int(page.count("\r\n")); }

// One page to check: its golden, the function that writes it, the name it gets under the program
// folder, and its number of CRLF-ended lines.
struct PageCase {
    const char* golden;
    Status (*writer)(const book::Workbook&);
    const char* file;
    int lines;
};

}  // namespace

TEST(DataPages, EveryPageOfAnEFiledReturnMatchesItsGolden) {
    test::PrintDesk desk("eFile", "Check");
    test::keepEFileMarkers("Acme Foods", {"ST-1", "ST-4", "ST-14", "ST-8"});
    const PageCase cases[] = {
        {"printing/golden/ST1Front.LDT", WriteST1FrontData, "ST1Front.LDT", 64},
        {"printing/golden/ST1Back.LDT", WriteST1BackData, "ST1Back.LDT", 64},
        {"printing/golden/Voucher.LDT", WriteVoucherData, "Voucher.LDT", 65},
        {"printing/golden/ST4.LDT", WriteST4Data, "ST4.LDT", 56},
        {"printing/golden/ST14.LDT", WriteST14Data, "ST14.LDT", 55},
        {"printing/golden/ST8.LDT", WriteST8Data, "ST8.LDT", 63},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.file);
        QFile::remove(desk.programFile(c.file));
        // If a writer did not truncate the file, the tail of x bytes would remain and fail both
        // the ending check and the golden comparison.
        desk.folder.write(QString("program/") + c.file, QByteArray(9000, 'x'));  // an older, longer page
        const Status s = c.writer(desk.view.book);
        // Ends the whole test at the first writer that fails, since there would be no fresh page
        // to compare; the EXPECT checks below let the remaining pages run.
        ASSERT_TRUE(s) << s.message().toStdString();
        const QByteArray page = desk.folder.read(QString("program/") + c.file);
        EXPECT_EQ(lineCount(page), c.lines);
        EXPECT_TRUE(page.endsWith("\r\n"));
        EXPECT_TRUE(test::matchesGolden(c.golden, page));
    }
}

// The banner says the state has the form: it goes on a form's page only when the client files
// electronically and that form was received or may have been (its marker pending, or accepted). A form
// never sent, rejected, or whose every transmission failed may still be due on paper.
TEST(DataPages, BannerOnlyOnAFormTheStateReceivedOrMayHave) {
    // The two expected flags are separate because each form is judged by its own marker: with the
    // ST-1 rejected and the ST-4 accepted, only the ST-4 page carries the banner. The filing type
    // must match in exact case, so "efile" gives no banner even with both markers pending.
    const struct {
        const char* name;
        const char* filingType;
        std::initializer_list<const char*> pending, accepted, rejected;
        bool st1Banner, st4Banner;
    } cases[] = {
        {"e-filed, both pending", "eFile", {"ST-1", "ST-4"}, {}, {}, true, true},
        {"e-filed, both accepted", "eFile", {}, {"ST-1", "ST-4"}, {}, true, true},
        {"every transmission failed: no marker", "eFile", {}, {}, {}, false, false},
        {"both rejected", "eFile", {}, {}, {"ST-1", "ST-4"}, false, false},
        {"the ST-1 rejected, the ST-4 accepted", "eFile", {}, {"ST-4"}, {"ST-1"}, false, true},
        {"the ST-1 pending, the ST-4 failed", "eFile", {"ST-1"}, {}, {}, true, false},
        {"filing type in another case", "efile", {"ST-1", "ST-4"}, {}, {}, false, false},
        {"paper client", "Paper", {"ST-1", "ST-4"}, {}, {}, false, false},
        {"no filing type", "", {"ST-1", "ST-4"}, {}, {}, false, false},
    };
    // The banner text is 51 characters including its own asterisks, so the rule has the same
    // width. The carriage return is part of the expected value because the page is split on the
    // line feed alone.
    const QByteArray rule = " " + QByteArray(51, '*') + "\r";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::PrintDesk desk(c.filingType, "Check");
        test::keepEFileMarkers("Acme Foods", c.pending);
        test::keepEFileMarkers("Acme Foods", c.accepted, true);
        // A rejection is staged as a file whose name ends in the form and .efrREJECTED, for
        // example "ST-1.efrREJECTED".
        for (const char* form : c.rejected)
            desk.folder.write(QString("data/Acme Foods 12345678 20210331 ") + form + ".efrREJECTED", "rejected");
        ASSERT_TRUE(WriteST1FrontData(desk.view.book));
        // A page of 64 CRLF-ended lines splits into 65 pieces, the last one empty. The size check
        // keeps the indexes below in range; index 43 is the page's 44th line.
        const QList<QByteArray> lines = desk.folder.read("program/ST1Front.LDT").split('\n');
        ASSERT_GE(lines.size(), 64);
        if (c.st1Banner) {
            EXPECT_EQ(lines[43], rule);
            EXPECT_EQ(lines[44], " *This return was eFiled. DO NOT file paper return.*  (312) 555-0100\r");
            EXPECT_EQ(lines[45], rule);
        } else {
            // Without the banner its lines stay as a single space instead of disappearing, so
            // nothing below moves up. The phone number keeps its place too: 1 space, 51 banner
            // characters and 2 spaces make the same 54 as the padding here.
            EXPECT_EQ(lines[43], " \r");
            EXPECT_EQ(lines[44], QByteArray(54, ' ') + "(312) 555-0100\r");
            EXPECT_EQ(lines[45], " \r");
        }
        ASSERT_TRUE(WriteST4Data(desk.view.book));
        const QByteArray st4 = desk.folder.read("program/ST4.LDT");
        // The count is 56 with or without the banner, so the banner must not add or remove lines
        // on this page either.
        EXPECT_EQ(lineCount(st4), 56);
        EXPECT_EQ(st4.contains("*This return was eFiled. DO NOT file paper return.*"), c.st4Banner);
    }
}

TEST(DataPages, AColumnTheLineAlreadyReachesStartsANewLine) {
    book::Workbook book;
    book.setText(1, 1, QString(38, 'b'));
    book.setText(1, 2, QString(39, 'c'));
    book.setText(1, 3, "DUE");
    using namespace page;
    // Columns count from 1. In the first row 8 + 38 = 46 characters are out, so column 47 is the
    // next position and DUE follows with no space. In the second, 8 + 39 = 47 already fills that
    // column, so the line ends and DUE goes on a new one after 46 spaces. Two table rows thus give
    // three lines.
    const PageTable table = {{gap(8), cell("A1"), column(47), cell("C1")}, {gap(8), cell("B1"), column(47), cell("C1")}};
    const QByteArray out = renderDataPage(table, book, false);
    EXPECT_EQ(out, QByteArray(8, ' ') + QByteArray(38, 'b') + "DUE\r\n" + QByteArray(8, ' ') + QByteArray(39, 'c') +
                       "\r\n" + QByteArray(46, ' ') + "DUE\r\n");
}

TEST(DataPages, AMultiSiteClientsPagesComeFromTheST2HomeReturn) {
    test::PrintDesk desk;
    book::Workbook& st2Home = desk.returns.st2Home().book();
    ASSERT_TRUE(st2Home.read(test::stagedFile("Prog.vts")));
    test::fillSampleReturn(st2Home);
    // A name that differs from the current return's, so the voucher shows which workbook it was
    // filled from.
    st2Home.setText(5, 2, "ACME HOLDINGS");
    st2Home.recalc();

    gbl().gblMultiLocFlag = 2;
    // Both calls pass the current return's workbook; only the flag differs. With 2 the writer must
    // take its values from the ST-2 home return instead of its argument, and with 0 from the
    // argument.
    ASSERT_TRUE(WriteVoucherData(desk.returns.current().book()));
    // The CRLF on both sides makes this match a whole line, not a name inside longer text. The
    // page is read before the second call writes the same file.
    EXPECT_TRUE(desk.folder.read("program/Voucher.LDT").contains("\r\n  ACME HOLDINGS\r\n"));
    gbl().gblMultiLocFlag = 0;
    ASSERT_TRUE(WriteVoucherData(desk.returns.current().book()));
    EXPECT_TRUE(desk.folder.read("program/Voucher.LDT").contains("\r\n  ACME FOODS\r\n"));
}
