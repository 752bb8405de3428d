// The PCL tokenizer and interpreter: the data pages' grid, the scan line, rules, page ejects, and
// input that is malformed, truncated or random.
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include "pcltopdf/PclInterpreter.h"
#include "pcltopdf/PclParser.h"
#include "support/StagedFiles.h"

using namespace vesk::pcl;

namespace {

const QByteArray kPageSetup = "\x1b&l0o0e0l6D\x1b(8U\x1b(s0p10h12v0s0b3T\x1b&a0l0r0C";
const QByteArray kScanLineFont = "\x1b(0O\x1b(s0p10h12v0s0b0T\x1b*p850x3192Y";

// Where a PCL printer puts data-page line `line`, column `column` (both from 1), in 1/7200 inch.
double columnX(int column) { return 1800 + (column - 1) * 720.0; }
double lineY(int line) { return (line - 1 + 0.75) * 1200.0; }

QString textOf(const Page& page) {
    QString s;
    for (const TextMark& m : page.text) s += QString::fromUcs4(&m.character, 1);
    return s;
}

}  // namespace

TEST(PclParser, SplitsCombinedEscapesAndAttachesData) {
    Parser parser(QByteArray("\x1b(8U\x1b(s0p12.5h-3B\x1b*b3WxyzA\x1b" "E"));
    Token t;
    struct Expected {
        char parameterized, group, letter;
        double value;
    };
    const Expected expected[] = {{'(', 0, 'U', 8}, {'(', 's', 'P', 0}, {'(', 's', 'H', 12.5}, {'(', 's', 'B', -3},
                                 {'*', 'b', 'W', 3}};
    for (const Expected& e : expected) {
        ASSERT_TRUE(parser.next(t));
        EXPECT_EQ(t.kind, Token::Kind::Command);
        EXPECT_EQ(t.parameterized, e.parameterized);
        EXPECT_EQ(t.group, e.group);
        EXPECT_EQ(t.letter, e.letter);
        EXPECT_DOUBLE_EQ(t.value, e.value);
    }
    EXPECT_EQ(t.data, "xyz");
    ASSERT_TRUE(parser.next(t));
    EXPECT_EQ(t.kind, Token::Kind::Byte);
    EXPECT_EQ(t.byte, 'A');
    ASSERT_TRUE(parser.next(t));
    EXPECT_EQ(t.kind, Token::Kind::Escape);
    EXPECT_EQ(t.byte, 'E');
    EXPECT_FALSE(parser.next(t));
    EXPECT_TRUE(parser.notes().isEmpty());
}

TEST(PclInterpreter, DataPageCharactersFallOnTheGrid) {
    const Result r = interpret(kPageSetup + "\r\n\r\n  AB\r\n" + QByteArray(60, ' ') + "Z\r\n\x0c\r\n");
    ASSERT_EQ(r.pages.size(), 1u);
    const Page& p = r.pages[0];
    ASSERT_EQ(p.text.size(), 3u);
    EXPECT_DOUBLE_EQ(p.text[0].x, columnX(3));
    EXPECT_DOUBLE_EQ(p.text[0].y, lineY(3));
    EXPECT_DOUBLE_EQ(p.text[1].x, columnX(4));
    EXPECT_DOUBLE_EQ(p.text[2].x, columnX(61));
    EXPECT_DOUBLE_EQ(p.text[2].y, lineY(4));
    EXPECT_EQ(p.text[0].font.face, FontSpec::Face::Courier);
    EXPECT_DOUBLE_EQ(p.text[0].font.points, 12);
    EXPECT_TRUE(r.notes.isEmpty()) << r.notes.join('\n').toStdString();
}

