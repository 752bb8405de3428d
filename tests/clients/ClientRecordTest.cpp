// The client record against a real client database: every field and encoding, duplicate names, the
// protected signature code, deleting with the sites, and the values a return load takes.
#include <gtest/gtest.h>

#include "clients/ClientRecord.h"
#include "core/Globals.h"
#include "support/TestFolder.h"
#include "support/ClientDatabase.h"

namespace vesk {
namespace {

using dao::Database;
using test::TestFolder;

// An e-filing client paying by debit, with deduction texts to be trimmed.
ClientSetupValues sample(const QString& name) {
    // Fields not set below keep the values of test::setupValues, among them the IBTNo, LocCode and
    // GenRateX that the tests expect.
    ClientSetupValues v = test::setupValues(name);
    v.Addr1 = "Joe's Diner";
    v.Addr2 = "12 Main St";
    v.Addr3 = "Springfield IL 62701";
    v.TransAddr1 = v.Addr1;
    v.TransAddr2 = v.Addr2;
    v.ClientPhone = "(217)555-1212";
    v.MultiLoc = 0;
    v.StClairMEDFlag = 0;
    v.FilingType = "eFile";
    v.eFileSignCode = "123456";
    v.TaxPayerSigner = "Joe";
    v.TypeOfPmt = "Debit";
    v.BankRoutingNum = "071000013";
    v.BankAcctNum = "12345";
    v.BankAcctName = "Joe's Diner LLC";
    // The blanks around the deduction texts are deliberate: the stored values must come out as
    // "Labor" and "Resale".
    v.ServiceDed = "  Labor ";
    v.OtherDed1 = " Resale";
    v.OtherDed2 = "";
    return v;
}

// Gives each test a new database with one table recordset on Client. The members are destroyed in
// reverse order: first the recordset, then the database, then the folder that holds its file.
class ClientRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = test::makeDatabase(folder.file("vesk_il.cdb"), test::kClientSchema, 200);
        rsClient = db->openTable("Client");
        rsClient->setIndex("PrimaryKey");
    }

    TestFolder folder;
    std::unique_ptr<Database> db;
    std::unique_ptr<dao::Recordset> rsClient;
};

TEST_F(ClientRecordTest, EveryFieldIsStoredWithItsEncodingAndReadBack) {
    AddClient(*db, *rsClient, sample("Joe's Diner"));
    EXPECT_EQ(rsClient->value("ClientName").toString(), "Joe's Diner");  // the new row is current

    // The lookup ignores letter case and copes with the apostrophe in the name.
    ASSERT_TRUE(FindClient(*rsClient, "JOE'S DINER"));
    // Signer, account number and account name are padded with blanks to 40, 17 and 45 characters,
    // so "Joe" is stored with 37 blanks after it. An empty deduction is stored as an empty text,
    // not as Null.
    const struct {
        const char* field;
        QVariant stored;
    } stored[] = {
        {"IBTNo", "1234-5678"},
        {"ClientPhone", "(217)555-1212"},
        {"MultiLoc", 0LL},
        {"LocCode", "016-0001-1"},
        {"GenRateX", "XRDCH.X"},
        {"StClairMEDFlag", 0LL},
        {"TaxPayerSigner", QString("Joe").leftJustified(40)},
        {"BankRoutingNum", "071000013"},
        {"BankAcctNum", QString("12345").leftJustified(17)},
        {"BankAcctName", QString("Joe's Diner LLC").leftJustified(45)},
        {"BankAcctType", "C"},
        {"ServiceDed", "Labor"},
        {"OtherDed1", "Resale"},
        {"OtherDed2", ""},
        {"FoodDefault", {}},  // the schedule choices stay Null in a new row
        {"KOB", {}},
    };
    for (const auto& s : stored) EXPECT_EQ(rsClient->value(s.field), s.stored) << s.field;
    const QString code = rsClient->value("eFileSignCode").toString();
    // The stored text carries the tag that marks a protected code, and the digits cannot be found
    // in it.
    EXPECT_TRUE(code.startsWith(kProtectedTag));
    EXPECT_FALSE(code.contains("123456"));

    // Starts as true, so the false below shows that the call really sets it.
    bool unreadable = true;
    const ClientSetupValues back = ReadClientFields(*rsClient, DataFolderKey(*db), &unreadable);
    EXPECT_FALSE(unreadable);
    EXPECT_EQ(back.eFileSignCode, "123456");
    // Reading does not strip the padding, so callers get all 40 characters.
    EXPECT_EQ(back.TaxPayerSigner, QString("Joe").leftJustified(40));
    EXPECT_EQ(back.Addr1, "Joe's Diner");
    EXPECT_EQ(back.Addr4, "");
}

