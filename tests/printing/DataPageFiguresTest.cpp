// The data pages read against the forms' own line and column tables, written out here by hand:
// where each print-image cell stands (a workbook of marker texts, so every item is seen, blank or
// not), and what the sample quarter prints there (its figures worked out by hand from what the
// preparer typed). The golden files are read with the same reader, so they hold only what the
// forms' tables say.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QVariant>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "printing/DataPage.h"
#include "printing/PrintDesk.h"
#include "support/TestFolder.h"

using namespace vesk;
using namespace vesk::printing;

namespace {

// One printed line: what stands from which column (counted from 1), and how long the line is with
// its trailing blanks; 0 takes the end of its last text. Every other character is a blank, and a
// line the table leaves out is empty.
struct Line {
    int line;
    int length;
    std::vector<std::pair<int, QByteArray>> at;
};
using Page = std::vector<Line>;

// Splits a page into its lines; fails when a line is not ended by CR LF or holds a bare CR or LF.
::testing::AssertionResult splitLines(const QByteArray& page, QList<QByteArray>& lines) {
    lines.clear();
    qsizetype from = 0;
    while (from < page.size()) {
        const qsizetype end = page.indexOf("\r\n", from);
        if (end < 0) return ::testing::AssertionFailure() << "the page's last line has no CR LF";
        const QByteArray line = page.mid(from, end - from);
        if (line.contains('\r') || line.contains('\n'))
            return ::testing::AssertionFailure() << "line " << lines.size() + 1 << " holds a bare CR or LF";
        lines << line;
        from = end + 2;
    }
    return ::testing::AssertionSuccess();
}

// The line `l` stands for.
QByteArray lineOf(const Line& l) {
    int length = l.length;
    for (const auto& [col, text] : l.at) length = std::max<int>(length, col - 1 + int(text.size()));
    QByteArray line(length, ' ');
    for (const auto& [col, text] : l.at) line.replace(col - 1, text.size(), text);
    return line;
}

// A cell's row and column from its A1 name.
std::pair<int, int> rowCol(const char* a1) {
    int col = 0, i = 0;
    for (; a1[i] >= 'A' && a1[i] <= 'Z'; ++i) col = col * 26 + (a1[i] - 'A' + 1);
    return {QByteArray(a1 + i).toInt(), col};
}

void expectPage(const QByteArray& bytes, int lineCount, const Page& table) {
    QList<QByteArray> lines;
    ASSERT_TRUE(splitLines(bytes, lines));
    EXPECT_EQ(lines.size(), lineCount);
    QMap<int, QByteArray> expected;
    for (const Line& l : table) expected[l.line] = lineOf(l);
    for (int n = 1; n <= std::min<int>(lineCount, int(lines.size())); ++n)
        EXPECT_EQ(lines[n - 1].toStdString(), expected.value(n).toStdString()) << "line " << n;
}

const QByteArray kRule(51, '*');
const QByteArray kBanner = "*This return was eFiled. DO NOT file paper return.*";
// The page set-up: portrait, no top margin, 6 lines per inch, 10 characters per inch Courier. The
// symbol set is Windows Latin 1 (19U), the code page the pages are written in, so that accented
// names print as typed.
const QByteArray kPageStart = "\x1b&l0o0e0l6D\x1b(19U\x1b(s0p10h12v0s0b3T\x1b&a0l0r0C";
const QByteArray kScanFont = "\x1b(0O\x1b(s0p10h12v0s0b0T\x1b*p850x3192Y";

// ---- Where each cell stands ------------------------------------------------------------------

// A cell's marker: its A1 name filled with '_' to the cell's width, or the name's last characters
// when the cell is narrower.
QByteArray marker(const char* a1, int width) {
    const QByteArray name(a1);
    return width >= name.size() ? name + QByteArray(width - name.size(), '_') : name.right(width);
}

struct Placed {
    int col;
    const char* cell;  // nullptr: the page's own text
    int width;         // the cell's width, or
    QByteArray text;   // the page's own text
};
struct PlacedLine {
    int line;
    std::vector<Placed> items;
};

// Fills `book` with each cell's marker and turns the table into the page it must print.
Page placeMarkers(const std::vector<PlacedLine>& table, book::Workbook& book, bool eFiled) {
    Page page;
    for (const PlacedLine& l : table) {
        Line line{l.line, 0, {}};
        for (const Placed& p : l.items) {
            if (p.cell) {
                QByteArray m = marker(p.cell, p.width);
                const auto [row, col] = rowCol(p.cell);
                // The rate boxes print digits after their decimal point.
                if (QByteArray(p.cell) == "BH24" || QByteArray(p.cell) == "BH26") m = QByteArray(p.cell).right(2) + "24";
                book.setText(row, col, QString::fromLatin1(m));
                line.at.push_back({p.col, m});
            } else {
                const bool banner = p.text == kRule || p.text == kBanner;
                line.at.push_back({p.col, banner && !eFiled ? QByteArray() : p.text});
            }
        }
        page.push_back(line);
    }
    return page;
}

Placed at(int col, const char* cell, int width) { return {col, cell, width, {}}; }
Placed own(int col, const QByteArray& text) { return {col, nullptr, 0, text}; }

const std::vector<PlacedLine> kFrontCells = {
    {1, {at(1, "BE1", 41)}},
    {3, {at(65, "BM4", 14)}},
    {5, {at(13, "BF6", 9), at(37, "BI6", 20)}},  // BI6 15 blanks after the account ID
    {6, {at(41, "BJ7", 10), at(51, "BK7", 10), at(65, "BL7", 16)}},
    {9, {at(44, "BK10", 13), own(59, ".0625"), at(67, "BM10", 13)}},
    {11, {at(18, "BF12", 13), at(44, "BK12", 13), own(59, ".0100"), at(67, "BM12", 13)}},
    {13, {at(44, "BK14", 13), at(67, "BM14", 13)}},
    {14, {at(28, "BI15", 13)}},
    {15, {at(67, "BM16", 13)}},
    {16, {at(28, "BI17", 13)}},
    {18, {at(28, "BI19", 13)}},
    {19, {at(67, "BM20", 13)}},
    {21, {at(67, "BM21", 13)}},
    {23, {at(5, "BF24", 13), own(20, "."), at(21, "BH24", 4), at(28, "BC24", 13), at(67, "BM22", 13)}},
    {25, {at(5, "BF26", 13), own(20, "."), at(21, "BH26", 4), at(28, "BC26", 13), at(67, "BM24", 13)}},
    {27, {at(67, "BM26", 13)}},
    {29, {at(5, "BF30", 13), own(20, "."), at(21, "BH30", 4), at(28, "BI30", 13), at(67, "BM28", 13)}},
    {31, {at(5, "BF32", 13), own(20, "."), at(21, "BH32", 4), at(28, "BI32", 13)}},
    {33, {at(67, "BM32", 13)}},
    {35, {at(5, "BF36", 13), at(28, "BI36", 13), at(67, "BM34", 13)}},
    {37, {at(28, "BI38", 13), at(67, "BM36", 13)}},
    {39, {at(67, "BM38", 13)}},
    {40, {at(18, "BG41", 12)}},
    {41, {at(3, "BF42", 17), at(28, "BI42", 13), at(67, "BM40", 13)}},
    {43, {at(28, "BI44", 13)}},
    {44, {own(2, kRule)}},
    {45, {own(2, kBanner), at(55, "BL46", 14)}},
    {46, {own(2, kRule)}},
    {47, {at(42, "BJ48", 35)}},
    {49, {at(42, "BJ50", 8)}},
    {53, {at(3, "BF54", 32)}},
    {54, {at(3, "BF55", 24), at(45, "BM40", 13)}},  // the payment due 18 blanks after the due date
    {55, {at(5, "BF56", 17)}},
    {58, {at(3, "BF59", 10)}},
    {59, {at(3, "BF60", 10)}},
    {60, {at(3, "BF61", 16)}},
    {61, {at(3, "BF62", 7)}},
    {62, {at(3, "BF63", 6)}},
    {63, {at(1, "BE65", 33), at(34, "BJ66", 23)}},
    {64, {at(1, "BE67", 1)}},
};

std::vector<PlacedLine> backCells() {
    std::vector<PlacedLine> t = {
        {1, {at(1, "BE68", 41)}},
        {3, {at(11, "BG74", 9), at(37, "BI6", 20)}},  // BI6 17 blanks after the account ID
        {26, {at(21, "BG95", 30), at(51, "BL95", 13)}},
        {28, {at(5, "BF97", 30), at(51, "BL97", 13)}},
        {36, {at(42, "BJ105", 4), at(51, "BL105", 13)}},
        {37, {at(42, "BJ106", 4), at(51, "BL106", 13)}},
        {52, {at(28, "BI121", 13), own(42, "."), at(43, "BJ121", 4), at(51, "BL121", 13)}},
        {56, {at(28, "BI125", 13), own(42, "."), at(43, "BJ125", 4), at(51, "BL125", 13)}},
        {63, {at(1, "BD127", 1)}},
        {64, {at(1, "BD129", 5)}},
    };
    // Amounts from column 51: the items of the image's row r stand on line r - 69.
    static const char* const amounts[] = {"BL77", "BL78", "BL79", "BL80", "BL81", "BL82", "BL83", "BL84", "BL85",
                                          "BL87", "BL88", "BL90", "BL91", "BL92", "BL93", "BL94", "BL98",
                                          "BL113", "BL115", "BL119", "BL123", "BL127", "BL129", "BL130", "BL131"};
    for (const char* a : amounts) t.push_back({QByteArray(a).mid(2).toInt() - 69, {at(51, a, 13)}});
    // Gallons or receipts from column 29, the rate from 42, the amount from 51.
    static const char* const fuel[][3] = {{"BI101", "BJ101", "BL101"}, {"BI102", "BJ102", "BL102"},
                                          {"BI103", "BJ103", "BL103"}, {"BI104", "BJ104", "BL104"},
                                          {"BI108", "BJ108", "BL108"}, {"BI109", "BJ109", "BL109"},
                                          {"BI110", "BJ110", "BL110"}, {"BI111", "BJ111", "BL111"}};
    for (const auto& f : fuel)
        t.push_back({QByteArray(f[0]).mid(2).toInt() - 69, {at(29, f[0], 12), at(42, f[1], 4), at(51, f[2], 13)}});
    return t;
}

const std::vector<PlacedLine> kVoucherCells = {
    {1, {at(1, "BE1", 41)}},
    {53, {at(3, "BF54", 32)}},
    {54, {at(3, "BF55", 24), at(45, "BM40", 13)}},
    {55, {at(5, "BF56", 17)}},
    {58, {at(3, "BF59", 10)}},
    {59, {at(3, "BF60", 10)}},
    {60, {at(3, "BF61", 16)}},
    {61, {at(3, "BF62", 7)}},
    {62, {at(3, "BF63", 6)}},
    {63, {at(1, "BE65", 33)}},
    {64, {at(42, "BJ66", 23)}},  // the scan line on a line of its own, 41 blanks in
    {65, {at(1, "BE67", 1)}},
};

// The three lines of the address block from column 9 (rows 15 to 19), the third with the due date.
const std::vector<PlacedLine> kST4Cells = {
    {1, {at(1, "BP1", 41)}},
    {8, {at(3, "BQ10", 15), at(29, "BS11", 31)}},
    {15, {at(9, "BQ16", 10)}},
    {16, {at(9, "BQ17", 10)}},
    {17, {at(9, "BQ18", 16), at(47, "BS12", 20)}},
    {18, {at(9, "BQ19", 7)}},
    {19, {at(9, "BQ20", 6)}},
    {25, {at(66, "BS25", 13)}},
    {27, {at(40, "BS26", 13)}},
    {29, {at(66, "BS26", 13)}},
    {30, {at(66, "BS28", 13)}},
    {33, {at(66, "BS32", 13)}},
    {34, {at(66, "BS36", 13)}},
    {35, {at(66, "BS38", 13)}},
    {36, {at(66, "BW32", 13)}},
    {37, {at(66, "BW34", 13)}},
    {40, {at(66, "BS41", 13)}},
    {41, {at(66, "BS43", 13)}},
    {46, {own(2, kRule)}},
    {47, {own(2, kBanner)}},
    {48, {own(2, kRule)}},
    {49, {at(3, "BT45", 35)}},
    {51, {at(3, "BT47", 8)}},
    {56, {at(6, "BP57", 1)}},
};

const std::vector<PlacedLine> kST14Cells = {
    {1, {at(1, "BE134", 41)}},
    {8, {at(9, "BF186", 9), at(39, "BF182", 20)}},
    {15, {at(9, "BF143", 10)}},
    {16, {at(9, "BF144", 10)}},
    {17, {at(9, "BF145", 16), at(55, "BF184", 12)}},
    {18, {at(9, "BF146", 7)}},
    {19, {at(9, "BF147", 6)}},
    {25, {at(66, "BM183", 13)}},
    {27, {at(40, "BM184", 13)}},
    {29, {at(66, "BM184", 13)}},
    {30, {at(66, "BM185", 13)}},
    {33, {at(66, "BM186", 13)}},
    {34, {at(66, "BM187", 13)}},
    {35, {at(66, "BM189", 13)}},
    {37, {at(66, "BM189", 13)}},
    {41, {at(66, "BM189", 13)}},
    {46, {own(2, kRule)}},
    {47, {own(2, kBanner)}},
    {48, {own(2, kRule)}},
    {49, {at(3, "BL193", 25)}},
    {51, {at(3, "BK195", 8)}},
    {55, {at(1, "BP57", 1)}},  // the ST-4 image's form feed ends this page too
};

const std::vector<PlacedLine> kST8Cells = {
    {1, {at(1, "BZ1", 41)}},
    {9, {at(9, "BZ10", 9), at(31, "CC10", 14)}},
    {11, {at(31, "CC12", 12)}},
    {15, {at(9, "CA16", 10)}},
    {16, {at(9, "CA17", 10)}},
    {17, {at(9, "CA18", 16)}},
    {18, {at(9, "CA19", 7)}},
    {19, {at(9, "CA20", 6)}},
    {25, {at(67, "CC25", 13)}},
    {27, {at(67, "CC26", 13)}},
    {29, {at(67, "CC28", 13)}},
    {32, {at(67, "CC30", 13)}},
    {34, {at(67, "CC32", 13)}},
    {36, {at(67, "CC38", 13)}},
    {38, {own(67, "")}},  // a place left empty: 66 blanks
    {40, {at(67, "CG28", 13)}},
    {43, {at(67, "CG30", 13)}},
    {45, {at(67, "CG32", 13)}},
    {50, {own(2, kRule)}},
    {51, {own(2, kBanner)}},
    {52, {own(2, kRule)}},
    {53, {at(4, "CD44", 35)}},
    {55, {at(4, "CD46", 8)}},
    {63, {at(6, "BZ64", 1)}},
};

struct LayoutCase {
    const char* file;
    Status (*writer)(const book::Workbook&);
    int lines;
    std::vector<PlacedLine> cells;
};

std::vector<LayoutCase> layoutCases() {
    return {
        {"ST1Front.LDT", WriteST1FrontData, 64, kFrontCells},
        {"ST1Back.LDT", WriteST1BackData, 64, backCells()},
        {"Voucher.LDT", WriteVoucherData, 65, kVoucherCells},
        {"ST4.LDT", WriteST4Data, 56, kST4Cells},
        {"ST14.LDT", WriteST14Data, 55, kST14Cells},
        {"ST8.LDT", WriteST8Data, 63, kST8Cells},
    };
}

}  // namespace

