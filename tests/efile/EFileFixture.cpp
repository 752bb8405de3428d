// Test support for the e-file writers: the staged template, a sample return and the written e-file.
#include "EFileFixture.h"

#include <QDate>
#include <QFile>

#include "core/Databases.h"
#include "core/Globals.h"
#include "schedules/frmDebitWithReturn.h"
#include "efile/EFileRecord.h"
#include "support/ClientDatabase.h"

namespace vesk::test {

// Fills the staged template's cells and the global settings with one sample return, and reads back
// the e-file written from them. SetUp puts the transmitter, preparer and signer values into the
// globals; a fill method then enters the return and recalculates, and payByDebit works on that
// filled sheet. The client database handles are shared globals too, opened by pickClient and
// released in TearDown. The golden layout tests expect figures worked out from these inputs, so a
// figure changed here has to change there as well.
void EFileFixture::SetUp() {
    setTaxYearValues();
    TemplateSheet::SetUp();
    Globals& g = gbl();
    g.gblETIN = "T1234";
    g.gblEFIN = "123456";
    g.gblTypeOfPmt = "Check";
    g.gblPrepOnForms = "PrepDate";
    g.gblEFilePreparerName = "Able Tax Service              ";
    g.gblEFilePreparerPhone = "2175550100";
    g.gblTaxPayerSigner = "Maria Lopez                             ";
    g.gblEFileSignCode = "424242";
}

// The cell takes a day count and not a date: 12 April 2021 goes in as 44298.
void EFileFixture::today(int year, int month, int day) {
    // Serial day numbers count from 30 December 1899.
    number("BN205", double(QDate(1899, 12, 30).daysTo(QDate(year, month, day))));
}

void EFileFixture::fillCheckReturn() {
    text("C2", "1234-5678");
    text("B5", "Corner Market");
    text("B6", "12 Elm Street");
    text("B7", "Springfield IL 62701");
    text("G57", "(217)555-0123");
    text("G1", "");
    text("I62", "XRDR.X");
    entry("I61", "0");
    text("C3", "MAR 1 - MAR 31, 2021");
    text("E4", "0321");
    text("BM200", "20210301");
    text("BI205", "20210331");
    entry("D9", "10650");
    text("B23", "Repairs");
    entry("D23", "1250.60");
    today(2021, 4, 12);
    wb.recalc();
}

std::unique_ptr<dao::Database> EFileFixture::openMultiSiteClient() {
    EXPECT_TRUE(test::copyEmptyClientDatabase(folder.file("vesk_il.cdb")));
    std::unique_ptr<dao::Database> db = dao::Database::open(folder.file("vesk_il.cdb"));
    db->execute("INSERT INTO Client (ClientName, MultiLoc) VALUES ('Corner Market', 1)");
    gbl().gblClientName = "Corner Market";
    gbl().gblMultiLocFlag = 2;
    return db;
}

void EFileFixture::fillCompanionReturn() {
    fillCheckReturn();
    // As the ST-4 window's OK leaves it.
    entry("I59", "1");
    entry("N15", "1");
    wb.setIteration({true, 14, 0.001});
    entry("Q15", "0");
    text("N21", "10000");
    entry("I55", "1");
    entry("N32", "1000");
    entry("I64", "1");
    entry("B153", "120");
    entry("C153", "20");
    // The companion windows name their forms in the line 16 description.
    text("B24", "ST-4, ST-14, ST-8");
    wb.recalc();
    Globals& g = gbl();
    g.gblST4Flag = 1;
    g.gblST8Default = 1;
    g.gblST14Default = 1;
    g.gblPeriodCode = "0321";
    g.gblDueDateText = "APR 20, 2021";  // as the period texts write it
}

// Needs a filled and recalculated return, because the window's amounts are loaded from the
// workbook. The bank globals are set first, then the loaded fields go straight back through the
// window's OK, and the recalculation carries its entries into the sheet.
void EFileFixture::payByDebit() {
    debitClient();
    schedules::OkDebitWithReturn(wb, schedules::LoadDebitWithReturn(wb));
    wb.recalc();
}

void EFileFixture::debitClient() {
    Globals& g = gbl();
    g.gblTypeOfPmt = "Debit";
    g.gblBankRoutingNum = "071000013";
    g.gblBankAcctNum = QString("12345678").leftJustified(17);
    g.gblBankAcctName = QString("Corner Market LLC").leftJustified(45);
    g.gblBankAcctType = "C";
}

// Each entry of `fields` adds a column name and a bound value, so one extra field gives three
// names and three question marks. ClientName and MultiLoc are already in the list and must not be
// passed again.
void EFileFixture::pickClient(const QVariantMap& fields) {
    const QString path = folder.file("clients.cdb");
    ASSERT_TRUE(test::copyEmptyClientDatabase(path));
    OpenDatabaseHandles& h = databases();
    h.dbClients = dao::Database::open(path);
    QStringList names{"ClientName", "MultiLoc"};
    QVariantList values{"Corner Market", 0};
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        names << it.key();
        values << it.value();
    }
    h.dbClients->execute(QStringLiteral("INSERT INTO Client (%1) VALUES (%2)")
                             .arg(names.join(", "), QStringList(names.size(), "?").join(", ")),
                         values);
    h.rsClient = h.dbClients->openTable("Client");
    h.rsClient->setIndex("PrimaryKey");
    h.rsClient->seek("=", QString("Corner Market"));
    ASSERT_TRUE(h.rsClient->hasCurrent());
    gbl().gblClientName = "Corner Market";
}

void EFileFixture::TearDown() {
    OpenDatabaseHandles& h = databases();
    // The recordset goes before the database it was opened from.
    h.rsClient.reset();
    h.dbClients.reset();
}

QByteArray EFileFixture::fileBytes() const {
    return readFile(efile::stEFilePath());
}

QStringList EFileFixture::fileLines() const {
    QStringList lines = QString::fromLatin1(fileBytes()).split(QStringLiteral("\r\n"));
    // The split leaves an empty piece after the final CR LF, which is no line. An empty file
    // therefore gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace vesk::test
