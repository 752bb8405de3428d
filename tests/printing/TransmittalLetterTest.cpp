// The transmittal letter on the real return template: the body from Trans.prn, the payment texts of the
// companion returns, the multi-site ST-8 line and the print of the letter block.
#include <QFile>
#include <gtest/gtest.h>

#include "book/Workbook.h"
#include "clients/ScratchWorkbook.h"
#include "core/Globals.h"
#include "printing/TransmittalLetter.h"
#include "printing/NoPickList.h"
#include "support/TestFolder.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/WorksheetHooks.h"
#include "support/StagedFiles.h"

using namespace vesk;
using namespace vesk::printing;

namespace {

class LetterView : public MainView {
public:
    explicit LetterView(book::Workbook& shown) : book(shown) {}
    ClientPickList& pickList() override { return list; }
    QObject* window() override { return nullptr; }
    void focusWorkbook() override {}
    void focusPickList() override {}
    void fitToScreen() override {}
    void setShownArea(const book::RangeRef&) override {}
    void closeWindow() override {}
    book::Workbook& book;  // the main window's return it shows
    test::NoPickList list;
};

// Gives each test its own program folder and returns, with the main and home workbooks both read
// from the template. The print hook only records what it is asked to print, so the tests can check
// the workbook, the area and the number of prints without a printer.
struct Letter : ::testing::Test {
    Letter() {
        EXPECT_TRUE(main.book.read(test::stagedFile("Prog.vts")));
        EXPECT_TRUE(home.read(test::stagedFile("Prog.vts")));
        setMainView(&main);
        // The hook captures this and the hooks are global, so it must not outlive the fixture; the
        // destructor empties it.
        worksheetHooks().printWorkbookArea = [this](book::Workbook& wb, const QString& area) {
            printed.append({&wb, area});
        };
    }
    ~Letter() override {
        worksheetHooks().printWorkbookArea = {};
        setMainView(nullptr);
        // The scratch workbook is global too, so a test that leaves it loaded would pass it on to
        // the next.
        clients::UnloadProgVarScratchWorkbook();
    }
    // Numbers the lines from 1, so a cell's text tells which line of the file landed there.
    void writeBody(int lines) {
        QByteArray text;
        for (int i = 1; i <= lines; ++i) text += "Body line " + QByteArray::number(i) + "\r\n";
        folder.write("program/Trans.prn", text);
    }
    // Column A of rows 101 to 112, the body's place in the letter. The list has twelve entries
    // whatever the body's length, with blank rows as empty strings.
    static QStringList body(const book::Workbook& wb) {
        QStringList rows;
        for (int r = 101; r <= 112; ++r) rows << wb.text(r, 1);
        return rows;
    }
    // Sets the companion returns' flags: I59 (ST-4), I55 (ST-14), I64 (ST-8) and the period code in E4.
    static void attach(book::Workbook& wb, bool st4, bool st14, bool st8, const QString& periodCode) {
        wb.setNumber(59, 9, st4 ? 1 : 0);
        wb.setNumber(55, 9, st14 ? 1 : 0);
        wb.setNumber(64, 9, st8 ? 1 : 0);
        wb.setText(4, 5, periodCode);
        // Brings the formulas that read these cells up to date before the letter or the preview
        // looks at them.
        wb.recalc();
    }
    struct Printed {
        book::Workbook* book;
        QString area;
    };
    test::TestFolder folder;
    OpenReturns returns;
    // main and home refer into returns, so they must be declared after it: members are built in
    // declaration order and destroyed in reverse.
    LetterView main{returns.main().book()};
    book::Workbook& home = returns.st2Home().book();
    QList<Printed> printed;
};

TEST_F(Letter, BodyTakesTheFirstTwelveLinesInArialAndReplacesAnEarlierBody) {
    writeBody(15);
    PrintTransmittalLetter(returns);
    QStringList expected;
    for (int i = 1; i <= 12; ++i) expected << QStringLiteral("Body line %1").arg(i);
    EXPECT_EQ(body(main.book), expected);
    for (int r = 101; r <= 112; ++r) {
        EXPECT_EQ(main.book.format(r, 1).fontName, "");  // the workbook's default font is Arial
        EXPECT_EQ(main.book.format(r, 1).fontSize, 12);
    }
    EXPECT_EQ(main.book.activeCell(), (book::CellRef{9, 4}));  // TotReceipts again

    writeBody(3);
    PrintTransmittalLetter(returns);
    EXPECT_EQ(body(main.book), QStringList({"Body line 1", "Body line 2", "Body line 3", "", "", "", "", "", "", "",
                                            "", ""}));
    EXPECT_EQ(main.book.format(104, 1).fontSize, 12);
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[1].book, &main.book);
    EXPECT_EQ(printed[1].area, "$A$71:$G$112");
    EXPECT_EQ(main.book.printArea(), book::RangeRef::parse(QStringLiteral("A71:G112")));
}