TEST(DataPageFigures, EveryCellStandsAtItsLineAndColumn) {
    test::TestFolder folder;
    // Every form of the return received by the state (the banner's condition besides the filing type).
    gbl().gblDataPath = folder.file("data/");
    gbl().gblClientName = "Acme";
    test::keepEFileMarkers("Acme", {"ST-1", "ST-4", "ST-14", "ST-8"});
    for (const QString filing : {"eFile", "Paper"}) {
        gbl().gblFilingType = filing;
        for (const LayoutCase& c : layoutCases()) {
            SCOPED_TRACE(std::string(c.file) + " " + filing.toStdString());
            book::Workbook book;
            // The back page carries no banner whatever the filing type; the others only when e-filed.
            const Page page = placeMarkers(c.cells, book, filing == "eFile");
            book.setText(206, 58, "12345678");  // BF206, the IBT number of the e-file
            book.setText(205, 61, "20210331");  // BI205, the period end
            ASSERT_TRUE(c.writer(book));
            expectPage(folder.read(QString("program/") + c.file), c.lines, page);
        }
    }
}

// A third address line that reaches the due date's column ends its line: the due date starts a
// new line at its column and the page is one line longer.
TEST(DataPageFigures, ALongThirdAddressLinePushesTheDueDateDown) {
    test::TestFolder folder;
    struct Case {
        const char* file;
        Status (*writer)(const book::Workbook&);
        int row, col;    // the third address line's cell
        int dueRow, dueCol;
        int reaches;     // the shortest address line that reaches the due date's column
        int dueColumn;
        int lines;
    };
    const Case cases[] = {
        {"ST4.LDT", WriteST4Data, 18, 69, 12, 71, 39, 47, 56},    // BQ18, BS12
        {"ST14.LDT", WriteST14Data, 145, 58, 184, 58, 47, 55, 55},  // BF145, BF184
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        for (const int length : {c.reaches - 1, c.reaches}) {
            book::Workbook book;
            book.setText(c.row, c.col, QString(length, 'C'));
            book.setText(c.dueRow, c.dueCol, "DUE");
            ASSERT_TRUE(c.writer(book));
            QList<QByteArray> lines;
            ASSERT_TRUE(splitLines(folder.read(QString("program/") + c.file), lines));
            const QByteArray address = QByteArray(8, ' ') + QByteArray(length, 'C');
            if (length < c.reaches) {
                EXPECT_EQ(lines.size(), c.lines);
                EXPECT_EQ(lines.value(16), address + QByteArray(c.dueColumn - 1 - 8 - length, ' ') + "DUE");
            } else {
                EXPECT_EQ(lines.size(), c.lines + 1);
                EXPECT_EQ(lines.value(16), address);
                EXPECT_EQ(lines.value(17), QByteArray(c.dueColumn - 1, ' ') + "DUE");
            }
        }
    }
}

