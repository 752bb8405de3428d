// The ST-1-X XFDF data file: value rules, column A and column B against golden files, and the
// refusals of column B.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "amended/ST1XData.h"
#include "book/Workbook.h"
#include "platform/Paths.h"
#include "support/Golden.h"
#include "support/TestFolder.h"

using namespace vesk;
using namespace vesk::amended;

namespace {

// A return as first filed: the ST-1 image cells the writers read, as the template shows them.
void fillOriginal(book::Workbook& b) {
    // setText takes the row first, then the column counted from A = 1, so 58 is BF: 2 * 26 + 6.
    // The ampersand and the accented letter bring both the escape and a two-byte UTF-8 character
    // into the golden file.
    b.setText(59, 58, QStringLiteral("Smith & Sons Café"));  // BF59
    b.setText(6, 58, QStringLiteral("1234-5678"));
    b.setText(200, 65, QStringLiteral("20210101"));  // BM200
    b.setText(205, 61, QStringLiteral("20210331"));  // BI205
    b.setText(15, 61, QStringLiteral("  125,000.00"));  // BI15
    // A zero shown as -0- behind blanks must be read as 0, not as text that is no number.
    b.setText(17, 61, QStringLiteral("     -0-"));      // BI17
    b.setText(19, 61, QStringLiteral("125,000.50"));    // BI19
    // Parentheses mean a negative amount; with cents below a half this one becomes -1234.
    b.setText(24, 58, QStringLiteral("(1,234.49)"));    // BF24
    b.setText(24, 60, QStringLiteral("0625"));          // BH24
    b.setText(24, 55, QStringLiteral("7,812.50"));      // BC24
    // This cell is both a field of the form and the one line of the due file, so the tests of
    // column B change it to move the difference.
    b.setText(40, 65, QStringLiteral("  7,500.00"));    // BM40
    b.setText(95, 59, QStringLiteral("Repairs <labor> & parts"));  // BG95
    b.setText(97, 58, QStringLiteral("Sales to the federal government"));  // BF97
    b.setText(121, 62, QStringLiteral("0500"));         // BJ121
    b.setText(77, 64, QStringLiteral("1,000"));         // BL77
}

// Each test gets its own folder and a blank workbook. The refusal test counts on this: it expects
// no data file before column A is written.
class ST1XDataTest : public ::testing::Test {
protected:
    test::TestFolder folder;
    book::Workbook book;
    // The folder has to exist before column A is written, because the writer does not create it
    // but returns a failed status.
    void SetUp() override { QDir().mkpath(fixedPaths().pdfFolder); }
};

}  // namespace

// Commas are accepted in groups of three or not at all, so "1,23" is 0, as is text with unmatched
// or doubled signs. Halves go away from zero (-2.5 gives -3), and -0.4 gives a plain 0 without a
// sign.
TEST(ST1XValueRules, AmountTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {"1,234", "1234"}, {"1234", "1234"}, {"(1,234)", "-1234"}, {"-1,234", "-1234"},
        {"1,234.50", "1235"}, {"1,234.49", "1234"}, {"-2.5", "-3"}, {"  -0-", "0"}, {"", "0"},
        {"     ", "0"}, {"abc", "0"}, {"1,23", "0"}, {"-(5)", "0"}, {"(5", "0"}, {"-0.4", "0"}, {".5", "1"},
    };
    for (const auto& [shown, value] : cases) EXPECT_EQ(amountValue(QString::fromLatin1(shown)), value) << shown;
}

// A rate is the cell's digits behind a point, so an empty cell leaves the point alone. Fixed width
// both cuts and pads: 60 characters become 50, and ten get 40 blanks.
TEST(ST1XValueRules, RateNameAndWidth) {
    EXPECT_EQ(rateValue("0625"), ".0625");
    EXPECT_EQ(rateValue(""), ".");
    EXPECT_EQ(nameValue("A & B"), "A &#38; B");
    EXPECT_EQ(nameValue("A&&B"), "A&#38;&#38;B");
    EXPECT_EQ(nameValue("Plain"), "Plain");
    EXPECT_EQ(fixedWidthValue(QString(60, 'x'), 50), QString(50, 'x'));
    EXPECT_EQ(fixedWidthValue("0123456789", 50), "0123456789" + QString(40, ' '));
    EXPECT_EQ(fixedWidthValue("", 50), QString(50, ' '));
    // An emoji across the last column is left out whole, never written as half a character.
    const QString emoji = QString::fromUtf8("\U0001F600");
    // The emoji takes two UTF-16 units. After 49 letters it would need places 50 and 51, so a
    // blank fills place 50; after 48 letters it ends exactly at 50 and stays.
    EXPECT_EQ(fixedWidthValue(QString(49, 'x') + emoji, 50), QString(49, 'x') + ' ');
    EXPECT_EQ(fixedWidthValue(QString(48, 'x') + emoji, 50), QString(48, 'x') + emoji);
}

