// The client database's layout probe and upgrade, on databases of each older layout made by the
// fixture scripts, and on databases that are locked or lack a table.
#include <gtest/gtest.h>

#include "support/ClientDatabase.h"
#include "dao/ClientSchema.h"
#include "dao/Recordset.h"
#include "support/TestFolder.h"
#include "support/StagedFiles.h"

namespace vesk {
namespace {

using dao::Database;
using test::TestFolder;

// Makes client databases of several layouts, marks their fields with known values, and compares
// field lists, values and indexes before and after an upgrade. IsDatabaseSchemaCurrent() answers
// true or false for a readable layout and throws when it cannot tell, while
// UpgradeDatabaseSchema() reports failure in its result. The tests hold both to that difference,
// because an error taken for an older layout would start an upgrade that drops fields. A second
// connection to the same file plays the other workstation where locks matter.
QStringList fieldNames(Database& db, const QString& table) {
    QStringList names;
    for (const auto& f : db.tableFields(table)) names << f.name;
    return names;
}

// Splits at each single blank, so the pieces of a long literal must end in one blank, except the
// last. A missing blank would join two names, and a doubled one would add an empty name.
QStringList words(const char* text) { return QString::fromLatin1(text).split(' '); }
// One std::string for the whole list, so that a failed comparison prints readable names and also
// catches a wrong order.
std::string joined(const QStringList& names) { return names.join(' ').toStdString(); }

// The fields of the layouts, in the order the tables hold them.
const QStringList kScheduleA = words(
    "ST1_a1 ST1_a2 ST1_a3 ST1_a4 ST1_a5 ST1_a6 ST1_a7 ST1_a8 ST1_a9 ST1_a10a ST1_a10b ST1_a11a ST1_a11b ST1_a12 "
    "ST1_a13 ST1_a14 ST1_a15 ST1_a16 ST1_a17 ST1_a18a ST1_a18b ST1_a19a ST1_a19b ST1_a20a ST1_a20b ST1_a21a "
    "ST1_a21b ST1_a22a ST1_a22b ST1_a23a ST1_a23b ST1_a24a ST1_a24b ST1_a25a ST1_a25b ST1_a26a ST1_a26b ST1_a27a "
    "ST1_a27b ST1_a28 ST1_a29 ST1_a30");
// The numbering has gaps: there is no ST1_b3 and no ST1_b6.
const QStringList kScheduleB = words("ST1_b1 ST1_b2a ST1_b2b ST1_b4 ST1_b5a ST1_b5b ST1_b7 ST1_b8 ST1_b9 ST1_b10");
// Identity, defaults, rates, the ST-1 lines and the companion returns' lines; the upgrade appends
// Schedule B, E911Flag and Schedule A after them.
const QStringList kSiteFieldsBeforeSchedules = words(
    "SiteName ClientName LocCode GenRateX Addr1 Addr2 Addr3 Addr4 Addr5 StClairMEDFlag ServiceDed OtherDed1 "
    "OtherDed2 ST4Flag ST14Default ST8Default STFlag2 STFlag3 STFlag4 STFlag5 STFlag6 FoodDefault CancelGas "
    "GHolHR GasHR DieHR x90_99DieHR PrescriptDefault ServicePersonDefault PrescriptPercentCost "
    "ServicePersonPercent OtherHRDefault OtherHRRate HR Gen_Rate Food_Rate ST1_A ST1_1 ST1_4a ST1_4b ST1_5a "
    "ST1_5b ST1_8a ST1_8b ST1_17 ST4_1 ST4_2 ST14_1 ST14_2 ST8_1 ST8_2");
// The 51 earlier fields, then 10, 1 and 42 more, make 104. It must stand below the lists it is
// built from, since these constants are initialized from top to bottom.
const QStringList kCurrentSiteFields = kSiteFieldsBeforeSchedules + kScheduleB + QStringList{"E911Flag"} + kScheduleA;
// Nine names, in the order in which the upgrade appends them. E911Flag is a field of both tables.
const QStringList kClientUpgradeFields = words(
    "eFileSignCode TaxPayerSigner TypeOfPmt FilingType E911Flag BankRoutingNum BankAcctNum BankAcctName BankAcctType");

// Joins the stored CREATE statements into one text, so that comparing two such texts shows a
// change to any table, index or view definition.
QString schemaText(Database& db) {
    auto rs = db.openDynaset("SELECT group_concat(sql, ';') FROM sqlite_master");
    return rs->value(0).toString();
}

// Each test has its own folder with one client database in it. The folder is a member, so it
// outlives the connections a test body holds in local variables.
class ClientSchemaTest : public ::testing::Test {
protected:
    // The busy timeout of 200 ms limits the wait for a lock, so the tests that meet a held lock
    // fail over quickly.
    std::unique_ptr<Database> make(const char* script, int busyTimeoutMs = 200) {
        return test::makeDatabase(folder.file("vesk_il.cdb"), script, busyTimeoutMs);
    }
    // One client with a site, its fields filled where the layout has them.
    static void fill(Database& db) {
        // The doubled quote is SQL for one apostrophe: the client is Joe's, which also puts a
        // quote character through the upgrade.
        db.execute("INSERT INTO Client (ClientName, Addr1, MultiLoc) VALUES ('Joe''s', 'Joe''s Diner', 1)");
        db.execute("INSERT INTO ST2Sites (SiteName, ClientName, Addr1, ST1_1) VALUES ('North', 'Joe''s', 'Main St', 100)");
        // Works from the fields the table really has, so it suits each layout. The 7 later tells a
        // field that was kept from one that was dropped and added again, which reads Null. The
        // prefix test minds case, so the ordinary line ST1_A is not touched.
        for (const auto& f : db.tableFields("ST2Sites"))
            if (f.name.startsWith("ST1_w") || f.name.startsWith("ST1_a") || f.name.startsWith("ST1_b") ||
                f.name == "E911Flag")
                db.execute(QStringLiteral("UPDATE ST2Sites SET \"%1\" = 7").arg(f.name));
    }