TEST_F(ClientRecordTest, EmptyBoxesAndLongTextsTakeTheirEncodings) {
    ClientSetupValues v = sample("Paper Filer");
    v.FilingType = "Paper";
    v.eFileSignCode.clear();
    // One text of 45 characters for a field of 40, and below it one of 20 for a field of 17: both
    // are cut to the width instead of being refused.
    v.TaxPayerSigner = QString(45, 'S');
    v.BankRoutingNum.clear();
    v.BankAcctNum = QString(20, '9');
    v.BankAcctName.clear();
    // A lone bracket stands for a phone box with no digits in it. It is stored as an empty text,
    // unlike the other cleared boxes here, which become Null.
    v.ClientPhone = "(";
    v.PrepFlag.clear();  // no option selected: nothing written
    v.TypeOfPmt.clear();
    AddClient(*db, *rsClient, v);
    EXPECT_TRUE(rsClient->value("eFileSignCode").isNull());
    EXPECT_EQ(rsClient->value("TaxPayerSigner").toString(), QString(40, 'S'));
    EXPECT_TRUE(rsClient->value("BankRoutingNum").isNull());
    EXPECT_EQ(rsClient->value("BankAcctNum").toString(), QString(17, '9'));
    // An empty account name becomes Null, not 45 blanks.
    EXPECT_TRUE(rsClient->value("BankAcctName").isNull());
    EXPECT_EQ(rsClient->value("ClientPhone").toString(), "");
    EXPECT_TRUE(rsClient->value("PrepFlag").isNull());
    EXPECT_TRUE(rsClient->value("TypeOfPmt").isNull());
}

TEST_F(ClientRecordTest, ControlCharactersAreStoredAsBlanks) {
    // Texts pasted into the boxes with their line ends: each field is one line.
    ClientSetupValues v = sample(QStringLiteral("Tab\tName"));
    // Carriage return and line feed each become one blank, so two blanks stand where the line
    // ended and the rest of the text stays on the same line.
    v.Addr1 = "1 Main St\r\n***ST1V3.0***FTR";
    v.TransAddr2 = QStringLiteral("Suite") + QChar(0) + "4";
    // The escape turns into a blank and disappears into the padding, so the result equals a padded
    // "Joe".
    v.BankAcctName = "Joe\x1b";
    // Deduction texts are trimmed as well, so nothing is left of this line end.
    v.OtherDed1 = "Resale\n";
    AddClient(*db, *rsClient, v);
    EXPECT_EQ(rsClient->value("ClientName").toString(), "Tab Name");
    EXPECT_EQ(rsClient->value("Addr1").toString(), "1 Main St  ***ST1V3.0***FTR");
    EXPECT_EQ(rsClient->value("TransAddr2").toString(), "Suite 4");
    EXPECT_EQ(rsClient->value("BankAcctName").toString(), QString("Joe").leftJustified(45));
    EXPECT_EQ(rsClient->value("OtherDed1").toString(), "Resale");
    v.Addr2 = "2\rMain";
    // Changing a row must clean its texts just as adding one does. It works on the current row,
    // which is the one added above.
    ChangeClient(*db, *rsClient, v);
    EXPECT_EQ(rsClient->value("Addr2").toString(), "2 Main");
}