TEST(ST1XValueRules, DerivedFields) {
    using F = QList<XfdfField>;
    // Field 119 carries the first due in each case. A rise adds the difference to 121 and 1, a
    // fall adds it to 120 without a sign (100 - 63 = 37), and no change adds nothing.
    EXPECT_EQ(derivedFields(100, 100), (F{{"119", "100"}}));
    EXPECT_EQ(derivedFields(100, 137), (F{{"119", "100"}, {"121", "37"}, {"1", "37"}}));
    EXPECT_EQ(derivedFields(100, 63), (F{{"119", "100"}, {"120", "37"}}));
    EXPECT_EQ(derivedFields(-20, 30), (F{{"119", "-20"}, {"121", "50"}, {"1", "50"}}));
}

TEST_F(ST1XDataTest, ColumnAWritesHeadAndFieldsAndDue) {
    fillOriginal(book);
    ASSERT_TRUE(WriteST1XColumnA(book));
    const QByteArray data = test::readFile(st1xDataPath());
    EXPECT_TRUE(test::matchesGolden("amended/golden/ST1Xdata_columnA.xfdf", data));
    // The head and 118 fields, one to a line, make 119 line ends.
    EXPECT_EQ(data.count("\r\n"), 119);
    // The last tag is left without its closing bracket; column B's first line begins with that
    // bracket.
    EXPECT_TRUE(data.endsWith("</value></field\r\n"));
    EXPECT_TRUE(test::matchesGolden("amended/golden/ST1XOrigDue.txt", test::readFile(st1xOrigDuePath())));

    // A second run replaces both files, column B's part included.
    book.setText(40, 65, QStringLiteral("(12.00)"));
    ASSERT_TRUE(WriteST1XColumnB(book));
    book.setText(40, 65, QStringLiteral("900"));
    ASSERT_TRUE(WriteST1XColumnA(book));
    EXPECT_EQ(test::readFile(st1xDataPath()).count("\r\n"), 119);
    EXPECT_EQ(test::readFile(st1xOrigDuePath()), "900\r\n");
}

TEST_F(ST1XDataTest, ColumnBCompletesTheDocument) {
    fillOriginal(book);
    ASSERT_TRUE(WriteST1XColumnA(book));
    book.setText(40, 65, QStringLiteral("  7,537.00"));  // 37 more than first filed
    book.setText(15, 61, QStringLiteral("126,000.00"));
    ASSERT_TRUE(WriteST1XColumnB(book));
    const QByteArray data = test::readFile(st1xDataPath());
    EXPECT_TRUE(test::matchesGolden("amended/golden/ST1Xdata_full.xfdf", data));
    // Column B adds 87 fields, three derived fields and the closing line to the 119 lines: 119 +
    // 87 + 3 + 1 = 210.
    EXPECT_EQ(data.count("\r\n"), 210);
    EXPECT_TRUE(data.endsWith(xfdfClosingLine()));
    EXPECT_EQ(test::readFile(st1xOrigDuePath()), "7500\r\n");
}

TEST_F(ST1XDataTest, ColumnBLineCountsFollowTheDifference) {
    // The counts differ by the derived fields alone: one for 7,500, two for 7,463 and three for
    // 7,537.
    const std::pair<const char*, int> cases[] = {{"7,500", 208}, {"7,463", 209}, {"7,537", 210}};
    for (const auto& [due, lines] : cases) {
        // Each round puts the first due back and writes column A anew, since column B refuses a
        // document that is already complete.
        fillOriginal(book);
        ASSERT_TRUE(WriteST1XColumnA(book));
        book.setText(40, 65, QString::fromLatin1(due));
        ASSERT_TRUE(WriteST1XColumnB(book));
        EXPECT_EQ(test::readFile(st1xDataPath()).count("\r\n"), lines) << due;
    }
}

TEST_F(ST1XDataTest, ColumnBRefusesWithoutAnOpenColumnA) {
    // No column A at all.
    EXPECT_FALSE(WriteST1XColumnB(book));
    EXPECT_FALSE(QFile::exists(st1xDataPath()));

    // A second column B after one column A leaves the complete document as it was.
    fillOriginal(book);
    ASSERT_TRUE(WriteST1XColumnA(book));
    ASSERT_TRUE(WriteST1XColumnB(book));
    const QByteArray complete = test::readFile(st1xDataPath());
    EXPECT_FALSE(WriteST1XColumnB(book));
    EXPECT_EQ(test::readFile(st1xDataPath()), complete);

    // A due file that holds no number.
    ASSERT_TRUE(WriteST1XColumnA(book));
    // Writing column A again has reopened the document, so the refusal below can come from the due
    // file and not from a finished document.
    const QByteArray columnA = test::readFile(st1xDataPath());
    QFile due(st1xOrigDuePath());
    ASSERT_TRUE(due.open(QIODevice::WriteOnly));
    due.write("abc\r\n");
    due.close();
    EXPECT_FALSE(WriteST1XColumnB(book));
    EXPECT_EQ(test::readFile(st1xDataPath()), columnA);
}

TEST_F(ST1XDataTest, ColumnAFailsWithoutThePdfFolder) {
    QDir(fixedPaths().pdfFolder).removeRecursively();
    const Status s = WriteST1XColumnA(book);
    EXPECT_FALSE(s);
    EXPECT_TRUE(s.message().contains("does not exist"));
}