    TestFolder folder;
};

TEST_F(ClientSchemaTest, TheCurrentLayoutIsCurrentAndTheUpgradeLeavesItAlone) {
    auto db = make(test::kClientSchema);
    fill(*db);
    EXPECT_TRUE(IsDatabaseSchemaCurrent(*db));
    EXPECT_EQ(joined(fieldNames(*db, "ST2Sites")), joined(kCurrentSiteFields));
    const QString before = schemaText(*db);
    EXPECT_TRUE(UpgradeDatabaseSchema(*db).isOk());
    // Equal schema text means that the upgrade changed no definition at all, and the 7 read next
    // shows that Schedule A was not emptied.
    EXPECT_EQ(schemaText(*db), before);
    EXPECT_EQ(db->openDynaset("SELECT ST1_a1 FROM ST2Sites")->value(0), QVariant(7LL));
}

TEST_F(ClientSchemaTest, TheBuildsEmptyDatabaseIsCurrent) {
    // Opened read-only, because the staged file is shared and must not be changed by a test.
    auto db = Database::open(test::stagedFile("empty/vesk_il.cdb"), dao::Access::ReadOnly);
    EXPECT_TRUE(IsDatabaseSchemaCurrent(*db));
    EXPECT_EQ(db->openTable("Client")->recordCount(), 0);
    EXPECT_FALSE(db->openDynaset("SELECT * FROM DataFolderKey")->hasCurrent());  // no key shipped
}

TEST_F(ClientSchemaTest, TheEarliestLayoutBecomesCurrentAsTheEffectTableSays) {
    auto db = make(test::kEarliestLayout);
    fill(*db);
    EXPECT_FALSE(IsDatabaseSchemaCurrent(*db));
    ASSERT_TRUE(UpgradeDatabaseSchema(*db).isOk());
    EXPECT_TRUE(IsDatabaseSchemaCurrent(*db));
    EXPECT_EQ(joined(fieldNames(*db, "ST2Sites")), joined(kCurrentSiteFields));
    // The upgrade appends its fields, so they are the last nine of the table.
    QStringList clientTail = fieldNames(*db, "Client").mid(fieldNames(*db, "Client").size() - 9);
    EXPECT_EQ(joined(clientTail), joined(kClientUpgradeFields));

    auto site = db->openDynaset("SELECT * FROM ST2Sites");
    EXPECT_EQ(site->value("Addr1").toString(), "Main St");
    EXPECT_EQ(site->value("ST1_1"), QVariant(100.0));
    // The new fields start as Null: nothing is carried over from the ST1_w fields, which fill()
    // had set to 7.
    for (const QString& f : kScheduleA + kScheduleB + QStringList{"E911Flag"})
        EXPECT_TRUE(site->value(f).isNull()) << f.toStdString();
    auto client = db->openDynaset("SELECT * FROM Client");
    EXPECT_EQ(client->value("Addr1").toString(), "Joe's Diner");
    for (const QString& f : kClientUpgradeFields) EXPECT_TRUE(client->value(f).isNull());
    // The next start finds nothing to do.
    EXPECT_TRUE(clientSchemaChanges(*db).empty());
}

// This layout already has fields such as ST1_a1 under their current names, yet their values are
// not kept: Schedule A is dropped and added anew. Schedule B and E911Flag must come through with
// their 7.
TEST_F(ClientSchemaTest, TheIntermediateLayoutLosesOnlyScheduleAAndWidensTheSignatureCode) {
    auto db = make(test::kIntermediateLayout);
    fill(*db);
    db->execute("UPDATE Client SET eFileSignCode = '123456', TaxPayerSigner = 'Joe'");
    EXPECT_EQ(db->tableFields("Client")[size_t(dao::findField(db->tableFields("Client"), "eFileSignCode"))].width, 6);
    EXPECT_FALSE(IsDatabaseSchemaCurrent(*db));
    ASSERT_TRUE(UpgradeDatabaseSchema(*db).isOk());
    EXPECT_TRUE(IsDatabaseSchemaCurrent(*db));
    EXPECT_EQ(joined(fieldNames(*db, "ST2Sites")), joined(kCurrentSiteFields));

    auto site = db->openDynaset("SELECT * FROM ST2Sites");
    for (const QString& f : kScheduleA) EXPECT_TRUE(site->value(f).isNull()) << f.toStdString();
    for (const QString& f : kScheduleB + QStringList{"E911Flag"})
        EXPECT_EQ(site->value(f), QVariant(7LL)) << f.toStdString();

    const auto clientFields = db->tableFields("Client");
    EXPECT_EQ(clientFields[size_t(dao::findField(clientFields, "eFileSignCode"))].width, kSignCodeFieldWidth);
    // Widening must keep more than the values. The seek in capitals needs both the PrimaryKey
    // index and its disregard of case to have survived.
    auto client = db->openTable("Client");
    client->setIndex("PrimaryKey");
    client->seek("=", QStringLiteral("JOE'S"));
    ASSERT_FALSE(client->noMatch());
    EXPECT_EQ(client->value("eFileSignCode").toString(), "123456");
    EXPECT_EQ(client->value("TaxPayerSigner").toString(), "Joe");
    client->edit();
    // 100 characters would be refused by the old width of 6.
    client->setValue("eFileSignCode", QString(100, 'x'));
    client->update();
    // The ClientList view still works on the widened table.
    EXPECT_EQ(db->openDynaset("SELECT * FROM ClientList")->recordCount(), 1);
    // The name differs from Joe's in case alone, so the unique key makes the insert be ignored.
    // Without that key the row would go in and the count would be 1.
    EXPECT_NE(db->execute("INSERT OR IGNORE INTO Client (ClientName) VALUES ('joe''s')"), 1);
}

TEST_F(ClientSchemaTest, FieldsAlreadyThereKeepTheirTypeAndValues) {
    auto db = make(test::kEarliestLayout);
    // TypeOfPmt is put there before the upgrade with a type of its own, and two of the fields due
    // to be dropped are removed in advance.
    db->executeScript("ALTER TABLE Client ADD COLUMN TypeOfPmt TEXT(8);"
                      "ALTER TABLE ST2Sites DROP COLUMN ST1_w3; ALTER TABLE ST2Sites DROP COLUMN ST1_w15;");
    db->execute("INSERT INTO Client (ClientName, TypeOfPmt) VALUES ('A', 'Debit')");
    const auto changes = clientSchemaChanges(*db);
    // The earliest layout has 41 ST1_w fields. With ST1_w3 and ST1_w15 gone, 39 drops are planned,
    // because the plan is made from the fields present.
    EXPECT_EQ(std::count_if(changes.begin(), changes.end(),
                            [](const SchemaChange& c) { return c.kind == SchemaChange::Kind::DropField && c.field.startsWith("ST1_w"); }),
              39);
    ASSERT_TRUE(UpgradeDatabaseSchema(*db).isOk());
    EXPECT_TRUE(IsDatabaseSchemaCurrent(*db));
    const auto fields = db->tableFields("Client");
    EXPECT_EQ(fields[size_t(dao::findField(fields, "TypeOfPmt"))].declaredType, "TEXT(8)");
    EXPECT_EQ(db->openDynaset("SELECT TypeOfPmt FROM Client")->value(0).toString(), "Debit");
}

TEST_F(ClientSchemaTest, AFieldInAnIndexIsSkippedAndTheRestRuns) {
    auto db = make(test::kEarliestLayout);
    // SQLite refuses to drop a column that an index uses, so the drop of ST1_w4 must fail. ST1_w5
    // shows that later drops still ran, and ST1_a30, the last field of Schedule A, that the
    // additions were completed.
    db->executeScript("CREATE INDEX OldIndex ON ST2Sites (ST1_w4)");
    ASSERT_TRUE(UpgradeDatabaseSchema(*db).isOk());
    const QStringList fields = fieldNames(*db, "ST2Sites");
    EXPECT_TRUE(fields.contains("ST1_w4"));
    EXPECT_FALSE(fields.contains("ST1_w5"));
    EXPECT_TRUE(fields.contains("ST1_a30"));
    EXPECT_TRUE(IsDatabaseSchemaCurrent(*db));  // an extra field is no older layout
}

TEST_F(ClientSchemaTest, ADatabaseWithoutST2SitesIsTheCallersErrorAndStaysAsItIs) {
    auto db = make(test::kEarliestLayout);
    db->executeScript("DROP TABLE ST2Sites");
    const QStringList clientBefore = fieldNames(*db, "Client");
    try {
        IsDatabaseSchemaCurrent(*db);
        // Reached when nothing was thrown: a plain true or false would hide the missing table from
        // the caller.
        FAIL() << "no error";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), dao::err::kObjectNotFound);
    }
    EXPECT_FALSE(UpgradeDatabaseSchema(*db).isOk());
    // Client has upgrades due as well, but none of them may remain when the upgrade as a whole
    // fails.
    EXPECT_EQ(fieldNames(*db, "Client"), clientBefore);
}

