// The ST-1 e-file of a single-site return: the whole file against golden files, the record counts of
// the trailers, and the fields the writers work out themselves.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "EFileFixture.h"
#include "core/Globals.h"
#include "efile/EFileRecord.h"
#include "efile/ST1EFile.h"
#include "platform/Paths.h"
#include "support/Golden.h"

namespace vesk::test {
namespace {

using namespace efile;

// Writes single-site e-files from a filled workbook, reads them back and checks fields by fixed
// column positions. The tests share the workbook and the values in `gbl()`, so a test with several
// cases sets its inputs again on each pass. A changed cell is followed by `recalc()` before the
// writers run. `WriteST1FileHeader` starts the file afresh and the other writers append to it,
// which is why each pass begins with the header and line indexes stay the same from one pass to
// the next.
class ST1EFileTest : public EFileFixture {
protected:
    // The writers in the order of the main window's e-file command (the debit record is not ours).
    void writeSingleSiteFile(const QVariant& prepFlag = QVariant()) {
        ASSERT_TRUE(WriteST1FileHeader(wb));
        ASSERT_TRUE(WriteST1ReturnHeader(wb));
        ASSERT_TRUE(WriteST1ReturnRecord(wb, prepFlag));
        ASSERT_TRUE(WriteST1BRecord(wb));
        // Adds a line only for PST data that is filled in, so the trailers stand at indexes 4 and
        // 5 without PST and move down by one with a single PST line.
        ASSERT_TRUE(WriteST1PSTRecords(wb));
        // Must follow the records it counts, and the file trailer must follow this line because
        // its own count includes it.
        ASSERT_TRUE(WriteST1TransmissionTrailer(wb));
        ASSERT_TRUE(WriteST1FileTrailer());
    }
    // The index counts from 0, while `cols` counts from 1. An index past the end gives an empty
    // string, so a missing line shows as a failed comparison.
    QString line(int index) const { return fileLines().value(index); }
    // Columns first..last (counted from 1) of a line.
    static QString cols(const QString& l, int first, int last) { return l.mid(first - 1, last - first + 1); }
};

TEST_F(ST1EFileTest, CheckReturnIsSixLines) {
    fillCheckReturn();
    writeSingleSiteFile();
    EXPECT_TRUE(matchesGolden("efile/golden/st1_check.txt", fileBytes()));
    const QStringList lines = fileLines();
    ASSERT_EQ(lines.size(), 6);
    // In order: file header, return header, return record, ST1B, transmission trailer, file
    // trailer.
    const QList<int> lengths{53, 75, 1238, 946, 155, 90};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(lines[i].size(), lengths[i]) << i;
    // TTR counts ST1, ST2, ST1B, PST, DBT; the FTR counts the five lines before it.
    EXPECT_EQ(cols(lines[4], 60, 99), "0000000100000000000000010000000000000000");
    EXPECT_EQ(cols(lines[5], 59, 74), "0000000000000005");
    EXPECT_EQ(gbl().gblPSTRecordCount, 0);
}

TEST_F(ST1EFileTest, FileHeaderDayOfYear) {
    // The day is three digits counted from 1 January: 5 February is 31 + 5 = 036, and 31 December
    // of the leap year 2020 is 366.
    struct Case { int y, m, d; const char* expected; } cases[] = {
        {2021, 2, 5, "2021036"}, {2020, 12, 31, "2020366"}, {2021, 1, 1, "2021001"}};
    for (const Case& c : cases) {
        today(c.y, c.m, c.d);
        wb.recalc();
        ASSERT_TRUE(WriteST1FileHeader(wb));
        // Fifteen columns: five for "T1234", seven for year and day, three for "001".
        EXPECT_EQ(cols(line(0), 17, 31), QString("T1234") + c.expected + "001") << c.expected;
    }
}

TEST_F(ST1EFileTest, DebitCountNeedsDebitAndAmount) {
    struct Case { const char* type; int amount; const char* count; } cases[] = {
        {"Debit", 639, "00000001"}, {"Debit", 0, "00000000"}, {"Check", 639, "00000000"}};
    fillCheckReturn();
    for (const Case& c : cases) {
        gbl().gblTypeOfPmt = c.type;
        gbl().gblDebitAmtST1 = c.amount;
        writeSingleSiteFile();
        // The debit count is the fifth of the eight-digit counts that start at column 60: 60 + 4 *
        // 8 = 92.
        EXPECT_EQ(cols(line(4), 92, 99), c.count) << c.type << c.amount;
        EXPECT_EQ(fileLines().size(), 6);  // the debit record is the e-file command's own
    }
}

TEST_F(ST1EFileTest, SecondFileStartsAfresh) {
    fillCheckReturn();
    text("BA350", "Fuel One");
    text("BB350", "1111-2222");
    text("BA347", "0.10");
    text("BC350", "1000");
    wb.recalc();
    writeSingleSiteFile();
    EXPECT_EQ(fileLines().size(), 7);
    // The PST line pushed the transmission trailer to index 5. Its fourth count starts at 60 + 3 *
    // 8 = 84.
    EXPECT_EQ(cols(line(5), 84, 91), "00000001");
    // One PST line was written, yet the counter is back at 0 when the file is done, so the next
    // file does not inherit it.
    EXPECT_EQ(gbl().gblPSTRecordCount, 0);
    // A zero here is enough to drop the PST line, although the other cells of that row stay
    // filled.
    text("BC350", "0");
    wb.recalc();
    writeSingleSiteFile();
    EXPECT_EQ(fileLines().size(), 6);
    EXPECT_EQ(cols(line(4), 84, 91), "00000000");
    EXPECT_EQ(cols(line(5), 59, 74), "0000000000000005");
}

TEST_F(ST1EFileTest, WorkFolderIsCreatedPrivate) {
    fillCheckReturn();
    const QString work = fixedPaths().eFileWorkFolder;
    // The folder must be absent first, or the permissions checked below would not be those the
    // writer gave it.
    ASSERT_FALSE(QFileInfo::exists(work));
    ASSERT_TRUE(WriteST1FileHeader(wb));
    EXPECT_EQ(QFileInfo(work).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
    EXPECT_EQ(fileLines().size(), 1);
}

TEST_F(ST1EFileTest, FailedWritesAreReported) {
    fillCheckReturn();
    // A plain file where the work folder should be: nothing can be written below it.
    QDir().mkpath(QFileInfo(fixedPaths().eFileWorkFolder).path());
    // `folder.write` is given a path relative to the test folder, hence the conversion.
    folder.write(QDir(folder.path()).relativeFilePath(fixedPaths().eFileWorkFolder), "x");
    EXPECT_FALSE(WriteST1FileHeader(wb));
    EXPECT_FALSE(WriteST1ReturnHeader(wb));
    EXPECT_FALSE(WriteST1FileTrailer());
}

TEST_F(ST1EFileTest, LayoutCodeByPeriodEnd) {
    // The code changes between period ends 20170830 and 20170831; the two middle cases hold that
    // boundary from both sides.
    struct Case { const char* end; const char* code; } cases[] = {
        {"20170731", "07"}, {"20170830", "07"}, {"20170831", "08"}, {"20210331", "08"}};
    fillCheckReturn();
    for (const Case& c : cases) {
        text("BI205", c.end);
        wb.recalc();
        // With no return header written, the return record is at index 1 here, not 2 as in a whole
        // file.
        ASSERT_TRUE(WriteST1FileHeader(wb));
        ASSERT_TRUE(WriteST1ReturnRecord(wb, QVariant()));
        EXPECT_EQ(cols(line(1), 109, 121), QString(c.end) + c.code + "002") << c.end;
    }
}

TEST_F(ST1EFileTest, SignerInTwoOverlappingParts) {
    fillCheckReturn();
    gbl().gblTaxPayerSigner = "Alexandra Montgomery-Q";  // 22 characters, as an older record may hold it
    ASSERT_TRUE(WriteST1FileHeader(wb));
    ASSERT_TRUE(WriteST1ReturnRecord(wb, QVariant()));
    // The first part is 25 columns wide, so the 22 characters fit with three blanks after them.
    EXPECT_EQ(cols(line(1), 803, 827), "Alexandra Montgomery-Q   ");
    // The second part starts again at character 21, so characters 21 to 25 of a name appear in
    // both parts; here that is "-Q", filled to 20 columns.
    EXPECT_EQ(cols(line(1), 828, 847), "-Q" + QString(18, ' '));
    EXPECT_EQ(cols(line(1), 848, 853), "424242");
}

TEST_F(ST1EFileTest, PreparerBlockByPrepFlag) {
    // A null flag leaves the choice to `gblPrepOnForms`; "PrepNothing", "PrepDate" and "PrepOnly"
    // override it, as the cases with opposing values show.
    struct Case { QVariant flag; const char* onForms; bool shown; } cases[] = {
        {QVariant(), "PrepNothing", false},
        {QVariant(), "PrepOnly", true},
        {QString("UseDefault"), "PrepNothing", false},
        {QString("PrepNothing"), "PrepDate", false},
        {QString("PrepDate"), "PrepNothing", true},
        {QString("PrepOnly"), "PrepNothing", true},
    };
    fillCheckReturn();
    for (const Case& c : cases) {
        gbl().gblPrepOnForms = c.onForms;
        ASSERT_TRUE(WriteST1FileHeader(wb));
        ASSERT_TRUE(WriteST1ReturnRecord(wb, c.flag));
        const QString block = cols(line(1), 875, 914);
        // Thirty columns of name and ten of telephone. When the block is not shown it is blanks of
        // the same width, so later fields keep their columns.
        EXPECT_EQ(block, c.shown ? QString("Able Tax Service              2175550100") : QString(40, ' '))
            << c.flag.toString().toStdString() << " " << c.onForms;
        EXPECT_EQ(line(1).size(), 1238);
    }
}

TEST_F(ST1EFileTest, TaxpayerTelephone) {
    // A number is carried whole or not at all: too few digits, too many, or letters give ten
    // blanks, never a shortened number.
    struct Case { const char* g57; const char* expected; } cases[] = {
        {"(217)555-0123", "2175550123"},
        {"217-555-0123", "2175550123"},
        {"(217) 555-0123", "2175550123"},
        {"", "          "},
        {"(   )   -", "          "},
        {"__________________", "0000000000"},
        // Numbers the record cannot carry are left off.
        {"(217)555-012", "          "},
        {"217-555-012", "          "},
        {"(217)555-01234", "          "},
        {"217-555-01234", "          "},
        {"1-217-555-0123", "          "},
        {"(217)CALL-NOW", "          "},
        {"(217) 555-012", "          "},
    };
    fillCheckReturn();
    for (const Case& c : cases) {
        text("G57", c.g57);
        wb.recalc();
        ASSERT_TRUE(WriteST1FileHeader(wb));
        ASSERT_TRUE(WriteST1ReturnRecord(wb, QVariant()));
        EXPECT_EQ(cols(line(1), 857, 866), c.expected) << c.g57;
    }
}

TEST_F(ST1EFileTest, NegativeNetTaxDue) {
    fillCheckReturn();  // net tax due 564
    // Quarter-monthly payments of 684: line 20 is 120 below zero, lines 23 and 25 are zeros.
    entry("H40", "684");
    wb.recalc();
    ASSERT_TRUE(WriteST1FileHeader(wb));
    ASSERT_TRUE(WriteST1ReturnRecord(wb, QVariant()));
    // 564 - 684 = -120, written in cents as 13 digits with the minus sign in a 14th column after
    // them.
    EXPECT_EQ(cols(line(1), 724, 737), "0000000012000-");
    EXPECT_EQ(cols(line(1), 764, 776), QString(13, '0'));
    EXPECT_EQ(cols(line(1), 790, 802), QString(13, '0'));
    // The length is the same as for a positive figure, so the sign does not shift what follows.
    EXPECT_EQ(line(1).size(), 1238);
}

}  // namespace
}  // namespace vesk::test
