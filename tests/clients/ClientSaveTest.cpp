// The client save checks, writing and refusing a row, deleting a client with its return and sites,
// and the DOS client file read and imported into a real client database.
#include <QBuffer>
#include <gtest/gtest.h>

#include <QFile>

#include "clients/ClientSave.h"
#include "clients/DosImport.h"
#include "core/Globals.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/AnsiText.h"
#include "support/Fakes.h"
#include "support/TestFolder.h"
#include "support/ClientDatabase.h"

namespace vesk::clients {
namespace {

// Checks the save rules on plain values, then saves, deletes and imports clients in a real
// database file copied into a new folder for each test. Saved returns lie in the folder named by
// the global gblDataPath, which the fixture points at that same folder, so rows and files can be
// compared. Saving and deleting work through rsClient and depend on its current row, so a test
// seeks the client before deleting it. A DOS file goes from bytes to records, to rows and a
// report, and then to a summary text. Message boxes get their answers before the call that shows
// them.
class ClientDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The slash is needed because a saved return's path is made by putting the file name
        // straight after this text. The value is global, so it has to be set before any call that
        // looks for a saved return.
        gbl().gblDataPath = folder.path() + "/";
        ASSERT_TRUE(test::copyEmptyClientDatabase(folder.file("vesk_il.cdb")));
        db = dao::Database::open(folder.file("vesk_il.cdb"));
        rsClient = db->openTable("Client");
        rsClient->setIndex("PrimaryKey");
    }
    ClientSetupValues values(const QString& name) { return test::setupValues(name); }
    // Counts with a query of its own, so the current row of rsClient does not move.
    long long clients() { return db->openDynaset("SELECT COUNT(*) FROM Client")->value(0).toLongLong(); }
    // The arguments come client first, but the statement takes the site name first; the order of
    // the bound values follows the statement.
    void addSite(const QString& client, const QString& site, const QString& loc) {
        db->execute("INSERT INTO ST2Sites (SiteName, ClientName, LocCode) VALUES (?, ?, ?)", {site, client, loc});
    }

    // Declared first and so destroyed last, after the recordset and the database have let go of
    // the file in it.
    test::TestFolder folder;
    std::unique_ptr<dao::Database> db;
    std::unique_ptr<dao::Recordset> rsClient;
};