// ---- What the sample quarter prints -----------------------------------------------------------
//
// The sample return (tests/printing/PrintDesk.cpp): a Chicago grocer, rate code XRDCH.X (a "D"
// code: the tax collected is worked out from the receipts), general merchandise rate 10.25 %, food
// rate 2.25 %, first quarter of 2021 due April 20, 2021, e-filed, paid by check, printed on
// April 12, 2021 with the preparer and the date. Typed: liquor purchases 250, total receipts
// 123,456.78, interstate deduction 1,500, purchases at 6.25 % 800. By hand:
//   tax collected a1 = ROUND(ROUND((123,456.78 - 1,500) / 1.1025) x 0.1025) = ROUND(110,618 x 0.1025) = 11,338
//   total section 1 = 1,500 + 11,338 = 12,838 = deductions (line 2)
//   taxable receipts (line 3) = 123,456.78 - 12,838 = 110,618.78 = line 4a
//   line 4b = ROUND(110,618.78 x 0.1025) = 11,338 (the tax collected) = line 9
//   discount (line 10) = ROUND(0.0175 x 11,338) = 198; line 11 = 11,140
//   line 12b = ROUND(0.0625 x 800) = 50 = line 15; line 16 = 11,190 = lines 20, 23 and 25
//   E911 rates of a period from January 1, 2021: Chicago .0707, elsewhere .0307
//   scan line: 0 0 2 0 1 0 3 2 1 1 0 0 1 weighed 14 down to 2 sum to 85, 85 mod 11 = 8, check digit 3
// Nothing else is typed: every other amount is 0 and prints as blanks (ST-1 lines 1 and 25, the
// ST-4 line 1, ST-14 lines 1 and 6 and the tire count print their zero marks).