TEST_F(ClientSchemaTest, ALockedDatabaseIsNotAnOlderLayoutAndIsNotWiped) {
    auto db = make(test::kIntermediateLayout);
    fill(*db);
    auto holder = Database::open(db->path());
    // In this locking mode a connection keeps its lock after the statement has committed, until it
    // closes. The other connection then cannot even read the layout.
    holder->executeScript("PRAGMA locking_mode = EXCLUSIVE; UPDATE Client SET Addr2 = 'x';");
    try {
        IsDatabaseSchemaCurrent(*db);
        FAIL() << "no error";
    } catch (const dao::DaoError& e) {
        // The error must reach the caller. An answer of false would mean an older layout and lead
        // to an upgrade that empties Schedule A.
        EXPECT_EQ(e.number(), dao::err::kCurrentlyLocked);
    }
    EXPECT_FALSE(UpgradeDatabaseSchema(*db).isOk());
    holder->close();
    // The 7 and the old field ST1_a17a are both still there, so the refused upgrade left values
    // and layout alone.
    EXPECT_EQ(db->openDynaset("SELECT ST1_a1 FROM ST2Sites")->value(0), QVariant(7LL));
    EXPECT_TRUE(fieldNames(*db, "ST2Sites").contains("ST1_a17a"));
}