TEST(ClientSaveChecks, FirstFailingCheckWins) {
    // A paper filer who passes all the checks. Each case below changes a copy of it, so a failure
    // comes from that change alone.
    SaveCheckInput ok;
    ok.setupMode = true;
    ok.name = "Joe";
    ok.ibt = "9999-9999";
    ok.paperReturn = true;
    EXPECT_FALSE(checkClientSave(ok).has_value());

    struct Case {
        std::function<void(SaveCheckInput&)> change;
        // The number of the check that has to fail, or 0 when the save may go ahead.
        int check;
    };
    // The numbers are not the order of the checks. A bad phone with a bad IBT number gives 2, but
    // the same phone on an e-file return without code or signer gives 6, so the phone comes after
    // check 2 and before 3 and 4. Blanks count as nothing: a code of six blanks fails check 3 and
    // a signer of forty blanks fails check 4. Paying by debit passes with e-file and fails with a
    // paper return.
    const Case cases[] = {
        {[](SaveCheckInput& i) { i.name.clear(); }, 1},
        {[](SaveCheckInput& i) { i.name.clear(); i.setupMode = false; }, 0},  // Edit: no name check
        {[](SaveCheckInput& i) { i.ibt = "1234-567"; }, 2},
        {[](SaveCheckInput& i) { i.ibt = "1234-"; }, 2},
        // A phone is whole or empty: "12abc" typed leaves "(12" in the box.
        {[](SaveCheckInput& i) { i.phone = "(12"; }, 6},
        {[](SaveCheckInput& i) { i.phone = "(217)555-019"; }, 6},
        {[](SaveCheckInput& i) { i.phone = "(12"; i.ibt = "1234-"; }, 2},
        {[](SaveCheckInput& i) { i.phone = "(12"; i.paperReturn = false; i.eFile = true; }, 6},
        {[](SaveCheckInput& i) { i.phone = "(217)555-0199"; }, 0},
        {[](SaveCheckInput& i) { i.phone = "("; }, 0},
        {[](SaveCheckInput& i) { i.phone = "(   )   -"; }, 0},
        {[](SaveCheckInput& i) { i.paperReturn = false; i.eFile = true; i.signCode = "12345"; i.signer = "Al"; }, 3},
        {[](SaveCheckInput& i) { i.paperReturn = false; i.eFile = true; i.signCode = "      "; i.signer = "Al"; }, 3},
        {[](SaveCheckInput& i) { i.signCode = "12345"; }, 0},  // a paper filer's short code passes
        {[](SaveCheckInput& i) { i.paperReturn = false; i.eFile = true; i.signCode = "123456"; }, 4},
        {[](SaveCheckInput& i) { i.paperReturn = false; i.eFile = true; i.signCode = "123456"; i.signer = QString(40, ' '); }, 4},
        {[](SaveCheckInput& i) { i.debit = true; }, 5},
        {[](SaveCheckInput& i) { i.paperReturn = false; i.eFile = true; i.signCode = "123456"; i.signer = "Al"; i.debit = true; }, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The trace shows the index of the case, counted from 0, as the cases have no names.
        SCOPED_TRACE(n++);
        SaveCheckInput in = ok;
        c.change(in);
        const auto failure = checkClientSave(in);
        EXPECT_EQ(failure ? failure->check : 0, c.check);
    }
    SaveCheckInput debit = ok;
    debit.debit = true;
    EXPECT_EQ(checkClientSave(debit)->title, "Can't pay with eFile and file Paper Return");
    // The failure also says which control should get the focus.
    EXPECT_EQ(checkClientSave(debit)->focus, SaveFocus::Debit);
}

TEST_F(ClientDatabaseTest, DuplicateNameIsRefusedAndNothingIsWritten) {
    // The last argument is true to add a row and false to change the current one.
    ASSERT_EQ(saveClientRow(*db, *rsClient, values("Joe"), true).outcome, SaveOutcome::Saved);
    EXPECT_EQ(rsClient->value("ClientName").toString(), "Joe");
    test::ScriptedMessageBoxes boxes;
    boxes.answer(vbOK);
    ClientSetupValues again = values("JOE");
    // A different number, so an overwritten row would show in the query at the end.
    again.IBTNo = "1111-1111";
    EXPECT_EQ(saveClientRow(*db, *rsClient, again, true).outcome, SaveOutcome::DuplicateName);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Duplicate Client Name");
    EXPECT_EQ(clients(), 1);
    auto rs = db->openDynaset("SELECT IBTNo FROM Client");
    EXPECT_EQ(rs->value(0).toString(), "1234-5678");
}

TEST_F(ClientDatabaseTest, ANameWhoseSavedReturnIsAnotherClientsFileIsRefused) {
    struct Case { QString existing, added; bool refused; };
    // Names are compared by the file they would give. A slash or an apostrophe becomes a blank, so
    // "24/7 Mart" and "24 7 Mart" both give "24 7 Mart.CU". Letter case is ignored for accented
    // letters too, and an accent written as its own character equals the composed letter. A real
    // difference, such as the 2 at the end, is enough to pass.
    const Case cases[] = {
        {"24 7 Mart", "24/7 Mart", true},
        {"Joe's Diner", "Joe s Diner", true},
        {"ÉLAN CAFÉ", "élan café", true},                         // the database tells these apart, a folder may not
        {"Café Roma", QStringLiteral("Cafe\u0301 Roma"), true},  // é composed and decomposed
        {"Mart", "Mart 2", false},
        {"Ω Shop", "ω Shop 2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added.toStdString());
        // Each case starts with no clients, so the counts below are 1 or 2.
        db->execute("DELETE FROM Client");
        ASSERT_EQ(saveClientRow(*db, *rsClient, values(c.existing), true).outcome, SaveOutcome::Saved);
        test::ScriptedMessageBoxes boxes;
        // An answer is prepared just for the cases that should show a box.
        if (c.refused) boxes.answer(vbOK);
        const SaveResult result = saveClientRow(*db, *rsClient, values(c.added), true);
        if (!c.refused) {
            EXPECT_EQ(result.outcome, SaveOutcome::Saved);
            EXPECT_EQ(clients(), 2);
            continue;
        }
        EXPECT_EQ(result.outcome, SaveOutcome::DuplicateName);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].title, "Duplicate Client Name");
        // The message names the client already stored, in its own spelling, so the user can see
        // which one is in the way.
        EXPECT_EQ(boxes.shown()[0].text, "The client " + c.existing +
                                             " would share its saved return file with this name.\r\rChange the name or click cancel.");
        EXPECT_EQ(clients(), 1);
    }
}