TEST_F(ClientRecordTest, ADuplicateNameIsRefusedWith3022AndNothingMoves) {
    AddClient(*db, *rsClient, sample("Acme"));
    AddClient(*db, *rsClient, sample("Bravo"));
    // The same name in three letter cases: the key does not tell them apart.
    for (const char* name : {"Acme", "ACME", "acme"}) {
        SCOPED_TRACE(name);
        try {
            AddClient(*db, *rsClient, sample(name));
            FAIL() << "added";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number(), dao::err::kDuplicateKey);
        }
        // The refused add must not stay open in the recordset, and the row that was current before
        // it, Bravo, must still be current.
        EXPECT_FALSE(rsClient->editing());
        EXPECT_EQ(rsClient->value("ClientName").toString(), "Bravo");
    }
    EXPECT_EQ(rsClient->recordCount(), 2);
}

TEST_F(ClientRecordTest, ChangingKeepsTheNameAndAMultiSiteClientsLocation) {
    AddClient(*db, *rsClient, sample("Acme"));
    ClientSetupValues v = sample("Renamed");
    // With several locations, the location code, rate and MED flag below are not written from the
    // client's boxes; the row keeps those it was added with.
    v.MultiLoc = 1;
    v.LocCode = "999-9999-9";
    v.GenRateX = "XRTO.X";
    v.StClairMEDFlag = 1;
    v.Addr1 = "Acme Two";
    ChangeClient(*db, *rsClient, v);
    // The new name is ignored: a change never renames the client here, while the address on the
    // same record does change.
    EXPECT_EQ(rsClient->value("ClientName").toString(), "Acme");
    EXPECT_EQ(rsClient->value("Addr1").toString(), "Acme Two");
    EXPECT_EQ(rsClient->value("MultiLoc"), QVariant(1LL));
    EXPECT_EQ(rsClient->value("LocCode").toString(), "016-0001-1");
    EXPECT_EQ(rsClient->value("GenRateX").toString(), "XRDCH.X");
    EXPECT_EQ(rsClient->value("StClairMEDFlag"), QVariant(0LL));
}

TEST_F(ClientRecordTest, DeletingTakesTheClientsSitesOnlyAndLeavesNoClientCurrent) {
    // Both kinds of quote are in the name, so SQL pasted together around it would break.
    const QString quoted = QStringLiteral("O'Hara \"Bros\"");
    AddClient(*db, *rsClient, sample(quoted));
    AddClient(*db, *rsClient, sample("Other"));
    // Both owners have sites with the same names, so a delete that went by site name would take
    // the other client's too.
    for (const QString& owner : {quoted, QStringLiteral("Other")})
        for (const char* site : {"North", "South"})
            db->execute("INSERT INTO ST2Sites (SiteName, ClientName) VALUES (?, ?)", {site, owner});
    ASSERT_TRUE(FindClient(*rsClient, quoted.toUpper()));
    DeleteClient(*db, *rsClient);
    // After the delete the recordset stands before its first row, so no field can be read until
    // another client is found.
    EXPECT_TRUE(rsClient->bof());
    EXPECT_FALSE(rsClient->hasCurrent());
    EXPECT_FALSE(FindClient(*rsClient, quoted));
    auto sites = db->openDynaset("SELECT ClientName FROM ST2Sites");
    EXPECT_EQ(sites->recordCount(), 2);
    EXPECT_EQ(sites->value(0).toString(), "Other");

    ASSERT_TRUE(FindClient(*rsClient, "Other"));
    DeleteClient(*db, *rsClient);  // the last client: the table is empty
    // Both ends at once is how an empty recordset shows itself.
    EXPECT_TRUE(rsClient->bof() && rsClient->eof());
}