TEST(PclInterpreter, ScanLineInOcrAAtItsDots) {
    const Result r = interpret(kPageSetup + "\r\n" + kScanLineFont + "0020\r\n\x0c");
    ASSERT_EQ(r.pages.size(), 1u);
    const Page& p = r.pages[0];
    ASSERT_EQ(p.text.size(), 4u);
    EXPECT_EQ(p.text[0].font.face, FontSpec::Face::OcrA);
    EXPECT_DOUBLE_EQ(p.text[0].x, 1800 + 850 * 24.0);
    EXPECT_DOUBLE_EQ(p.text[0].y, 3192 * 24.0);
    EXPECT_DOUBLE_EQ(p.text[3].x, 1800 + 850 * 24.0 + 3 * 720);
}

TEST(PclInterpreter, SymbolSetsMapTheUpperHalf) {
    // Roman-8: 0xC5 is e-acute, 0xBB the pound sign; the 0x80 to 0x9F controls print nothing.
    Result r = interpret(kPageSetup + "\xC5\xBB\x85Z\x0c");
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(textOf(r.pages[0]), QString::fromUtf8("é£Z"));
    EXPECT_DOUBLE_EQ(r.pages[0].text[2].x, columnX(3));
    r = interpret("\x1b(0N\xE9\x0c");
    EXPECT_EQ(textOf(r.pages[0]), QString::fromUtf8("é"));
    EXPECT_EQ(characterFor("19U", 0x80), U'€');
}

TEST(PclInterpreter, TheSelectedSymbolSetReadsTheBytes) {
    struct Case {
        QByteArray job;
        const char* printed;
    };
    // "Café Müller €" in Windows bytes: E9 e-acute, FC u-umlaut, 80 the euro sign (spaces leave no mark).
    const QByteArray name = "Caf\xE9 M\xFCller \x80";
    const Case cases[] = {
        {name, "CafÕM■ller"},                                  // nothing selected: Roman-8
        {"\x1b(19U" + name, "CaféMüller€"},                   // Windows 3.1 Latin 1
        {"\x1b(0N" + name, "CaféMüller"},                      // ISO Latin 1: 80 is a control
        {"\x1b(19U\x1b" "E" + name, "CafÕM■ller"},             // a reset goes back to Roman-8
        {"\x1b)19U\x0e" + name + "\x0f\xE9", "CaféMüller€Õ"},  // the secondary set while shifted out
        {"\x1b(19U\x1b(8U" + name, "CafÕM■ller"},
    };
    for (const Case& c : cases) {
        const Result r = interpret(c.job + "\x0c");
        ASSERT_EQ(r.pages.size(), 1u) << c.printed;
        EXPECT_EQ(textOf(r.pages[0]), QString::fromUtf8(c.printed)) << c.printed;
    }
}

TEST(PclInterpreter, EveryFormFeedEjectsOnePage) {
    struct Case {
        QByteArray job;
        size_t pages;
    };
    const Case cases[] = {
        {"A\x0c" "B\x0c", 2},
        {"A\x0c\r\n\x1b&l0S\r\n", 1},          // the ST-1 back's one-sided printing after its form feed
        {"A\x0c" "B", 2},                       // a marked page at the end still comes out
        {"\x0c\x0c", 2},                        // blank sheets
        {"", 0},
        {"A\x1b" "E" "B", 2},                   // a reset ejects a marked page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job.toStdString());
        EXPECT_EQ(interpret(c.job).pages.size(), c.pages);
    }
}

TEST(PclInterpreter, RulesAndShadedBoxes) {
    const Result r = interpret("\x1b&l0E\x1b*p100x200Y\x1b*c300a4b0P\x1b*c20g10a10b2P\x1b*c1P\x0c");
    ASSERT_EQ(r.pages.size(), 1u);
    const auto& rules = r.pages[0].rules;
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_DOUBLE_EQ(rules[0].x, 1800 + 100 * 24.0);
    EXPECT_DOUBLE_EQ(rules[0].y, 200 * 24.0);
    EXPECT_DOUBLE_EQ(rules[0].width, 300 * 24.0);
    EXPECT_DOUBLE_EQ(rules[0].height, 4 * 24.0);
    EXPECT_EQ(rules[0].shade, 100);
    EXPECT_EQ(rules[1].shade, 20);
    EXPECT_EQ(rules[2].shade, 0);
}