TEST_F(ClientDatabaseTest, DeletingAClientNeverTakesAnotherClientsSavedReturn) {
    // Two clients the database holds from before the setup refused such names.
    db->execute("INSERT INTO Client (ClientName, IBTNo) VALUES ('ÉLAN CAFÉ', '1111-1111'), ('élan café', '2222-2222')");
    folder.write("ÉLAN CAFÉ.CU", "the upper-case client's return");
    // The database tells the two spellings apart, so this finds the lower-case client and not the
    // one whose return was written.
    rsClient->seek("=", QString("élan café"));
    ASSERT_TRUE(rsClient->hasCurrent());
    ASSERT_TRUE(deleteCurrentClient(*db, *rsClient));
    // The remaining client's name gives the same file when letter case is ignored, so the file
    // must stay.
    EXPECT_EQ(folder.read("ÉLAN CAFÉ.CU"), "the upper-case client's return");
    EXPECT_EQ(clients(), 1);
    // A client alone with its key still has its return found whatever the letter case of the file.
    db->execute("INSERT INTO Client (ClientName, IBTNo) VALUES ('Acme', '3333-3333')");
    folder.write("ACME.cu", "Acme's return");
    rsClient->seek("=", QString("Acme"));
    ASSERT_TRUE(deleteCurrentClient(*db, *rsClient));
    EXPECT_FALSE(QFile::exists(folder.file("ACME.cu")));
    EXPECT_TRUE(QFile::exists(folder.file("ÉLAN CAFÉ.CU")));
    // Two names that give one file: whichever is deleted, the file may be the other's return and stays.
    for (const char* deleted : {"24/7 Mart", "24 7 Mart"}) {
        SCOPED_TRACE(deleted);
        // This removes the rows alone and leaves files in place; the return is written again
        // below, so both passes start alike.
        db->execute("DELETE FROM Client");
        db->execute("INSERT INTO Client (ClientName, IBTNo) VALUES ('24/7 Mart', '4444-4444'), ('24 7 Mart', '5555-5555')");
        folder.write("24 7 Mart.CU", "the return of one of them");
        rsClient->seek("=", QString(deleted));
        ASSERT_TRUE(rsClient->hasCurrent());
        // The row goes and the call succeeds even though the file is kept.
        ASSERT_TRUE(deleteCurrentClient(*db, *rsClient));
        EXPECT_EQ(clients(), 1);
        EXPECT_EQ(folder.read("24 7 Mart.CU"), "the return of one of them");
    }
}