namespace {

const QByteArray kPreparer = "PAT PREPARER                4/12/21";  // padded to 28, then today as M/D/YY

const Page kFrontFigures = {
    {1, 0, {{1, kPageStart}}},
    {3, 78, {{65, " 08        002"}}},
    {5, 56, {{13, "1234-5678"}, {37, "JAN 1 - MAR 31, 2021"}}},
    {6, 80, {{51, "016-0001-1"}, {65, "SL            HR"}}},
    {9, 79, {{44, "       800.00"}, {59, ".0625"}, {67, "        50.00"}}},
    {11, 79, {{18, "       250.00"}, {59, ".0100"}}},
    {13, 79, {}},
    {14, 40, {{28, "   123,457.00"}}},
    {15, 79, {{67, "        50.00"}}},
    {16, 40, {{28, "    12,838.00"}}},
    {18, 40, {{28, "   110,619.00"}}},
    {19, 79, {{67, "    11,190.00"}}},
    {21, 79, {}},
    {23, 79, {{5, "   110,619.00"}, {20, ".1025"}, {28, "    11,338.00"}}},
    {25, 79, {{20, ".0225"}}},
    {27, 79, {}},
    {29, 79, {{20, ".0625"}, {67, "    11,190.00"}}},
    {31, 40, {{20, ".0100"}}},
    {33, 79, {}},
    {35, 79, {}},
    {37, 79, {{28, "    11,338.00"}, {67, "    11,190.00"}}},
    {39, 79, {}},
    {40, 0, {{18, "APR 20, 2021"}}},
    {41, 79, {{3, "            1.75%"}, {28, "       198.00"}, {67, "    11,190.00"}}},
    {43, 40, {{28, "    11,140.00"}}},
    {44, 0, {{2, kRule}}},
    {45, 0, {{2, kBanner}, {55, "(312) 555-0100"}}},
    {46, 0, {{2, kRule}}},
    {47, 0, {{42, kPreparer}}},
    {49, 0, {{42, "TAX SHOP"}}},
    {53, 0, {{15, "JAN 1 - MAR 31, 2021"}}},
    {54, 0, {{15, "APR 20, 2021"}, {45, "    11,190.00"}}},
    {55, 0, {{13, "1234-5678"}}},
    {58, 0, {{3, "ACME FOODS"}}},
    {59, 0, {{3, "12 MAIN ST"}}},
    {60, 0, {{3, "CHICAGO IL 60601"}}},
    {61, 0, {{3, "SUITE 4"}}},
    {62, 2, {}},  // no fifth address line
    {63, 0, {{1, kScanFont + "00201032110013 12345678"}}},
    {64, 0, {{1, "\f"}}},
};

Page backFigures() {
    Page p = {
        {1, 0, {{1, kPageStart}}},
        {3, 56, {{11, "1234-5678"}, {37, "JAN 1 - MAR 31, 2021"}}},
        {8, 63, {{51, "    11,338.00"}}},  // tax collected on general merchandise
        {12, 63, {{51, "     1,500.00"}}},  // interstate commerce
        {26, 63, {{21, "Repairs of customer appliances"}}},  // the service text's first 30 characters
        {28, 63, {}},                                          // no other deductions: 30 blanks, 13 blanks
        {29, 63, {{51, "    12,838.00"}}},                     // total of section 1
        {32, 63, {{42, ".387"}}},
        {33, 63, {{42, ".387"}}},
        {34, 63, {{42, ".462"}}},
        {35, 63, {{42, ".462"}}},
        {36, 50, {{42, ".462"}}},  // the amount of lines 22 and 23 is empty
        {37, 50, {{42, ".387"}}},
        {39, 63, {{42, "0.20"}}},
        {40, 63, {{42, "1.00"}}},
        {41, 63, {{42, "1.00"}}},
        {42, 63, {{42, "1.00"}}},
        {46, 63, {{51, "    12,838.00"}}},  // total deductions
        {52, 63, {{42, ".0707"}}},
        {56, 63, {{42, ".0307"}}},
        {63, 0, {{1, "\f"}}},
        {64, 0, {{1, "\x1b&l0S"}}},
    };
    for (const int blank : {9, 10, 11, 13, 14, 15, 16, 18, 19, 21, 22, 23, 24, 25, 44, 50, 54, 58, 60, 61, 62})
        p.push_back({blank, 63, {}});
    return p;
}

const Page kVoucherFigures = {
    {1, 0, {{1, kPageStart}}},
    {53, 0, {{15, "JAN 1 - MAR 31, 2021"}}},
    {54, 0, {{15, "APR 20, 2021"}, {45, "    11,190.00"}}},
    {55, 0, {{13, "1234-5678"}}},
    {58, 0, {{3, "ACME FOODS"}}},
    {59, 0, {{3, "12 MAIN ST"}}},
    {60, 0, {{3, "CHICAGO IL 60601"}}},
    {61, 0, {{3, "SUITE 4"}}},
    {62, 2, {}},
    {63, 0, {{1, kScanFont}}},
    {64, 0, {{42, "00201032110013 12345678"}}},
    {65, 0, {{1, "\f"}}},
};

// The companion pages' heads: account ID, period, address and due date.
Page companionHead(int idLine, int periodColumn, int dueColumn, const QByteArray& period, int dueLine) {
    Page p = {
        {1, 0, {{1, kPageStart}}},
        {idLine, 0, {{9, "1234-5678"}, {periodColumn, period}}},
        {15, 0, {{9, "ACME FOODS"}}},
        {16, 0, {{9, "12 MAIN ST"}}},
        {17, 0, {{9, "CHICAGO IL 60601"}}},
        {18, 0, {{9, "SUITE 4"}}},
        {19, 8, {}},
    };
    if (dueLine == 17)
        p[4].at.push_back({dueColumn, "APR 20, 2021"});
    else
        p.push_back({dueLine, 0, {{dueColumn, "APR 20, 2021"}}});
    return p;
}

Page st4Figures() {
    Page p = companionHead(8, 40, 55, "JAN 1 - MAR 31, 2021", 17);
    p.push_back({25, 0, {{66, "         0.00"}}});  // line 1's zero mark
    p.push_back({27, 52, {}});
    for (const int blank : {29, 30, 33, 34, 35, 36, 37, 40, 41}) p.push_back({blank, 78, {}});
    p.push_back({46, 0, {{2, kRule}}});
    p.push_back({47, 0, {{2, kBanner}}});
    p.push_back({48, 0, {{2, kRule}}});
    p.push_back({49, 0, {{3, kPreparer}}});
    p.push_back({51, 0, {{3, "TAX SHOP"}}});
    p.push_back({56, 0, {{6, "\f"}}});
    return p;
}

Page st14Figures() {
    Page p = companionHead(8, 39, 55, "JAN 1 - MAR 31, 2021", 17);
    for (const int dash : {25, 35, 37, 41}) p.push_back({dash, 0, {{66, "        -0-"}}});  // lines 1 and 6
    p.push_back({27, 52, {}});
    for (const int blank : {29, 30, 33, 34}) p.push_back({blank, 78, {}});
    p.push_back({46, 0, {{2, kRule}}});
    p.push_back({47, 0, {{2, kBanner}}});
    p.push_back({48, 0, {{2, kRule}}});
    p.push_back({49, 0, {{3, "PAT PREPARER"}}});  // the preparer's first 25 characters, no date
    p.push_back({51, 0, {{3, "TAX SHOP"}}});
    p.push_back({55, 0, {{1, "\f"}}});
    return p;
}

Page st8Figures() {
    Page p = companionHead(9, 31, 31, "JAN - MAR 2021", 11);  // the quarter and its due date
    p.push_back({25, 0, {{67, "          -0-"}}});  // no tires sold
    for (const int blank : {27, 29, 32, 34, 36, 40, 43, 45}) p.push_back({blank, 79, {}});
    p.push_back({38, 66, {}});
    p.push_back({50, 0, {{2, kRule}}});
    p.push_back({51, 0, {{2, kBanner}}});
    p.push_back({52, 0, {{2, kRule}}});
    p.push_back({53, 0, {{4, kPreparer}}});
    p.push_back({55, 0, {{4, "TAX SHOP"}}});
    p.push_back({63, 0, {{6, "\f"}}});
    return p;
}

}  // namespace

