// The companion e-files (ST-4, ST-8, ST-14) and the debit records of every e-file: whole files against
// golden files, each line read back field by field, and the rules of the envelope and return records.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "EFileFixture.h"
#include "RecordReader.h"
#include "core/Globals.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "efile/CompanionEFiles.h"
#include "efile/EFileChecks.h"
#include "efile/EFileSet.h"
#include "efile/ST1EFile.h"
#include "clients/ClientSites.h"
#include "platform/Paths.h"
#include "support/Golden.h"
#include "support/TestFolder.h"

namespace vesk::test {
namespace {

using namespace efile;

// Fills a sample return through the fixture, writes e-files from it, then reads the files back
// from disk and compares them with golden files and with record layouts. Input reaches the writers
// through the workbook wb and the globals behind gbl(), so a test sets both before it writes, and
// recalculates after changing a cell or the date. Lines are found by position, which is why tests
// check the line count before they index. The second fixture builds on the first and adds a
// database of client sites, whose rows become extra records in the ST-4 file.
constexpr char kST1[] = "***ST1V3.0***";
// The markers are all 13 characters long. ST14 needs one character more than the others for its
// form number, so its marker closes with two stars instead of three. Code that looks past the
// marker can then use offset 13 for every form.
constexpr char kST4[] = "***ST4V1.0***";
constexpr char kST8[] = "***ST8V1.0***";
constexpr char kST14[] = "***ST14V1.0**";

// Only ST4 and ST8 are tested by name. Whatever else is passed gets the ST-14 marker, so a new
// companion form must be added here and in the similar choices in expectCompanionFile.
const char* markerOf(CompanionForm form) {
    return form == CompanionForm::ST4 ? kST4 : form == CompanionForm::ST8 ? kST8 : kST14;
}

// Returns the records without their CRLF endings. An empty file gives an empty list, so a size
// check catches it.
QStringList linesOf(const QString& path) {
    // Latin-1 turns each byte into one character, so string offsets equal the column positions of
    // the fixed-width records.
    QStringList lines = QString::fromLatin1(readFile(path)).split(QStringLiteral("\r\n"));
    // A file that ends in CRLF splits into one empty string too many. Just that one is dropped, so
    // a stray blank record inside or at the end of the file still shows in the line count.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

class CompanionEFilesTest : public EFileFixture {
protected:
    // Writes the ST-1 and then the companions that singleSiteCompanions picks for the workbook. No
    // site recordset is passed, so these are single-site files. The null variant is the client's
    // preparer flag, which leaves the choice to the global setting.
    void writeAll() {
        ASSERT_TRUE(WriteSingleSiteST1EFile(wb, QVariant()));
        for (CompanionForm form : singleSiteCompanions(wb)) ASSERT_TRUE(WriteCompanionEFile(form, wb, QVariant()));
    }
    // The two values that records of this return have in common, under the field names the layouts
    // use.
    QHash<QString, QString> envelopeValues() const {
        return {{"taxpayer ID", "12345678"}, {"period end", "20210331"}};
    }
    // Every line of a companion file read by its layout, with the values this return gives them.
    void expectCompanionFile(CompanionForm form, bool debit) {
        // The order checked here is file header, return header, return record, debit record if
        // there is one, transmission trailer, file trailer. The return record at index 2 differs
        // by form and is left to the calling test.
        const char* marker = markerOf(form);
        const QStringList lines = linesOf(companionEFilePath(form));
        ASSERT_EQ(lines.size(), debit ? 6 : 5);
        // The date is the year followed by the day of the year: 2021102 is day 102 of 2021, 12
        // April (31 + 28 + 31 + 12).
        EXPECT_TRUE(readsAs(lines[0], fileHeaderLayout(marker), {{"transmitter ID", "T1234"}, {"transmission date", "2021102"}}));
        // The names are padded to the full eight characters of the field, because the comparison
        // includes the blanks.
        const char* returnName = form == CompanionForm::ST4 ? "ST4RTN  " : form == CompanionForm::ST8 ? "ST8RTN  " : "ST14RTN ";
        EXPECT_TRUE(readsAs(lines[1], returnHeaderLayout(marker),
                            {{"preparer e-file ID", "123456"}, {"return name", returnName}, {"taxpayer ID", "12345678"},
                             {"period end", "20210331"}}));
        const QString blanks8(8, ' ');
        // The ST-4 has a site count even when it has no sites, so it shows zeros. The other two
        // forms leave the same columns blank.
        const QString site = form == CompanionForm::ST4 ? QString("00000000") : blanks8;
        // Index of the transmission trailer. A debit record takes index 3 and pushes both trailers
        // down by one.
        const int trailer = debit ? 4 : 3;
        EXPECT_TRUE(readsAs(lines[trailer], transmissionTrailerLayout(marker),
                            {{"taxpayer ID", "12345678"}, {"period end", "20210331"}, {"site count", site},
                             {"columns 76-83", blanks8}, {"columns 84-91", blanks8},
                             {"debit indicator", debit ? "00000001" : "00000000"}}));
        const char* formNumber = form == CompanionForm::ST4 ? "00028" : form == CompanionForm::ST8 ? "00090" : "00077";
        // The count covers the lines before the file trailer and not the trailer itself: 4 in a
        // file of 5 lines, 5 when there is a debit record. It is written with 16 digits.
        EXPECT_TRUE(readsAs(lines[trailer + 1], fileTrailerLayout(marker),
                            {{"form number", formNumber}, {"line count", QString("%1").arg(trailer + 1, 16, 10, QChar('0'))}}));
        if (debit) {
            // Tax types fill five characters, hence the blanks after 076.
            const char* taxType = form == CompanionForm::ST4 ? "04230" : form == CompanionForm::ST8 ? "12008" : "076  ";
            // The cell with each form's own amount due. The debit record must carry this figure
            // and not the ST-1 amount.
            const char* amountCell = form == CompanionForm::ST4 ? "D53" : form == CompanionForm::ST8 ? "E166" : "S40";
            EXPECT_TRUE(readsAs(lines[3], debitLayout(marker), debitValues(formNumber, taxType, value(amountCell))));
        }
    }
    // Expected debit record for any of the forms; the form number, tax type and amount are what
    // differ between them. The rest is the sample client's bank and taxpayer data, padded to field
    // width.
    QHash<QString, QString> debitValues(const char* formNumber, const char* taxType, double amount) const {
        // The amount is rounded to whole dollars, padded to eight digits and followed by two zeros
        // for the cents. For example, 1234.50 becomes 00001235 and then 0000123500.
        return {{"form number", formNumber},
                {"taxpayer ID", "12345678"},
                {"period end", "20210331"},
                {"payment taxpayer ID", "12345678"},
                {"tax type", taxType},
                {"payment period", "20210331"},
                {"debit amount", QString("%1").arg(qRound64(amount), 8, 10, QChar('0')) + "00"},
                {"routing number", "071000013"},
                {"account number", QString("12345678").leftJustified(17)},
                {"account type", "C"},
                {"account name", QString("Corner Market LLC").leftJustified(45)},
                {"settlement date", "20210420"}};
    }
    // The return record's figures, each the 13-character text of its worksheet figure.
    QHash<QString, QString> st4Values() const {
        return {{"taxpayer ID", "12345678"}, {"period end", "20210331"}, {"period start 101", "20210301"},
                {"period end 109", "20210331"}, {"name", QString("Corner Market").leftJustified(30)},
                {"line 1", amount13(value("D39"))}, {"line 2", amount13(value("D40"))},
                {"line 2 again", amount13(value("D40"))}, {"line 3", amount13(value("D41"))}, {"tax rate", "001000"},
                {"line 4", amount13(value("D42"))}, {"line 5", amount13(value("D43"))},
                {"line 6", amount13(value("D44"))}, {"line 12", amount13(value("D50"))},
                {"line 13", amount13(value("D51"))}, {"line 14", amount13(value("D52"))},
                {"line 15", amount13(value("D53"))}, {"signer 1-25", QString("Maria Lopez").leftJustified(25)},
                {"signer 21-40", QString(20, ' ')}, {"signature code", "424242"},
                {"taxpayer telephone", "2175550123"}, {"preparer name", QString("Able Tax Service").leftJustified(30)},
                {"preparer telephone", "2175550100"}};
    }
};

// Covers the return without a debit: each file is compared whole, then the companions' records are
// checked by field so that a mismatch points to a column.
TEST_F(CompanionEFilesTest, CheckPaidReturnWithEveryCompanion) {
    fillCompanionReturn();
    // The three amounts must be above zero here. Otherwise a missing debit record could be due to
    // nothing being owed and would prove nothing about the way of payment.
    ASSERT_GT(value("D53"), 0);
    ASSERT_GT(value("E166"), 0);
    ASSERT_GT(value("S40"), 0);
    writeAll();
    EXPECT_TRUE(matchesGolden("efile/golden/st1_with_companions_check.txt", readFile(stEFilePath())));
    EXPECT_TRUE(matchesGolden("efile/golden/st4_check.txt", readFile(companionEFilePath(CompanionForm::ST4))));
    EXPECT_TRUE(matchesGolden("efile/golden/st8_check.txt", readFile(companionEFilePath(CompanionForm::ST8))));
    EXPECT_TRUE(matchesGolden("efile/golden/st14_check.txt", readFile(companionEFilePath(CompanionForm::ST14))));

    // Six lines without a debit; the debit test expects seven.
    EXPECT_EQ(linesOf(stEFilePath()).size(), 6);
    for (CompanionForm form : {CompanionForm::ST4, CompanionForm::ST8, CompanionForm::ST14})
        expectCompanionFile(form, false);
    EXPECT_TRUE(readsAs(linesOf(companionEFilePath(CompanionForm::ST4))[2], st4ReturnLayout(), st4Values()));
    // The tire lines are plain counts with no cents, and they agree with each other: 120 less 20
    // leaves 100. The remaining lines are money and go through amount13.
    const QHash<QString, QString> st8{
        {"taxpayer ID", "12345678"}, {"period end", "20210331"},
        {"line 1 tires", "0000000000120"}, {"line 2 tires", "0000000000020"}, {"line 3 tires", "0000000000100"},
        {"line 4", amount13(value("E165"))}, {"line 5", amount13(value("F165"))}, {"line 6", amount13(value("B166"))},
        {"line 8", amount13(value("C166"))}, {"line 9", amount13(value("D166"))}, {"line 10", amount13(value("E166"))},
        {"taxpayer telephone", "2175550123"}, {"signature code", "424242"}};
    EXPECT_TRUE(readsAs(linesOf(companionEFilePath(CompanionForm::ST8))[2], st8ReturnLayout(), st8));
    const QHash<QString, QString> st14{
        {"taxpayer ID", "12345678"}, {"period end", "20210331"}, {"period start 101", "20210301"},
        {"period end 109", "20210331"}, {"line 1", amount13(value("N40"))}, {"line 2", amount13(value("O40"))},
        {"line 2 again", amount13(value("O40"))}, {"line 3", amount13(value("BN159"))},
        {"line 4", amount13(value("BN160"))}, {"line 5", amount13(value("BN161"))},
        {"line 6", amount13(value("BN163"))}, {"line 6 second", amount13(value("BN163"))},
        {"line 6 third", amount13(value("BN163"))}};
    EXPECT_TRUE(readsAs(linesOf(companionEFilePath(CompanionForm::ST14))[2], st14ReturnLayout(), st14));
}

// Same return as the check-paid test, with payByDebit called after the return is filled and before
// anything is written.
TEST_F(CompanionEFilesTest, DebitPaidReturnCarriesADebitRecordInEveryFile) {
    fillCompanionReturn();
    payByDebit();
    // Without an ST-1 amount to debit, the seven-line count below could not hold.
    ASSERT_GT(gbl().gblDebitAmtST1, 0);
    writeAll();
    EXPECT_TRUE(matchesGolden("efile/golden/st1_with_companions_debit.txt", readFile(stEFilePath())));
    EXPECT_TRUE(matchesGolden("efile/golden/st4_debit.txt", readFile(companionEFilePath(CompanionForm::ST4))));
    EXPECT_TRUE(matchesGolden("efile/golden/st8_debit.txt", readFile(companionEFilePath(CompanionForm::ST8))));
    EXPECT_TRUE(matchesGolden("efile/golden/st14_debit.txt", readFile(companionEFilePath(CompanionForm::ST14))));

    // The ST-1: its debit record after the schedules record, counted by the trailers.
    const QStringList st1 = linesOf(stEFilePath());
    ASSERT_EQ(st1.size(), 7);
    // The ST-1 goes through the same expected record as the companions, with its own form number,
    // tax type and amount cell. 0411 is padded to five characters.
    QHash<QString, QString> d = debitValues("00002", "0411 ", value("H47"));
    EXPECT_TRUE(readsAs(st1[4], debitLayout(kST1), d));
    // Columns 76-83 hold a one here, where the companion trailers are blank, so the ST-1 trailer
    // is checked with its own values.
    EXPECT_TRUE(readsAs(st1[5], transmissionTrailerLayout(kST1),
                        {{"site count", "00000000"}, {"columns 76-83", "00000001"}, {"columns 84-91", "00000000"},
                         {"debit indicator", "00000001"}}));
    // Six lines stand before the file trailer, the debit record among them.
    EXPECT_TRUE(readsAs(st1[6], fileTrailerLayout(kST1), {{"form number", "00002"}, {"line count", "0000000000000006"}}));
    for (CompanionForm form : {CompanionForm::ST4, CompanionForm::ST8, CompanionForm::ST14})
        expectCompanionFile(form, true);
}

TEST_F(CompanionEFilesTest, DebitIndicatorAndRecordFollowTheFormsOwnAmount) {
    // The indicator is set exactly when the record is written: the form's own amount above 0 and
    // payment by debit.
    struct Case { const char* type; int st4, st8; bool st4Debit, st8Debit; } cases[] = {
        {"Debit", 100, 0, true, false}, {"Debit", 0, 25, false, true}, {"EFT", 100, 25, false, false},
        {"Check", 100, 25, false, false}};
    fillCompanionReturn();
    for (const Case& c : cases) {
        gbl().gblTypeOfPmt = c.type;
        gbl().gblDebitAmtST4 = c.st4;
        gbl().gblDebitAmtST8 = c.st8;
        // Each case rewrites the same two files. The ST-4 goes from six lines in the first case to
        // five in the second, so leftovers from an earlier write would fail the count.
        for (CompanionForm form : {CompanionForm::ST4, CompanionForm::ST8}) {
            ASSERT_TRUE(WriteCompanionEFile(form, wb, QVariant()));
            const bool debit = form == CompanionForm::ST4 ? c.st4Debit : c.st8Debit;
            const QStringList lines = linesOf(companionEFilePath(form));
            ASSERT_EQ(lines.size(), debit ? 6 : 5) << c.type;
            // The transmission trailer is second from the end whether or not a debit record is
            // present, so it is found from the end.
            EXPECT_EQ(fieldOf(lines[lines.size() - 2], transmissionTrailerLayout(markerOf(form)), "debit indicator"),
                      debit ? "00000001" : "00000000") << c.type << c.st4 << c.st8;
            // The record name is the 11 characters after the 13-character marker. Without a debit,
            // index 3 holds the transmission trailer, so the name must not match.
            EXPECT_EQ(lines[3].mid(13, 11) == "FRMDBT     ", debit) << c.type;
        }
    }
}

TEST_F(CompanionEFilesTest, FileHeaderDatesAndMarkers) {
    // The cases cover the padding and the leap year: 1 February is 31 + 1 = day 032, 31 December
    // 2020 is day 366, and 1 January is day 001.
    struct Case { int y, m, d; const char* date; } cases[] = {
        {2021, 2, 1, "2021032"}, {2020, 12, 31, "2020366"}, {2021, 1, 1, "2021001"}};
    fillCompanionReturn();
    for (const Case& c : cases) {
        today(c.y, c.m, c.d);
        // The date is set first and the workbook recalculated after it, so that the header is
        // written from a workbook that has seen the new date.
        wb.recalc();
        for (CompanionForm form : {CompanionForm::ST4, CompanionForm::ST8, CompanionForm::ST14}) {
            ASSERT_TRUE(WriteCompanionFileHeader(form, wb));
            const QStringList lines = linesOf(companionEFilePath(form));
            ASSERT_EQ(lines.size(), 1);  // an older file is emptied
            EXPECT_TRUE(readsAs(lines[0], fileHeaderLayout(markerOf(form)), {{"transmission date", c.date}})) << c.date;
        }
    }
}

TEST_F(CompanionEFilesTest, ReturnRecordTail) {
    // The signer in two overlapping parts, the taxpayer telephone only when it is 10 characters, and
    // the preparer block by the client's PrepFlag.
    struct Case { const char* g57; QVariant flag; const char* onForms; const char* phone; bool preparer; } cases[] = {
        {"(217)555-0123", QVariant(), "PrepDate", "2175550123", true},
        {"(217) 555-0123", QString("PrepOnly"), "PrepDate", "2175550123", true},
        {"", QString("UseDefault"), "PrepNothing", "          ", false},
        {"(   )   -", QString("PrepNothing"), "PrepDate", "          ", false},
        {"__________________", QString("PrepOnly"), "PrepNothing", "0000000000", true},
    };
    fillCompanionReturn();
    // The name has 36 characters and is padded to 40. Characters 1-25 end in "Montg" and
    // characters 21-40 start with the same five letters, so both the overlap and the four closing
    // blanks are visible.
    gbl().gblTaxPayerSigner = QString("Alexandra Katherine Montgomery-Smith").leftJustified(40);
    for (const Case& c : cases) {
        text("G57", c.g57);
        wb.recalc();
        gbl().gblPrepOnForms = c.onForms;
        // The three return records differ in their figures but must agree on the signer and
        // preparer fields, so one set of expected values is read through each layout.
        const struct { CompanionForm form; const Layout& layout; } records[] = {
            {CompanionForm::ST4, st4ReturnLayout()}, {CompanionForm::ST8, st8ReturnLayout()},
            {CompanionForm::ST14, st14ReturnLayout()}};
        for (const auto& r : records) {
            ASSERT_TRUE(WriteCompanionEFile(r.form, wb, c.flag));
            EXPECT_TRUE(readsAs(linesOf(companionEFilePath(r.form))[2], r.layout,
                                {{"signer 1-25", "Alexandra Katherine Montg"},
                                 {"signer 21-40", "Montgomery-Smith    "},
                                 {"taxpayer telephone", c.phone},
                                 {"preparer name", c.preparer ? QString("Able Tax Service").leftJustified(30) : QString(30, ' ')},
                                 {"preparer telephone", c.preparer ? QString("2175550100") : QString(10, ' ')}}))
                << c.g57 << " " << c.onForms;
        }
    }
}

// The globals claim three sites, but no site recordset is passed to the writer. The file must then
// stay a single-site one: five lines, the rate in the return record and a site count of zero.
TEST_F(CompanionEFilesTest, SingleSiteST4CarriesItsRateWhateverTheSiteValues) {
    fillCompanionReturn();
    gbl().gblST4MultiSite = "yes";
    gbl().gblST4SiteCount = 3;
    ASSERT_TRUE(WriteCompanionEFile(CompanionForm::ST4, wb, QVariant()));
    const QStringList lines = linesOf(companionEFilePath(CompanionForm::ST4));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(fieldOf(lines[2], st4ReturnLayout(), "tax rate"), "001000");
    EXPECT_EQ(fieldOf(lines[3], transmissionTrailerLayout(kST4), "site count"), "00000000");
}

TEST_F(CompanionEFilesTest, FilesArePrivateToTheirOwner) {
    fillCompanionReturn();
    // Paying by debit puts the routing and account numbers into the files whose permissions are
    // checked.
    payByDebit();
    // A work folder left open to others by an older version is made private again.
    ASSERT_TRUE(QDir().mkpath(fixedPaths().eFileWorkFolder));
    // Sets the folder to read and enter for group and others before the write, so the check below
    // fails unless writing the files also tightens a folder that already exists.
    QFile::setPermissions(fixedPaths().eFileWorkFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                            QFile::ExeOther);
    writeAll();
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // Qt reports the current user's rights in separate flags beside the owner's. These are masked
    // out, so the comparison covers owner, group and others, and any bit left for the last two
    // fails it. The folder keeps its execute bit because entering it needs one.
    EXPECT_EQ(QFileInfo(fixedPaths().eFileWorkFolder).permissions() & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QString& path : {stEFilePath(), companionEFilePath(CompanionForm::ST4), companionEFilePath(CompanionForm::ST8),
                                companionEFilePath(CompanionForm::ST14)}) {
        const auto p = QFileInfo(path).permissions() & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        EXPECT_EQ(p, ownerOnly) << path.toStdString();
    }
}

// Dates come out as year, month and day in eight digits, with single digits padded: 4/2/2021 gives
// 20210402. Text that is not a date gives an empty string.
TEST_F(CompanionEFilesTest, SettlementDateDigits) {
    struct Case { const char* text; const char* digits; } cases[] = {
        {"04/20/2021", "20210420"}, {"4/2/2021", "20210402"}, {"2021-12-31", "20211231"}, {"not a date", ""},
        {"APR 20, 2021", "20210420"}};  // the last: the due date as the period texts write it
    for (const Case& c : cases) EXPECT_EQ(settlementDateDigits(c.text), c.digits) << c.text;
}

// A multi-site client whose ST-4 is filed for two or more of its sites: one ST7 record per site.
class ST7SiteRecordsTest : public CompanionEFilesTest {
protected:
    // The base fixture is set up first, since the steps after it use its workbook and globals. BC4
    // is set after the return is filled, and the recalculation makes the figures follow it.
    void SetUp() override {
        CompanionEFilesTest::SetUp();
        db = openMultiSiteClient();
        gbl().gblFilingType = "eFile";
        fillCompanionReturn();
        number("BC4", 1);  // the consolidated home sheet
        wb.recalc();
    }
    // The site recordsets are closed while the database is still open; db itself goes only when
    // the fixture object is destroyed, after this.
    void TearDown() override {
        CloseClientSites();
        CompanionEFilesTest::TearDown();
    }
    // Adds one site of the client. st4_1 is the amount before deductions and st4_2 the deductions,
    // so the record's taxable base is their difference; either may be null. A flag of 0 keeps the
    // site out of the ST-4. Sites must be added before writeST4 opens the recordsets.
    void site(const QString& name, const QString& locCode, const QVariant& addr1, const QVariant& st4_1,
              const QVariant& st4_2, int st4Flag = 1) {
        db->execute("INSERT INTO ST2Sites (SiteName, ClientName, LocCode, Addr1, Addr2, Addr3, Addr4, ST4Flag, ST4_1, ST4_2) "
                    "VALUES (?, 'Corner Market', ?, ?, ?, 'Springfield IL', '62701', ?, ?, ?)",
                    QVariantList{name, locCode, addr1, name + " Street", st4Flag, st4_1, st4_2});
    }
    // Derives both site globals from the recordset, so they agree with the rows being written.
    // Only a count above one makes the ST-4 multi-site; with one site the recordset is still
    // passed, but the file has no site records.
    Status writeST4() {
        OpenClientSites(db.get());
        gbl().gblST4SiteCount = int(rsST4Sites()->recordCount());
        gbl().gblST4MultiSite = gbl().gblST4SiteCount > 1 ? "yes" : "no";
        return WriteCompanionEFile(CompanionForm::ST4, wb, QVariant(), rsST4Sites());
    }
    // Expected site record. The location text is split in two: "016-0123-4 001" loses its
    // punctuation to give 01601234 and keeps 001 as the site code. Amounts are passed ready-made
    // as 13-character text in cents.
    QHash<QString, QString> siteValues(const char* sequence, const char* loc, const char* siteCode, const QString& addr1,
                                       const char* base, const char* deductions) const {
        return {{"sequence", sequence}, {"taxpayer ID", "12345678"}, {"period end digits", "20210331"},
                {"taxpayer ID again", "12345678"}, {"period start", "20210301"}, {"period end", "20210331"},
                {"location code", loc}, {"site code", siteCode}, {"address 1", addr1.leftJustified(30)},
                {"taxable MPEA receipts", base}, {"deductions", deductions}};
    }
    // Owns the connection. OpenClientSites gets a plain pointer to it, so it must live until
    // CloseClientSites has run.
    std::unique_ptr<dao::Database> db;
};

TEST_F(ST7SiteRecordsTest, TwoST4SitesPaidByCheckAndByDebit) {
    // Beta is added before Alpha, yet the file must list Alpha, with site code 001, first.
    site("Beta", "016-0123-4 002", "Beta Store", 5000, 1200);
    // The address is longer than its field, and the record keeps the first 30 characters, up to
    // "line". The base is 2020 - 20 = 2000, written as 0000000200000 in cents.
    site("Alpha", "016-0123-4 001", "A very long first address line of a site", 2020, 20);
    site("Gamma", "016-0123-4 003", "Gamma", 900, 9, 0);  // files no ST-4
    // Check comes first because payByDebit changes the shared state and nothing here turns it
    // back.
    for (const bool debit : {false, true}) {
        if (debit) payByDebit();
        ASSERT_TRUE(writeST4());
        const QString path = companionEFilePath(CompanionForm::ST4);
        EXPECT_TRUE(matchesGolden(debit ? "efile/golden/st4_multisite_debit.txt" : "efile/golden/st4_multisite_check.txt",
                                  readFile(path)));
        const QStringList lines = linesOf(path);
        // Two headers, the return record, two site records and two trailers make seven lines; the
        // debit record makes eight.
        ASSERT_EQ(lines.size(), debit ? 8 : 7);
        // The rate travels in the site records; the return record carries zeros.
        EXPECT_EQ(fieldOf(lines[2], st4ReturnLayout(), "tax rate"), "000000");
        EXPECT_TRUE(readsAs(lines[3], st7SiteLayout(),
                            siteValues("00000001", "01601234", "001", "A very long first address line", "0000000200000",
                                       "0000000002000")));
        EXPECT_TRUE(readsAs(lines[4], st7SiteLayout(),
                            siteValues("00000002", "01601234", "002", "Beta Store", "0000000380000", "0000000120000")));
        if (debit) {
            // The debit follows the last site record. There is one for the whole return, with the
            // amount from D53, and not one per site.
            EXPECT_TRUE(readsAs(lines[5], debitLayout(kST4), debitValues("00028", "04230", value("D53"))));
        }
        EXPECT_TRUE(readsAs(lines[lines.size() - 2], transmissionTrailerLayout(kST4),
                            {{"site count", "00000002"}, {"debit indicator", debit ? "00000001" : "00000000"}}));
        EXPECT_TRUE(readsAs(lines.last(), fileTrailerLayout(kST4),
                            {{"form number", "00028"},
                             {"line count", QString("%1").arg(lines.size() - 1, 16, 10, QChar('0'))}}));
    }
}

// Null amounts must come out as zeros and a null address as blanks, so a site with unfilled
// columns still gives a record of full width.
TEST_F(ST7SiteRecordsTest, SiteAmountsNullNegativeAndAddresses) {
    site("Alpha", "016-0123-4 001", QVariant(), QVariant(), QVariant());
    site("Beta", "016-0123-4 002", "Beta", 10, 15);
    ASSERT_TRUE(writeST4());
    const QStringList lines = linesOf(companionEFilePath(CompanionForm::ST4));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(readsAs(lines[3], st7SiteLayout(),
                        siteValues("00000001", "01601234", "001", QString(), "0000000000000", "0000000000000")));
    // A base below zero keeps its sign after the zeros (the checks before e-filing refuse such a site).
    EXPECT_EQ(fieldOf(lines[4], st7SiteLayout(), "taxable MPEA receipts"), "000000000-500");
    EXPECT_EQ(fieldOf(lines[4], st7SiteLayout(), "address 4"), QString("62701").leftJustified(20));
}

// The home window's checks read every site as its records carry it: a site figure below zero is
// refused by the site's name and line, though the consolidated return adds up above zero.
TEST_F(ST7SiteRecordsTest, TheHomeWindowsChecksNameASiteBelowZero) {
    site("Alpha", "016-0123-4 001", "Alpha", 10, 15);
    site("Beta", "016-0123-4 002", "Beta", 1000, 10);
    // The recordsets are opened once here, so each later change to the table needs a requery
    // before the checks can see it.
    OpenClientSites(db.get());
    Globals& g = gbl();
    g.gblEFilePassword = "SECRET";
    g.gblST4SiteCount = 2;
    g.gblST4MultiSite = "yes";
    const struct {
        const char* name;
        const char* sql;
        const char* starts;  // empty: no refusal
    } cases[] = {
        {"an ST-4 site's base below zero", "", "Site \"Alpha\": ST-4 line 3 (taxable MPEA receipts) is below zero (-5.00)."},
        {"its deductions below zero", "UPDATE ST2Sites SET ST4_1 = -20, ST4_2 = -20 WHERE SiteName = 'Alpha'",
         "Site \"Alpha\": ST-4 line 2 (deductions) is below zero (-20.00)."},
        {"an ST-2 line below zero",
         "UPDATE ST2Sites SET ST4_1 = 0, ST4_2 = 0, ST1_5b = CASE SiteName WHEN 'Beta' THEN -3 ELSE 0 END",
         "Site \"Beta\": ST-2 line 5b is below zero (-3.00)."},
        {"a half dollar below zero rounds to zero", "UPDATE ST2Sites SET ST1_5b = -0.4 WHERE SiteName = 'Beta'", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.sql) db->execute(QString::fromLatin1(c.sql));
        rsClientSites()->requery();
        rsST4Sites()->requery();
        const std::optional<Refusal> r = firstHomeRefusal(wb);
        if (!*c.starts) {
            // The message after << is evaluated only when the expectation fails, that is, when r
            // holds a refusal, so an empty r is not read.
            EXPECT_FALSE(r) << r->text.toStdString();
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r->title, "Value can't be eFiled");
        EXPECT_TRUE(r->text.startsWith(QString::fromLatin1(c.starts))) << r->text.toStdString();
        // The refusal also asks for the focus to go back to the return.
        EXPECT_TRUE(r->focusReturn);
    }
    // With one ST-4 site the ST-4 carries no site records: its own figures are the return's.
    db->execute("UPDATE ST2Sites SET ST4_1 = 10, ST4_2 = 15, ST1_5b = 0 WHERE SiteName = 'Alpha'");
    // Both rows still have their ST-4 flag, so this global is what switches the site check off.
    // Alpha's base is 10 - 15 = -5 again, which was refused in the first case and must pass now.
    g.gblST4MultiSite = "no";
    rsST4Sites()->requery();
    const std::optional<Refusal> single = firstHomeRefusal(wb);
    EXPECT_FALSE(single) << single->text.toStdString();
}

// Beta's flag of 0 leaves one site in the recordset, so writeST4 sets the global to "no". The rate
// then goes back into the return record and the site count is zero.
TEST_F(ST7SiteRecordsTest, OneST4SiteHasNoSiteRecords) {
    site("Alpha", "016-0123-4 001", "Alpha", 1000, 10);
    site("Beta", "016-0123-4 002", "Beta", 1000, 10, 0);
    ASSERT_TRUE(writeST4());
    const QStringList lines = linesOf(companionEFilePath(CompanionForm::ST4));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(fieldOf(lines[2], st4ReturnLayout(), "tax rate"), "001000");
    EXPECT_EQ(fieldOf(lines[3], transmissionTrailerLayout(kST4), "site count"), "00000000");
}

// Writes the same file twice. Numbering carried over from the first run would start the second at
// 3, and appending would give more than seven lines.
TEST_F(ST7SiteRecordsTest, SequenceStartsAgainWithEveryFile) {
    site("Alpha", "016-0123-4 001", "Alpha", 1000, 10);
    site("Beta", "016-0123-4 002", "Beta", 1000, 10);
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(writeST4());
        const QStringList lines = linesOf(companionEFilePath(CompanionForm::ST4));
        ASSERT_EQ(lines.size(), 7);
        EXPECT_EQ(fieldOf(lines[3], st7SiteLayout(), "sequence"), "00000001");
        EXPECT_EQ(fieldOf(lines[4], st7SiteLayout(), "sequence"), "00000002");
    }
}

}  // namespace
}  // namespace vesk::test