TEST_F(ClientDatabaseTest, FailedChangeIsReportedNotSaved) {
    ASSERT_EQ(saveClientRow(*db, *rsClient, values("Joe"), true).outcome, SaveOutcome::Saved);
    test::ScriptedMessageBoxes boxes;
    boxes.answer(vbOK);
    ClientSetupValues wide = values("Joe");
    wide.IBTNo = QString(300, '9');  // wider than the field
    // Joe is the current row after the add, so this change is aimed at him.
    EXPECT_EQ(saveClientRow(*db, *rsClient, wide, false).outcome, SaveOutcome::Failed);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Client Not Saved");
    // The number from before the change is still there, so the refused value left no trace.
    EXPECT_EQ(db->openDynaset("SELECT IBTNo FROM Client")->value(0).toString(), "1234-5678");
}

TEST_F(ClientDatabaseTest, DeleteTakesTheSavedReturnAndTheSites) {
    saveClientRow(*db, *rsClient, values("Joe's Diner"), true);
    saveClientRow(*db, *rsClient, values("Other"), true);
    addSite("Joe's Diner", "A", "016-0001-1 001 CHICAGO");
    addSite("Joe's Diner", "B", "016-0001-1 002 CHICAGO");
    addSite("Other", "C", "016-0001-1 001 CHICAGO");
    EXPECT_EQ(countClientSites(*db, "Joe's Diner"), 2);
    // The file name has a blank where the client's name has an apostrophe.
    folder.write("Joe s Diner.CU", "return");
    ASSERT_TRUE(rsClient->hasCurrent());
    // The last save left Other as the current client. The delete takes whichever row is current,
    // so without this seek it would remove the wrong one.
    rsClient->seek("=", QString("Joe's Diner"));
    ASSERT_TRUE(deleteCurrentClient(*db, *rsClient));
    EXPECT_FALSE(QFile::exists(folder.file("Joe s Diner.CU")));
    EXPECT_FALSE(rsClient->hasCurrent());
    EXPECT_EQ(countClientSites(*db, "Joe's Diner"), 0);
    EXPECT_EQ(countClientSites(*db, "Other"), 1);
    // Sites can also be removed on their own: the client Other is still counted below.
    EXPECT_TRUE(deleteClientSites(*db, "Other"));
    EXPECT_EQ(countClientSites(*db, "Other"), 0);
    EXPECT_EQ(clients(), 1);
}

TEST_F(ClientDatabaseTest, DeleteRefusedByAnotherWorkstationKeepsTheSavedReturn) {
    saveClientRow(*db, *rsClient, values("Joe's Diner"), true);
    addSite("Joe's Diner", "A", "016-0001-1 001 CHICAGO");
    folder.write("Joe s Diner.CU", "return");
    rsClient->seek("=", QString("Joe's Diner"));
    // Another workstation is in the middle of a save.
    auto other = dao::Database::open(folder.file("vesk_il.cdb"));
    // The update inside an open transaction keeps the database locked for writing until the
    // rollback.
    other->beginTrans();
    other->execute("UPDATE Client SET Addr1 = 'elsewhere'");
    // A wait of 50 milliseconds makes the refusal come quickly instead of after the usual timeout.
    db->setBusyTimeout(50);
    test::ScriptedMessageBoxes boxes;
    boxes.answer(vbOK);
    EXPECT_FALSE(deleteCurrentClient(*db, *rsClient));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Client Not Deleted");
    EXPECT_TRUE(boxes.shown()[0].text.contains("in use by another workstation, try again"));
    // The file must outlive a refused delete: had it been removed before the row was gone, the
    // client would remain without its return.
    EXPECT_EQ(folder.read("Joe s Diner.CU"), "return");
    other->rollback();
    EXPECT_EQ(clients(), 1);
    // The site is still there too, so the refused delete did not stop halfway.
    EXPECT_EQ(countClientSites(*db, "Joe's Diner"), 1);
}

// Writes one record as the DOS file holds it: each value in quotes, with quotes inside a value
// doubled. The first nine values make one line and the rest the next, so the list should hold 18.
QByteArray vtcRecord(const QStringList& values) {
    QStringList quoted;
    for (const QString& v : values) quoted << '"' + QString(v).replace("\"", "\"\"") + '"';
    // Nine values a line, as the DOS program wrote its two groups.
    return toAnsi(quoted.mid(0, 9).join(',') + "\r\n" + quoted.mid(9).join(',') + "\r\n");
}