TEST_F(ClientSchemaTest, TheClientListGetsItsIndexWhereItCanAndIsReadTheSameWithOrWithout) {
    const auto hasIndex = [](Database& db) {
        return db.openDynaset("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'ClientListOrder'")->hasCurrent();
    };
    // SQLite's own account of how it would read the list, which tells whether the index is really
    // used and not just present.
    const auto plan = [](Database& db) {
        return db.openDynaset("EXPLAIN QUERY PLAN SELECT * FROM ClientList")->value("detail").toString();
    };
    auto db = make(test::kEarliestLayout);
    fill(*db);
    db->execute("INSERT INTO Client (ClientName, IBTNo) VALUES ('abe''s', '1111-2222'), ('Zed', NULL)");
    ASSERT_TRUE(UpgradeDatabaseSchema(*db).isOk());
    // The upgrade does not make the index. AddClientListIndex() is a separate step that may fail
    // to add it without any harm to reading.
    ASSERT_FALSE(hasIndex(*db));
    const QStringList rows = db->openDynaset("SELECT * FROM ClientList")->joinedTexts(4, '|');
    EXPECT_EQ(rows, (QStringList{"abe's|1111-2222||", "Joe's|||", "Zed|||"}));

    // Locked by another workstation, or opened read-only: read without it, nothing thrown.
    {
        // The holder lives in this block alone, so its lock is gone before the later calls that
        // must succeed.
        auto holder = Database::open(db->path());
        holder->executeScript("PRAGMA locking_mode = EXCLUSIVE; UPDATE Client SET Addr2 = 'x';");
        AddClientListIndex(*db);
    }
    auto readOnly = Database::open(db->path(), dao::Access::ReadOnly);
    AddClientListIndex(*readOnly);
    EXPECT_FALSE(hasIndex(*db));

    AddClientListIndex(*db);
    AddClientListIndex(*db);  // the next start finds it there
    EXPECT_TRUE(hasIndex(*db));
    // Covering means that SQLite answers the whole list from the index without reading the table.
    EXPECT_TRUE(plan(*db).contains("COVERING INDEX ClientListOrder")) << plan(*db).toStdString();
    EXPECT_EQ(db->openDynaset("SELECT * FROM ClientList")->joinedTexts(4, '|'), rows);
    // A workstation that reads the database without knowing the index, and one that writes it.
    EXPECT_EQ(readOnly->openDynaset("SELECT * FROM ClientList")->joinedTexts(4, '|'), rows);
    auto other = Database::open(db->path());
    // SQLite keeps the index up to date for any connection that writes. The name joan must sort
    // before Joe's, since without regard to case "joa" comes before "joe".
    other->execute("UPDATE Client SET IBTNo = '3333-4444' WHERE ClientName = 'Zed'");
    other->execute("INSERT INTO Client (ClientName) VALUES ('joan')");
    EXPECT_EQ(db->openDynaset("SELECT * FROM ClientList")->joinedTexts(4, '|'),
              (QStringList{"abe's|1111-2222||", "joan|||", "Joe's|||", "Zed|3333-4444||"}));
    // The new database has it from the start.
    EXPECT_TRUE(hasIndex(*Database::open(test::stagedFile("empty/vesk_il.cdb"), dao::Access::ReadOnly)));
}

TEST_F(ClientSchemaTest, AFailureHalfWayLeavesNoHalfRebuiltTable) {
    make(test::kEarliestLayout)->close();
    // A read-only connection can read the layout and find it old, but the upgrade's writes fail.
    auto readOnly = Database::open(folder.file("vesk_il.cdb"), dao::Access::ReadOnly, 200);
    EXPECT_FALSE(IsDatabaseSchemaCurrent(*readOnly));
    EXPECT_FALSE(UpgradeDatabaseSchema(*readOnly).isOk());
    auto db = Database::open(folder.file("vesk_il.cdb"));
    // The table still has its 51 ordinary fields and the 41 ST1_w fields, 92 in all, against 104
    // after a finished upgrade.
    EXPECT_EQ(fieldNames(*db, "ST2Sites").size(), kSiteFieldsBeforeSchedules.size() + 41);
}

}  // namespace
}  // namespace vesk
