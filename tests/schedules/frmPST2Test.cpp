// The PST-2 window's procedures on the staged template: the block, line 17 and the e-file rows.
#include "ScheduleBFixture.h"

#include "schedules/frmPST2.h"

namespace vesk::test {
namespace {

using namespace schedules;

using Pst2Test = ScheduleBTest;

TEST_F(Pst2Test, FreshReturnShowsTheStartUpRatesAndNoLines) {
    const Pst2Figures f = loadPst2Figures(book);
    EXPECT_DOUBLE_EQ(f.gholRate, 0.09);
    EXPECT_DOUBLE_EQ(f.otherRate, 0.11);
    for (const Pst2Line& line : f.lines) {
        EXPECT_EQ(line.name, "");
        EXPECT_EQ(line.ibt, "");
        EXPECT_EQ(line.gholGal, 0);
        EXPECT_EQ(line.prepaid, 0);
    }
}

TEST_F(Pst2Test, OkWritesTheBlockAndTheTemplateFiguresLine17AndTheEFileRows) {
    Pst2Figures f = loadPst2Figures(book);
    f.lines[0] = {"North Fuel Supply", "1234-5678", 1000, 2345, 0};
    f.lines[1] = {"Short IBT", "1234-567", 0, 100, 0};
    EXPECT_NEAR(pst2LineTotal(1000, 2345, f.gholRate, f.otherRate), 347.95, 1e-9);
    okPst2Figures(book, f);
    EXPECT_EQ(book.number("BI350"), 90);
    EXPECT_EQ(book.number("BK350"), 258);
    EXPECT_EQ(book.number("BF350"), 348);
    EXPECT_EQ(book.number("BF354"), 359);
    EXPECT_EQ(book.number("H39"), 359);
    EXPECT_EQ(text("BA347"), "0.09");
    EXPECT_EQ(text("BA348"), "0.11");
    EXPECT_EQ(text("BB356"), "12345678");
    EXPECT_EQ(text("BB357"), "00000000");
    EXPECT_EQ(text("BC356"), "000001000");
    EXPECT_EQ(text("BF356"), "0000000034800");
    // An untouched line: blanks, zeros and no total.
    EXPECT_EQ(text("BA358"), QString(60, ' '));
    EXPECT_EQ(text("BD358"), "000000000");
    EXPECT_EQ(text("BF358"), "0000000000000");
    EXPECT_EQ(book.number("BF352"), 0);

    const Pst2Figures again = loadPst2Figures(book);
    EXPECT_EQ(again.lines[0].name, "North Fuel Supply");
    EXPECT_EQ(again.lines[0].ibt, "1234-5678");
    EXPECT_EQ(again.lines[0].otherGal, 2345);
    EXPECT_EQ(again.lines[0].prepaid, 348);
    EXPECT_EQ(again.lines[1].prepaid, 11);
}

// Line 17 of the return is the PST-2 total: it lowers the tax due of a real return, and its print and e-file
// texts carry it, for every line filled, a changed rate and lines emptied again.
TEST_F(Pst2Test, Line17ReducesTheTaxDueAndReachesThePrintAndTheEFile) {
    singleSite();
    book.setNumber(9, 4, 100000);  // D9 total receipts
    book.recalc();
    const double dueBefore = book.number("H47");
    struct Case {
        double gholGal[4];
        double otherGal[4];
        double otherRate;
        double line17;  // the template's: each rate's gallons summed, each product rounded
    };
    const Case cases[] = {
        {{1000, 0, 0, 0}, {2345, 0, 0, 0}, 0.11, 348},           // 90 + 257.95
        {{100, 200, 300, 400}, {10, 20, 30, 40}, 0.11, 100},      // 9+18+27+36 and 1+2+3+4
        {{0, 0, 0, 0}, {5000, 0, 0, 1}, 0.12, 600},              // a rate changed in the window
        {{0, 0, 0, 0}, {0, 0, 0, 0}, 0.11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line17);
        Pst2Figures f = loadPst2Figures(book);
        f.otherRate = c.otherRate;
        for (int i = 0; i < 4; ++i) {
            const bool used = c.gholGal[i] + c.otherGal[i] > 0;
            f.lines[size_t(i)] = {used ? QStringLiteral("Reseller %1").arg(i) : QString(),
                                  used ? QStringLiteral("1234-567%1").arg(i) : QString(), c.gholGal[i], c.otherGal[i], 0};
        }
        okPst2Figures(book, f);
        EXPECT_EQ(book.number("H39"), c.line17);
        EXPECT_EQ(book.number("H47"), dueBefore - c.line17);
        EXPECT_EQ(text("BM222"), c.line17 == 0 ? QString(13, '0')
                                                : QStringLiteral("%1").arg(qint64(c.line17), 11, 10, QChar('0')) + "00");
        EXPECT_EQ(text("BM22").trimmed(), c.line17 == 0 ? QString() : QString::number(c.line17, 'f', 0) + ".00");
    }
}

TEST_F(Pst2Test, StoredRateShownAndZeroRateFallsBackToTheDefault) {
    book.setText(347, 53, "0.1");
    book.setText(348, 53, "0");
    const Pst2Figures f = loadPst2Figures(book);
    EXPECT_DOUBLE_EQ(f.gholRate, 0.1);
    EXPECT_DOUBLE_EQ(f.otherRate, 0.11);
}

TEST_F(Pst2Test, TotalsStayZeroWhenTheBlockTotalIsZero) {
    book.setText(350, 55, "1000");  // gallons but both rates 0 in the block
    const Pst2Figures f = loadPst2Figures(book);
    EXPECT_EQ(f.lines[0].gholGal, 1000);
    EXPECT_EQ(f.lines[0].prepaid, 0);
}

}  // namespace
}  // namespace vesk::test