// The 18 values of one record. The client name is the seventh, at index 6, and also part of the
// first. Without trans1 the three values from index 9 on stay empty, which lets a test see what
// the import puts in their place.
QStringList dosValues(const QString& name, const QString& trans1 = QString()) {
    return {"Business " + name, "1 Main", "Town IL", "", "", "Labor", name, "1234-5678", "016-0001-1",
            trans1, trans1.isEmpty() ? "" : "T2", trans1.isEmpty() ? "" : "T3", "Other 1", "Other 2",
            "(312)555-1212", "0", "XRDCH.X", "Diner"};
}

TEST(DosClientFileTest, ValuesQuotesLineEndsAndTruncation) {
    const QByteArray text =
        "\"Smith, Jones & \"\"Co\"\"\",  plain value  ,\"multi\r\nline\"\r\n"
        "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o\r\n"
        "p,q,r\r\n"
        "\"cut short\",x\r\n";
    // Line ends separate values but do not end a record. The first line gives 3 values and the
    // second 15, which makes the 18 of one record with "o" as the last. The three of the next line
    // and the two after them are left over as 5 partial values.
    const DosClientFile file = parseDosClientFile(text);
    ASSERT_EQ(file.records.size(), 1);
    EXPECT_EQ(file.records[0][0], "Smith, Jones & \"Co\"");
    EXPECT_EQ(file.records[0][1], "plain value");
    EXPECT_EQ(file.records[0][2], "multi  line");  // a value is one line of its field
    EXPECT_EQ(file.records[0][17], "o");
    EXPECT_EQ(file.partialValues, 5);

    // A quote that is never closed still counts as one value of an unfinished record.
    const DosClientFile unterminated = parseDosClientFile(vtcRecord(dosValues("A")) + "\"open quote");
    EXPECT_EQ(unterminated.records.size(), 1);
    EXPECT_EQ(unterminated.partialValues, 1);
    EXPECT_EQ(parseDosClientFile(QByteArray()).records.size(), 0);
    // A value made to add a record to an e-file, and a NUL, tab and escape inside one.
    QStringList forged = dosValues("Acme");
    forged[0] = "1 Main St\r\n***ST1V3.0***FTR";
    forged[6] = QStringLiteral("Ac") + QChar(0) + QStringLiteral("me\tX\x1b");
    const DosClientFile cleaned = parseDosClientFile(vtcRecord(forged));
    ASSERT_EQ(cleaned.records.size(), 1);
    // The line end inside the value becomes two blanks, so the forged part cannot start a line of
    // its own.
    EXPECT_EQ(cleaned.records[0][0], "1 Main St  ***ST1V3.0***FTR");
    // NUL and tab become blanks; the escape at the end becomes one too and is then trimmed away.
    EXPECT_EQ(cleaned.records[0][6], "Ac me X");
    // Windows-1252 text.
    EXPECT_EQ(parseDosClientFile("\"Caf\xe9\"").records.size(), 0);
    // A single value is far short of 18, so it is counted as partial and gives no record.
    EXPECT_EQ(parseDosClientFile("\"Caf\xe9\"").partialValues, 1);
}