TEST(DataPageFigures, TheSampleQuarterPrintsItsFiguresWhereTheFormsWantThem) {
    test::PrintDesk desk("eFile", "Check");
    test::keepEFileMarkers("Acme Foods", {"ST-1", "ST-4", "ST-14", "ST-8"});
    struct Case {
        const char* file;
        Status (*writer)(const book::Workbook&);
        int lines;
        Page figures;
    };
    const Case cases[] = {
        {"ST1Front.LDT", WriteST1FrontData, 64, kFrontFigures},
        {"ST1Back.LDT", WriteST1BackData, 64, backFigures()},
        {"Voucher.LDT", WriteVoucherData, 65, kVoucherFigures},
        {"ST4.LDT", WriteST4Data, 56, st4Figures()},
        {"ST14.LDT", WriteST14Data, 55, st14Figures()},
        {"ST8.LDT", WriteST8Data, 63, st8Figures()},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.writer(desk.view.book));
        {
            SCOPED_TRACE(std::string("written ") + c.file);
            expectPage(desk.folder.read(QString("program/") + c.file), c.lines, c.figures);
        }
        {
            SCOPED_TRACE(std::string("golden ") + c.file);
            expectPage(test::sourceFile(QString("tests/printing/golden/") + c.file), c.lines, c.figures);
        }
    }
}