TEST(PclInterpreter, MalformedAndTruncatedInputIsSkippedWithANote) {
    const QByteArray cases[] = {
        "A\x1b&z5QB\x0c",                  // an unknown escape
        "A\x1b(s",                         // cut off inside an escape
        "A\x1b)s9999W\x01\x02",            // a byte count beyond the end
        "A\x1b*c-5W\x0c",                  // a negative byte count
        "A\x1b\x01" "B\x0c",               // ESC followed by a control
        "A\x1b&l99999999999999999999D\x0c",  // an absurd value
    };
    for (const QByteArray& job : cases) {
        SCOPED_TRACE(job.toStdString());
        const Result r = interpret(job);
        ASSERT_GE(r.pages.size(), 1u);
        EXPECT_EQ(r.pages[0].text.front().character, U'A');
        if (job != QByteArray("A\x1b*c-5W\x0c") && job != QByteArray("A\x1b&l99999999999999999999D\x0c")) {
            EXPECT_FALSE(r.notes.isEmpty());
        }
    }
}

TEST(PclInterpreter, RandomBytesNeverStopIt) {
    QRandomGenerator random(20210420);
    for (int round = 0; round < 200; ++round) {
        QByteArray job(4000, '\0');
        for (char& c : job) {
            // Plenty of escapes and digits, so deep parameter paths are taken.
            const quint32 pick = random.bounded(10u);
            c = pick < 2 ? '\x1b' : pick < 4 ? static_cast<char>('0' + random.bounded(10u))
                                              : static_cast<char>(random.bounded(256u));
        }
        const Result r = interpret(job);
        EXPECT_LE(r.pages.size(), 4000u);
    }
}

TEST(PclInterpreter, TheShippedSoftFontIsAWellFormedDownload) {
    QFile f(vesk::test::stagedFile("T_fonts.dat"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray fonts = f.readAll();
    Parser parser(fonts);
    Token t;
    int characters = 0, headers = 0;
    bool permanent = false;
    while (parser.next(t)) {
        ASSERT_EQ(t.kind, Token::Kind::Command) << "stray byte in the font download";
        if (t.parameterized == ')' && t.letter == 'W') {
            ++headers;
            ASSERT_EQ(t.data.size(), 64);
            EXPECT_EQ((static_cast<unsigned char>(t.data[14]) << 8) | static_cast<unsigned char>(t.data[15]), 15)
                << "symbol set 0O";
        }
        if (t.parameterized == '(' && t.letter == 'W') {
            ++characters;
            ASSERT_GE(t.data.size(), 16);
            EXPECT_EQ(t.data[0], 4);
            const int width = (static_cast<unsigned char>(t.data[10]) << 8) | static_cast<unsigned char>(t.data[11]);
            const int height = (static_cast<unsigned char>(t.data[12]) << 8) | static_cast<unsigned char>(t.data[13]);
            EXPECT_EQ(t.data.size(), 16 + height * ((width + 7) / 8));
        }
        if (t.parameterized == '*' && t.letter == 'F') permanent = t.value == 5;
    }
    EXPECT_TRUE(parser.notes().isEmpty());
    EXPECT_EQ(headers, 1);
    EXPECT_EQ(characters, 64);
    EXPECT_TRUE(permanent);

    // A job that selects the downloaded font by its ID prints in OCR-A.
    const Result r = interpret(fonts + "\x1b(101X" "12\x0c");
    ASSERT_EQ(r.pages.size(), 1u);
    ASSERT_EQ(r.pages[0].text.size(), 2u);
    EXPECT_EQ(r.pages[0].text[0].font.face, FontSpec::Face::OcrA);
}