TEST_F(ClientDatabaseTest, DosImportAddsRecordsAndReportsRefusals) {
    saveClientRow(*db, *rsClient, values("Existing"), true);
    // Four whole records, of which the third repeats a stored client and the fourth has no name,
    // then two values of a record that was cut off.
    QByteArray file = vtcRecord(dosValues("Joe's.Diner")) + vtcRecord(dosValues("Second", "Trans One")) +
                      vtcRecord(dosValues("Existing")) + vtcRecord(dosValues("")) + "\"partial\",\"x\"\r\n";
    const DosClientFile parsed = parseDosClientFile(file);
    ASSERT_EQ(parsed.records.size(), 4);
    const DosImportReport report = importDosClients(*rsClient, parsed);
    EXPECT_EQ(report.imported, 2);
    ASSERT_EQ(report.refused.size(), 2);
    EXPECT_EQ(report.refused[0], "Existing: a client of that name exists");
    // Records are numbered from 1 through the whole file, including those imported or refused, so
    // the user can find this one in it.
    EXPECT_EQ(report.refused[1], "Record 4: no client name");
    EXPECT_EQ(clients(), 3);

    // The name is stored with blanks for the apostrophe and the full stop, so it has to be looked
    // up that way.
    auto rs = db->openDynaset("SELECT * FROM Client WHERE ClientName = ?", {QString("Joe s Diner")});
    ASSERT_FALSE(rs->eof());
    // The record had no transaction address, so the business address was used. Its text keeps the
    // punctuation that the name lost.
    EXPECT_EQ(rs->value("TransAddr1").toString(), "Business Joe's.Diner");
    EXPECT_EQ(rs->value("TransAddr2").toString(), "1 Main");
    EXPECT_EQ(rs->value("KOB").toString(), "Diner");
    // The DOS record has no values for these; the import fills them in, and leaves FilingType
    // Null.
    EXPECT_EQ(rs->value("MoQtrYrPayer").toString(), "Mo");
    EXPECT_EQ(rs->value("PrepFlag").toString(), "UseDefault");
    EXPECT_EQ(rs->value("MultiLoc").toInt(), 0);
    EXPECT_EQ(rs->value("StClairMEDFlag").toInt(), 0);
    EXPECT_TRUE(rs->value("FilingType").isNull());
    rs = db->openDynaset("SELECT * FROM Client WHERE ClientName = 'Second'");
    // A record with an address of its own keeps it; the fourth line, which the file does not have,
    // stays Null.
    EXPECT_EQ(rs->value("TransAddr1").toString(), "Trans One");
    EXPECT_EQ(rs->value("TransAddr3").toString(), "T3");
    EXPECT_TRUE(rs->value("TransAddr4").isNull());
    rs = db->openDynaset("SELECT IBTNo FROM Client WHERE ClientName = 'Existing'");
    EXPECT_EQ(rs->value(0).toString(), "1234-5678");

    const QString summary = dosImportSummary(report, parsed);
    // The word "converted" is kept for an import with nothing refused and nothing left over, as in
    // the last lines of this test.
    EXPECT_FALSE(summary.contains("converted"));
    EXPECT_TRUE(summary.contains("2 clients imported."));
    EXPECT_TRUE(summary.contains("Record 4: no client name"));
    EXPECT_TRUE(summary.contains("the file ends inside it"));
    DosImportReport clean;
    clean.imported = 3;
    EXPECT_TRUE(dosImportSummary(clean, {}).startsWith("Vesk Tax DOS Clients converted."));
}