// ---- A busier quarter -------------------------------------------------------------------------
//
// The sample client again, with every companion return due and most lines of the ST-1 carrying a
// figure. Typed: total receipts 150,000; line 8a 2,000 taxed 60; line 14a 1,000 taxed 30; line 16a
// 120; quarter-monthly payments 3,000; credit 400; dieselhol 1,000 gallons; prepaid wireless
// receipts 1,000 in Chicago; the MPEA return on a base of 20,000 without tax (no start value), a
// prior overpayment of 25 and 10 of excess tax collected; the soft drink return on a base of 10,000
// without tax; the tire return with 1,234 tires sold, 34 of them deductible. By hand:
//   ST-4: line 1 ROUND(20,000 x 1.01) = 20,200, line 2 ROUND(20,200 / 1.01 x 0.01) = 200, line 3
//     20,000, line 4 200, line 5 ROUND(3.5) = 4, line 6 196, line 7 25, line 8 171, excess 10,
//     total 181
//   ST-14: line 1 ROUND(10,000 x 1.03) = 10,300, line 2 300, line 3 10,000, line 4 300, line 5
//     ROUND(5.25) = 5, line 6 295
//   ST-8: tires 1234, 34 and 1200; fee 2.5 x 1,200 = 3,000; allowance 120; net and due 2,880;
//     the ST-1's deduction for it 3,000
//   Schedule A line 16 (other) = MPEA 200 + 10 - 25 + soft drink 300 + tires 3,000 = 3,485
//   Schedule B: Chicago 1,000 at .0707 = 71, discount ROUND(2.13) = 2, net 69
//   Schedule A line 21 dieselhol ROUND(1,000 x 0.462) = 462 = section 2
//   tax collected a1 = ROUND(ROUND((150,000 - 3,485 - 462 - (71 + 60) - 2,000) / 1.1025) x 0.1025) + 60
//     = ROUND(130,541 x 0.1025) + 60 = 13,380 + 60 = 13,440; collected in all 13,440 + 71 = 13,511
//   section 1 = 3,485 + 13,511 = 16,996; deductions 16,996 + 462 = 17,458; taxable 132,542
//   line 4a = 132,542 - 2,000 = 130,542; 4b = ROUND(130,542 x 0.1025) = 13,381
//   line 9 = 13,381 + 60 = 13,441; discount ROUND(235.2175) = 235; line 11 13,206
//   line 15 = 30; line 16 13,236; line 19 = 120 + 3,000 = 3,120; line 20 10,116; line 21 69;
//   line 22 0 (13,511 - 13,441 - 71 is below 1); line 23 10,185; line 25 10,185 - 400 = 9,785