// The five-line body printed first gives each row check something to clear. A missing file and an
// empty one both leave twelve blank rows, and neither stops the print, hence three recorded
// prints.
TEST_F(Letter, MissingOrEmptyBodyFilePrintsWithAnEmptyBody) {
    writeBody(5);
    PrintTransmittalLetter(returns);
    QFile::remove(folder.file("program/Trans.prn"));
    PrintTransmittalLetter(returns);
    EXPECT_EQ(body(main.book), QStringList(12, QString()));
    folder.write("program/Trans.prn", "");
    PrintTransmittalLetter(returns);
    EXPECT_EQ(body(main.book), QStringList(12, QString()));
    EXPECT_EQ(printed.size(), 3);
}

TEST_F(Letter, ScratchWorkbookIsReadThroughAndUnloaded) {
    // A scratch workbook that a rate look-up left loaded with the template (its A1:A12 hold the worksheet's
    // labels) gives none of its cells to a short body.
    ASSERT_TRUE(QFile::copy(test::stagedFile("Prog.vts"), folder.file("program/Prog.vts")));
    ASSERT_TRUE(clients::LoadProgVarScratchWorkbook());
    // Guards the test itself: if A5 of the scratch workbook were blank, a leaked cell could not be
    // told from an empty body row.
    ASSERT_FALSE(clients::scratchWorkbook()->text(5, 1).isEmpty());
    writeBody(2);
    PrintTransmittalLetter(returns);
    EXPECT_EQ(body(main.book).mid(2), QStringList(10, QString()));
    EXPECT_EQ(clients::scratchWorkbook(), nullptr);
}

TEST_F(Letter, CompanionPaymentTextsOfASingleSiteClient) {
    struct Case {
        const char* filing;
        const char* payment;
        bool st4, st14, st8;
        const char* period;
        QStringList e93to95;
    };
    // The expected texts are E93 for the ST-4, E94 for the ST-14 and E95 for the ST-8. For
    // example, eFile with Debit and the ST-4 and ST-14 flags set fills E93 and E94 and leaves E95
    // blank.
    const Case cases[] = {
        {"Paper", "EFT", true, false, false, "0621", {"Do EFT by due date", "", ""}},
        {"Paper", "Check", true, true, true, "0621", {"", "", ""}},
        {"eFile", "Check", false, false, true, "0621", {"", "", "Mail by due date"}},
        {"eFile", "Check", false, false, true, "0521", {"", "", ""}},  // ST-8 outside a quarter-end month
        {"eFile", "Debit", false, false, false, "0621", {"", "", ""}},
        {"eFile", "Debit", true, true, false, "0621", {"will debit on due date", "will debit on due date", ""}},
        {"eFile", "EFT", false, true, false, "0621", {"", "Do EFT by due date", ""}},
        {"efile", "Debit", true, false, false, "0621", {"", "", ""}},  // the filing type compares exactly
        {"", "", true, true, true, "1221", {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filing) + "/" + c.payment + "/" + c.period);
        // Reads the template again, so that no text or flag of the case before can satisfy this
        // one.
        EXPECT_TRUE(main.book.read(test::stagedFile("Prog.vts")));
        attach(main.book, c.st4, c.st14, c.st8, c.period);
        gbl().gblFilingType = c.filing;
        gbl().gblTypeOfPmt = c.payment;
        PrintTransmittalLetter(returns);
        EXPECT_EQ(QStringList({main.book.text(93, 5), main.book.text(94, 5), main.book.text(95, 5)}), c.e93to95);
    }
}