TEST_F(ClientRecordTest, OlderRowsAreReadAsTheyStand) {
    // An older database: a clear code, the phone box's empty mask, and the DOS import's Nulls.
    db->execute("INSERT INTO Client (ClientName, eFileSignCode, ClientPhone, MoQtrYrPayer) "
                "VALUES ('Old', '654321', '(   )   -', 'Mo')");
    ASSERT_TRUE(FindClient(*rsClient, "old"));
    bool unreadable = true;
    const ClientSetupValues v = ReadClientFields(*rsClient, DataFolderKey(*db), &unreadable);
    // A code without the protected tag is returned as it stands and does not count as unreadable.
    EXPECT_EQ(v.eFileSignCode, "654321");
    EXPECT_FALSE(unreadable);
    // A phone mask without digits reads as empty, and the Nulls below read as 0 and an empty text.
    EXPECT_EQ(v.ClientPhone, "");
    EXPECT_EQ(v.MultiLoc, 0);
    EXPECT_EQ(v.FilingType, "");

    // Set to a value the client cannot supply, so the 0 below shows that the load resets it.
    gbl().gblDebitAmtST1 = 99;
    SetReturnValuesFromClient(*rsClient, DataFolderKey(*db));
    EXPECT_EQ(gbl().gblEFileSignCode, "654321");
    // A Null CancelGas loads as 1, while the other Nulls checked here load as 0, "0" or an empty
    // text.
    EXPECT_EQ(gbl().gblCancelGas, 1);
    EXPECT_EQ(gbl().gblFoodDefault, 0);
    EXPECT_EQ(gbl().gblBusDistRate, "0");
    EXPECT_EQ(gbl().gblE911Flag, "0");
    EXPECT_EQ(gbl().gblDebitAmtST1, 0);
    EXPECT_EQ(gbl().gblFilingType, "");

    db->execute("UPDATE Client SET FuelHR4 = 1.25, E911Flag = '1', CancelGas = 0, ST4Flag = 1");
    // The update went past the recordset, so the client is looked up again before its fields are
    // read.
    FindClient(*rsClient, "Old");
    SetReturnValuesFromClient(*rsClient, DataFolderKey(*db));
    // The district rate is taken from FuelHR4, and a stored number arrives as text.
    EXPECT_EQ(gbl().gblBusDistRate, "1.25");
    EXPECT_EQ(gbl().gblE911Flag, "1");
    // A stored 0 is kept; just a missing value turns into 1.
    EXPECT_EQ(gbl().gblCancelGas, 0);
    EXPECT_EQ(gbl().gblST4Flag, 1);
}

TEST_F(ClientRecordTest, TheKeyBelongsToTheDatabaseAndEveryWorkstationReadsIt) {
    AddClient(*db, *rsClient, sample("Acme"));
    // A second connection to the same file plays the part of another workstation.
    auto other = Database::open(db->path());
    auto otherClient = other->openTable("Client");
    ASSERT_TRUE(FindClient(*otherClient, "Acme"));
    EXPECT_EQ(DataFolderKey(*other), DataFolderKey(*db));
    EXPECT_EQ(ReadClientFields(*otherClient, DataFolderKey(*other)).eFileSignCode, "123456");

    // A copied file keeps its key; another data folder's key cannot open the code.
    auto elsewhere = test::makeDatabase(folder.file("elsewhere.cdb"), test::kClientSchema, 200);
    EXPECT_NE(DataFolderKey(*elsewhere), DataFolderKey(*db));
    // Starts as false, so the true below has to come from the call. A code the key cannot open is
    // returned empty with this flag set; no exception is thrown.
    bool unreadable = false;
    EXPECT_EQ(ReadClientFields(*otherClient, DataFolderKey(*elsewhere), &unreadable).eFileSignCode, "");
    EXPECT_TRUE(unreadable);

    // A database of an older layout gets its key table on first use.
    other->close();
    // The other connection is closed first, so that it is not still using the file when the table
    // goes.
    db->executeScript("DROP TABLE DataFolderKey");
    const QByteArray fresh = DataFolderKey(*db);
    EXPECT_EQ(fresh.size(), 32);
    // Asking twice gives the same 32 bytes, so the new key was stored and not just made up for the
    // one call.
    EXPECT_EQ(DataFolderKey(*db), fresh);

    // Without a usable key a code is never stored as something else.
    EXPECT_THROW(ProtectSignCode(QByteArray(), "123456"), dao::DaoError);
    EXPECT_TRUE(ProtectSignCode(QByteArray(), "").isNull());
}

}  // namespace
}  // namespace vesk