namespace {

// Checks the listed lines only, each whole.
void expectLines(const QByteArray& bytes, const Page& table) {
    QList<QByteArray> lines;
    ASSERT_TRUE(splitLines(bytes, lines));
    for (const Line& l : table)
        EXPECT_EQ(lines.value(l.line - 1).toStdString(), lineOf(l).toStdString()) << "line " << l.line;
}

void fillBusyQuarter(book::Workbook& b) {
    const std::pair<const char*, double> typed[] = {
        {"D8", 0}, {"D11", 0}, {"F31", 0},  // the sample's own figures gone
        {"D9", 150000}, {"F26", 2000}, {"H26", 60}, {"F35", 1000}, {"H35", 30}, {"H38", 120}, {"H40", 3000},
        {"H46", 400}, {"B29", 1000}, {"BP116", 0}, {"BR118", 1000},
        {"I59", 1}, {"Q15", 0}, {"N21", 20000}, {"D45", 25}, {"D50", 10},  // MPEA
        {"I55", 1}, {"N32", 10000},                                       // soft drinks
        {"I64", 1}, {"B153", 1234}, {"C153", 34},                          // tires
    };
    for (const auto& [a1, v] : typed) {
        const auto [row, col] = rowCol(a1);
        b.setNumber(row, col, v);
    }
    b.recalc();
}

const Page kBusyFront = {
    {6, 80, {{41, "  ACCEL   "}, {51, "016-0001-1"}, {65, "SL            HR"}}},
    {9, 79, {{59, ".0625"}}},
    {13, 79, {{44, "     1,000.00"}, {67, "        30.00"}}},
    {14, 40, {{28, "   150,000.00"}}},
    {15, 79, {{67, "        30.00"}}},
    {16, 40, {{28, "    17,458.00"}}},
    {18, 40, {{28, "   132,542.00"}}},
    {19, 79, {{67, "    13,236.00"}}},
    {21, 79, {{67, "       120.00"}}},
    {23, 79, {{5, "   130,542.00"}, {20, ".1025"}, {28, "    13,381.00"}}},
    {25, 79, {{20, ".0225"}, {67, "     3,000.00"}}},
    {27, 79, {{67, "     3,120.00"}}},
    {29, 79, {{20, ".0625"}, {67, "    10,116.00"}}},
    {33, 79, {{67, "        69.00"}}},
    {35, 79, {{5, "     2,000.00"}, {28, "        60.00"}}},
    {37, 79, {{28, "    13,441.00"}, {67, "    10,185.00"}}},
    {39, 79, {{67, "       400.00"}}},
    {41, 79, {{3, "            1.75%"}, {28, "       235.00"}, {67, "     9,785.00"}}},
    {43, 40, {{28, "    13,206.00"}}},
    {54, 0, {{15, "APR 20, 2021"}, {45, "     9,785.00"}}},
};

const Page kBusyBack = {
    {8, 63, {{51, "    13,440.00"}}},
    {9, 63, {}},
    {10, 63, {{51, "        71.00"}}},  // E911 surcharge collected
    {28, 63, {{51, "     3,485.00"}}},
    {29, 63, {{51, "    16,996.00"}}},
    {35, 63, {{29, "       1,000"}, {42, ".462"}, {51, "       462.00"}}},
    {44, 63, {{51, "       462.00"}}},
    {46, 63, {{51, "    17,458.00"}}},
    {50, 63, {{51, "     1,000.00"}}},
    {52, 63, {{28, "     1,000.00"}, {42, ".0707"}, {51, "        71.00"}}},
    {54, 63, {{51, "        71.00"}}},
    {56, 63, {{42, ".0307"}}},
    {58, 63, {}},
    {60, 63, {{51, "        71.00"}}},
    {61, 63, {{51, "         2.00"}}},
    {62, 63, {{51, "        69.00"}}},
};

const Page kBusyST4 = {
    {25, 0, {{66, "    20,200.00"}}},
    {27, 0, {{40, "       200.00"}}},
    {29, 0, {{66, "       200.00"}}},
    {30, 0, {{66, "    20,000.00"}}},
    {33, 0, {{66, "       200.00"}}},
    {34, 0, {{66, "         4.00"}}},
    {35, 0, {{66, "       196.00"}}},
    {36, 0, {{66, "        10.00"}}},
    {37, 0, {{66, "       181.00"}}},
    {40, 0, {{66, "        25.00"}}},
    {41, 0, {{66, "       171.00"}}},
};

const Page kBusyST14 = {
    {25, 0, {{66, "    10,300.00"}}},
    {27, 0, {{40, "       300.00"}}},
    {29, 0, {{66, "       300.00"}}},
    {30, 0, {{66, "    10,000.00"}}},
    {33, 0, {{66, "       300.00"}}},
    {34, 0, {{66, "         5.00"}}},
    {35, 0, {{66, "       295.00"}}},
    {37, 0, {{66, "       295.00"}}},
    {41, 0, {{66, "       295.00"}}},
};

const Page kBusyST8 = {
    // The tire counts as the template's print count: whole numbers without thousands separators.
    {25, 0, {{67, "         1234"}}},
    {27, 0, {{67, "           34"}}},
    {29, 0, {{67, "         1200"}}},
    {32, 0, {{67, "     3,000.00"}}},
    {34, 0, {{67, "       120.00"}}},
    {36, 0, {{67, "     2,880.00"}}},
    {38, 66, {}},
    {40, 0, {{67, "     2,880.00"}}},
    {43, 79, {}},
    {45, 0, {{67, "     2,880.00"}}},
};

}  // namespace