TEST_F(Letter, MultiSiteLetterIsOnTheHomeWorkbookWithoutCompanionTexts) {
    writeBody(4);
    gbl().gblMultiLocFlag = 2;
    gbl().gblFilingType = "eFile";
    gbl().gblTypeOfPmt = "Debit";
    // In the single-site letter, eFile, Debit and the ST-4 flag put "will debit on due date" in
    // E93. The same settings here must leave E93 blank.
    attach(home, true, false, false, "0621");
    PrintTransmittalLetter(returns);
    EXPECT_EQ(home.text(101, 1), "Body line 1");
    EXPECT_EQ(home.format(101, 1).fontSize, 12);
    EXPECT_EQ(home.text(93, 5), "");
    EXPECT_EQ(main.book.text(101, 1), "");
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].book, &home);
}

// Unlike the multi-site letter above, this print does write the companion texts on the home
// workbook. I64 is 0 in both halves while gblST8Default is 1, so the June ST-8 line does not
// depend on the workbook's own flag.
TEST_F(Letter, ST2TransmittalWritesTheST8LineInQuarterEndMonths) {
    writeBody(20);
    gbl().gblMultiLocFlag = 2;
    gbl().gblFilingType = "eFile";
    gbl().gblTypeOfPmt = "Debit";
    gbl().gblST8Default = 1;
    attach(home, true, false, false, "0621");
    home.setNumber(166, 3, 1234);  // C166 - D166 makes the ST-8 amount due E166
    home.recalc();
    gbl().gblPeriodCode = "0621";
    PrintST2Transmittal(returns.st2Home());
    EXPECT_EQ(home.text(112, 1), "Body line 12");
    EXPECT_EQ(home.text(93, 5), "will debit on due date");
    EXPECT_EQ(home.text(94, 5), "");
    EXPECT_EQ(home.text(95, 2), "ST-8 Amount Due");
    EXPECT_EQ(home.text(95, 3), "$");
    EXPECT_EQ(home.text(95, 4), "1234.00");
    EXPECT_EQ(home.text(95, 5), "will debit on due date");
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].area, "$A$71:$G$112");

    // May: row 95 as the template leaves it.
    EXPECT_TRUE(home.read(test::stagedFile("Prog.vts")));
    gbl().gblPeriodCode = "0521";
    gbl().gblTypeOfPmt = "EFT";
    gbl().gblFilingType = "Paper";
    attach(home, true, true, false, "0521");
    PrintST2Transmittal(returns.st2Home());
    EXPECT_EQ(home.text(93, 5), "Do EFT by due date");
    EXPECT_EQ(home.text(94, 5), "Do EFT by due date");
    EXPECT_EQ(home.text(95, 3), "");
    EXPECT_EQ(home.text(95, 2), "");
}

// E4 holds December, a quarter-end month, while gblPeriodCode holds November. The line is expected
// all the same, which shows that E4 decides.
TEST_F(Letter, ST2TransmittalAmountOfTheST8Line) {
    gbl().gblMultiLocFlag = 2;
    gbl().gblST8Default = 1;
    home.setText(4, 5, "1221");  // E4: the consolidated return's own period
    gbl().gblPeriodCode = "1121";
    // Pairs of the E166 entry and the text wanted in D95. Zero and text that is no number both
    // give "  -0-", and halves round to the even neighbour: 2.5 gives 2.00 and 3.5 gives 4.00.
    const std::pair<QString, QString> cases[] = {{"0", "  -0-"}, {"-12", "-12.00"}, {"abc", "  -0-"},
                                                 {"2.5", "2.00"}, {"3.5", "4.00"}};
    for (const auto& [e166, d95] : cases) {
        SCOPED_TRACE(e166.toStdString());
        // Replaces the formula in E166 with the entry itself, so C166 and D166 no longer matter.
        home.setEntry(166, 5, e166);
        PrintST2Transmittal(returns.st2Home());
        EXPECT_EQ(home.text(95, 4), d95);
    }
}

}  // namespace