// The file as the program imports it: read a record at a time, with the rows of the read file and the
// same refusals as the whole file read at once; a file that is no client file refused before any row.
TEST_F(ClientDatabaseTest, DosImportFromAFileReadsARecordAtATime) {
    saveClientRow(*db, *rsClient, values("Existing"), true);
    QByteArray bytes = vtcRecord(dosValues("Joe's.Diner")) + vtcRecord(dosValues("Second", "Trans One")) +
                       vtcRecord(dosValues("Existing"));
    // These nameless records are numbers 4 to 53 of the file.
    for (int i = 0; i < 50; ++i) bytes += vtcRecord(dosValues(""));
    bytes += "\"partial\",\"x\"\r\n";
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    // An empty text means the file may be imported. The check reads the stream and puts it back at
    // its start, so the same buffer can go straight into the import.
    EXPECT_EQ(refusalOfDosClientFile(in), "");
    const DosImportReport report = importDosClientStream(*db, *rsClient, in, {});
    EXPECT_EQ(report.imported, 2);
    // One existing name and fifty missing ones make 51. The count covers them all, while the list
    // stops at its limit, so a bad file cannot fill the report.
    EXPECT_EQ(report.refusedCount, 51);
    ASSERT_EQ(report.refused.size(), kDosRefusalsListed);
    EXPECT_EQ(report.refused[0], "Existing: a client of that name exists");
    EXPECT_EQ(report.refused[1], "Record 4: no client name");
    EXPECT_EQ(report.partialValues, 2);
    EXPECT_EQ(clients(), 3);
    EXPECT_EQ(db->openDynaset("SELECT TransAddr1 FROM Client WHERE ClientName = 'Second'")->value(0).toString(), "Trans One");
    // Fifty refusals are told as the first twenty and a count.
    const QString summary = dosImportSummary(report);
    EXPECT_TRUE(summary.contains("2 clients imported.\rNot imported:\r  Existing: a client of that name exists\r"));
    // The list holds record 3, refused as existing, and records 4 to 22, which makes twenty; 51 -
    // 20 leaves the 31 that are just counted.
    EXPECT_TRUE(summary.contains("  Record 22: no client name\r  ... and 31 more\r  Last record: the file ends inside it (2 of 18 values)\r"));
    EXPECT_FALSE(summary.contains("Record 23"));

    struct Refused {
        const char* what;
        QByteArray bytes;
        QString refusal;
    };
    // Each of these files is turned down by the check alone, which has to look past the first
    // record: two of them begin with a good one.
    const Refused refused[] = {
        {"commas", QByteArray(100000, ','), "its first record has no client name"},
        {"a first record without a name", vtcRecord(dosValues("")) + vtcRecord(dosValues("Third")), "its first record has no client name"},
        {"a value longer than any field", vtcRecord(dosValues("Third")) + vtcRecord(dosValues(QString(5000, 'x'))),
         "record 2 holds a value longer than any field of a client"},
        {"a value that runs to the end", vtcRecord(dosValues("Third")) + "\"" + QByteArray(5000, 'x'),
         "its last record holds a value longer than any field of a client"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        QByteArray copy = r.bytes;
        QBuffer file(&copy);
        file.open(QIODevice::ReadOnly);
        EXPECT_EQ(refusalOfDosClientFile(file), r.refusal);
        // The stream is back at its start after a refusal as well.
        EXPECT_EQ(file.pos(), 0);
    }
    // Still the three clients from the import above: the check writes no rows.
    EXPECT_EQ(clients(), 3);
}

// Cancel stops the import at the record it has reached; the rows before it stay, whole.
TEST_F(ClientDatabaseTest, DosImportStopsWhereTheUserCancels) {
    QByteArray bytes;
    for (int i = 0; i < 2500; ++i) bytes += vtcRecord(dosValues(QStringLiteral("Client %1").arg(i)));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    int asked = 0;
    qint64 lastDone = 0;
    // The callback gets the bytes read so far and the size of the whole file. Returning false
    // stops the import.
    const DosImportReport report = importDosClientStream(*db, *rsClient, in, [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, bytes.size());
        // Progress may stand still but must not go back.
        EXPECT_GE(done, lastDone);
        lastDone = done;
        return ++asked < 12;  // Cancel at the twelfth report: after 1,200 records
    });
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(report.imported, 1200);
    EXPECT_EQ(clients(), 1200);
    // The stop must leave no transaction open, or the rows before it would not be kept and the
    // database would stay locked.
    EXPECT_EQ(db->transactionDepth(), 0);
    EXPECT_TRUE(dosImportSummary(report).startsWith("The import was stopped before the end of the file.\r1200 clients imported.\r"));
}