TEST(DataPageFigures, ABusierQuarterPrintsEveryLineItFills) {
    test::PrintDesk desk("eFile", "Check");
    test::keepEFileMarkers("Acme Foods", {"ST-1", "ST-4", "ST-14", "ST-8"});
    fillBusyQuarter(desk.view.book);
    const struct {
        const char* file;
        Status (*writer)(const book::Workbook&);
        const Page& figures;
    } cases[] = {
        {"ST1Front.LDT", WriteST1FrontData, kBusyFront}, {"ST1Back.LDT", WriteST1BackData, kBusyBack},
        {"ST4.LDT", WriteST4Data, kBusyST4},             {"ST14.LDT", WriteST14Data, kBusyST14},
        {"ST8.LDT", WriteST8Data, kBusyST8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(c.writer(desk.view.book));
        expectLines(desk.folder.read(QString("program/") + c.file), c.figures);
    }
}

// Zero marks and their switch, the preparer choices, the telephone placeholder and a location
// without home rule, on a quarter with nothing typed.
TEST(DataPageFigures, ZeroMarksPreparerChoicesPhonePlaceholderAndALocationWithoutHomeRule) {
    test::PrintDesk desk("eFile", "Check");
    test::keepEFileMarkers("Acme Foods", {"ST-1", "ST-4", "ST-14", "ST-8"});
    book::Workbook& b = desk.view.book;
    for (const auto& [row, col] : {std::pair{8, 4}, {9, 4}, {11, 4}, {31, 6}}) b.setNumber(row, col, 0);
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, QVariant>> cells;  // A1 name, number or text
        const char* file;
        Status (*writer)(const book::Workbook&);
        Page lines;
    };
    const QByteArray discount = "            1.75%";
    const Case cases[] = {
        {"zero marks", {{"R550", 0}}, "ST1Front.LDT", WriteST1FrontData,
         {{14, 0, {{28, "   -0-"}}}, {41, 0, {{3, discount}, {67, "   -0-"}}},
          {54, 0, {{15, "APR 20, 2021"}, {45, "   -0-"}}}}},
        {"zero marks", {{"R550", 0}}, "Voucher.LDT", WriteVoucherData, {{54, 0, {{15, "APR 20, 2021"}, {45, "   -0-"}}}}},
        {"blank zeros", {{"R550", 1}}, "ST1Front.LDT", WriteST1FrontData,
         {{14, 27, {}}, {41, 66, {{3, discount}}}, {54, 44, {{15, "APR 20, 2021"}}}}},
        {"blank zeros", {{"R550", 1}}, "ST4.LDT", WriteST4Data, {{25, 65, {}}}},
        {"blank zeros", {{"R550", 1}}, "ST14.LDT", WriteST14Data, {{25, 65, {}}, {35, 65, {}}, {41, 65, {}}}},
        {"blank zeros", {{"R550", 1}}, "ST8.LDT", WriteST8Data, {{25, 66, {}}}},
        {"preparer without date", {{"R550", 0}, {"R337", 2}}, "ST1Front.LDT", WriteST1FrontData,
         {{47, 0, {{42, "PAT PREPARER"}}}, {49, 0, {{42, "TAX SHOP"}}}}},
        {"preparer without date", {{"R337", 2}}, "ST4.LDT", WriteST4Data,
         {{49, 0, {{3, "PAT PREPARER"}}}, {51, 0, {{3, "TAX SHOP"}}}}},
        {"preparer without date", {{"R337", 2}}, "ST8.LDT", WriteST8Data,
         {{53, 0, {{4, "PAT PREPARER"}}}, {55, 0, {{4, "TAX SHOP"}}}}},
        {"no preparer", {{"R337", 3}}, "ST1Front.LDT", WriteST1FrontData, {{47, 41, {}}, {49, 41, {}}}},
        {"no preparer", {{"R337", 3}}, "ST4.LDT", WriteST4Data, {{49, 2, {}}, {51, 2, {}}}},
        {"no preparer", {{"R337", 3}}, "ST14.LDT", WriteST14Data, {{49, 2, {}}, {51, 2, {}}}},
        {"no preparer", {{"R337", 3}}, "ST8.LDT", WriteST8Data, {{53, 3, {}}, {55, 3, {}}}},
        {"a long preparer line", {{"R337", 1}, {"D58", "PAT PREPARER AND ASSOCIATES LLC"}}, "ST14.LDT", WriteST14Data,
         {{49, 0, {{3, "PAT PREPARER AND ASSOCIAT"}}}}},  // its first 25 characters, no date
        {"the telephone placeholder", {{"G57", QString(18, '_')}}, "ST1Front.LDT", WriteST1FrontData,
         {{45, 55, {{2, kBanner}}}}},  // one blank in its place
        {"a location without home rule", {{"G1", "999-9999-9"}}, "ST1Front.LDT", WriteST1FrontData,
         {{6, 0, {{51, "999-9999-9"}, {65, "SL"}}},                   // state and local only
          {23, 79, {{20, ".0700"}}}, {25, 79, {{20, ".0200"}}}}},    // the rate code's own rates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.file);
        for (const auto& [a1, value] : c.cells) {
            const auto [row, col] = rowCol(a1);
            if (value.typeId() == QMetaType::QString)
                b.setText(row, col, value.toString());
            else
                b.setNumber(row, col, value.toDouble());
        }
        b.recalc();
        ASSERT_TRUE(c.writer(b));
        expectLines(desk.folder.read(QString("program/") + c.file), c.lines);
    }
}