TEST_F(ClientDatabaseTest, DosImportRefusesANameWhoseSavedReturnIsAnotherClientsFile) {
    saveClientRow(*db, *rsClient, values("ÉLAN CAFÉ"), true);
    QStringList nul = dosValues("Nul");
    // The NUL at the end is cleaned away, so this client is stored as plain "Acme", which the last
    // query looks for.
    nul[6] = QStringLiteral("Acme") + QChar(0);
    const DosClientFile parsed = parseDosClientFile(vtcRecord(dosValues("élan café")) + vtcRecord(dosValues("Ça Va")) +
                                                    vtcRecord(dosValues("ça/va")) + vtcRecord(nul));
    const DosImportReport report = importDosClients(*rsClient, parsed);
    EXPECT_EQ(report.imported, 2);
    // The first name clashes with a stored client and the second with a record imported just
    // before it. The second is reported as "ça va", the cleaned form of "ça/va".
    EXPECT_EQ(report.refused, QStringList({"élan café: its saved return would be the file of ÉLAN CAFÉ",
                                           "ça va: its saved return would be the file of Ça Va"}));
    EXPECT_EQ(db->openDynaset("SELECT COUNT(*) FROM Client WHERE ClientName = 'Acme'")->value(0).toInt(), 1);
}

// After a pick the client table is walked in name order: every client there counts, and each record is
// checked against them and the records before it; where two clients of an older database share one
// file, the first in name order is named.
TEST_F(ClientDatabaseTest, DosImportAfterAPickChecksEveryClientAndEveryEarlierRecord) {
    // Added through a helper that does not refuse shared files, since "Mid?Town" and "Mid:Town"
    // both give "Mid Town.CU".
    for (const char* name : {"Zed/Co", "Mid?Town", "Mid:Town", "Apple Shop"}) test::addClient(*db, test::sampleClient(name));
    ASSERT_TRUE(FindClient(*rsClient, "Apple Shop"));  // as a pick leaves the table
    const DosClientFile parsed =
        parseDosClientFile(vtcRecord(dosValues("zed co")) + vtcRecord(dosValues("Énergie")) + vtcRecord(dosValues("Mid Town")) +
                           vtcRecord(dosValues("énergie")) + vtcRecord(dosValues("apple shop")) + vtcRecord(dosValues("Fresh")));
    const DosImportReport report = importDosClients(*rsClient, parsed);
    EXPECT_EQ(report.imported, 2);
    // "Mid:Town" is named for the third record because a colon sorts before a question mark.
    // "apple shop" equals a stored name apart from letter case, so it is refused for the name
    // itself and not for the file.
    EXPECT_EQ(report.refused, QStringList({"zed co: its saved return would be the file of Zed/Co",
                                           "Mid Town: its saved return would be the file of Mid:Town",
                                           "énergie: its saved return would be the file of Énergie",
                                           "apple shop: a client of that name exists"}));
    QStringList names;
    for (auto rs = db->openDynaset("SELECT ClientName FROM Client ORDER BY ClientName"); !rs->eof(); rs->moveNext())
        names << rs->value(0).toString();
    // The four clients from the start and the two imported ones. The accented name comes last
    // because the database sorts it after the plain letters.
    EXPECT_EQ(names, QStringList({"Apple Shop", "Fresh", "Mid:Town", "Mid?Town", "Zed/Co", "Énergie"}));
}

TEST_F(ClientDatabaseTest, ASavedReturnsFileNameHoldsNoControlCharacter) {
    // A name from an older database: the NUL would end the file name before ".CU".
    struct Case { QString name; const char* file; };
    // Each unfit character becomes one blank: the NUL leaves a blank before ".CU", and a carriage
    // return with its line feed leaves two.
    const Case cases[] = {
        {QStringLiteral("Acme") + QChar(0), "Acme .CU"},
        {"Two\r\nLines", "Two  Lines.CU"},
        {"24/7 Mart", "24 7 Mart.CU"},
    };
    for (const Case& c : cases) EXPECT_EQ(savedReturnPath(c.name), gbl().gblDataPath + c.file) << c.file;
}

}  // namespace
}  // namespace vesk::clients
