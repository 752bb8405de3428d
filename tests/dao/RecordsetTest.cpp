// Table recordsets and dynasets against real database files: moves, seek, editing, the engine's
// numbered errors, and other connections writing while a recordset is open.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/ClientDatabase.h"
#include "dao/Recordset.h"
#include "support/TestFolder.h"

namespace vesk::dao {
namespace {

using test::TestFolder;

// Checks recordsets, dynasets and connections on a new client database for each test. This helper
// turns an action's DaoError into its number and gives 0 when nothing is thrown, so one comparison
// covers success and failure; other exceptions pass through. The fixture's connection does the
// work under test, while further connections opened on the same path act as other workstations.
// Much of what is checked is state after a call: which row is current, whether an edit is still
// pending, and when another connection's changes are seen.
int errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DaoError& e) {
        return e.number();
    }
    return 0;
}

// The folder is declared before the connection, so the connection is destroyed first and the file
// is no longer open when the folder goes.
class RecordsetTest : public ::testing::Test {
protected:
    // 200 ms is the longest wait for a lock, so a test that expects a lock error does not stall.
    void SetUp() override { db = test::makeDatabase(folder.file("vesk_il.cdb"), test::kClientSchema, 200); }

    // Uses a recordset of its own, so a test can add clients without moving a recordset it already
    // has open. The write still goes through the fixture's connection, which matters where changes
    // of other connections are counted.
    void addClient(const QString& name, const QString& ibt = QStringLiteral("1234-5678")) {
        auto rs = db->openTable("Client");
        rs->addNew();
        rs->setValue("ClientName", name);
        rs->setValue("IBTNo", ibt);
        rs->update();
    }

    TestFolder folder;
    std::unique_ptr<Database> db;
};

// Both bof() and eof() are true on an empty table. A move to the first or last row is then an
// error, not a quiet no-op, so callers have to check before moving.
TEST_F(RecordsetTest, EmptyTableHasNoCurrentRowAndMovesFail) {
    auto rs = db->openTable("Client");
    EXPECT_TRUE(rs->bof());
    EXPECT_TRUE(rs->eof());
    EXPECT_FALSE(rs->hasCurrent());
    EXPECT_EQ(errorOf([&] { rs->moveFirst(); }), err::kNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->moveLast(); }), err::kNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->value("ClientName"); }), err::kNoCurrentRecord);
    EXPECT_EQ(rs->recordCount(), 0);
}

TEST_F(RecordsetTest, MovesFollowTheIndexWithoutRegardToCase) {
    for (const char* name : {"bravo", "Alpha", "charlie", "ALPHA2"}) addClient(name);
    auto rs = db->openTable("Client");
    rs->setIndex("PrimaryKey");
    QStringList seen;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) seen << rs->value("ClientName").toString();
    EXPECT_EQ(seen, (QStringList{"Alpha", "ALPHA2", "bravo", "charlie"}));
    // The loop ended past the last row. One more step forward is an error, while one step back
    // lands on the last row again.
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), err::kNoCurrentRecord);
    rs->movePrevious();
    EXPECT_EQ(rs->value("ClientName").toString(), "charlie");

    // No current client: to the first row and one back.
    rs->moveLast();
    rs->moveFirst();
    // Stepping back from the first row is allowed once and leaves no current row, with bof() true
    // and eof() false. A second step back is the error.
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    EXPECT_FALSE(rs->eof());
    EXPECT_FALSE(rs->hasCurrent());
    EXPECT_EQ(errorOf([&] { rs->movePrevious(); }), err::kNoCurrentRecord);
    EXPECT_EQ(rs->recordCount(), 4);
}

// Every walk gives each row once, in its order, forward and back, whatever the index: the table's own
// order, a key of one column, keys of two columns whose first repeats, keys that repeat whole (told
// apart by the row's place in the table), a unique key; a row deleted during the walk leaves the rest.
TEST_F(RecordsetTest, WalksGiveEveryRowOnceInTheOrderOfAnyIndex) {
    // Column A disregards case, so pear and PEAR are equal keys, as are Apple and apple.
    db->execute(QStringLiteral("CREATE TABLE Walk (A TEXT COLLATE NOCASE, B INTEGER, Tag TEXT)"));
    db->execute(QStringLiteral("CREATE INDEX WalkAB ON Walk (A, B)"));
    db->execute(QStringLiteral("CREATE INDEX WalkA ON Walk (A)"));
    db->execute(QStringLiteral("CREATE UNIQUE INDEX WalkBTag ON Walk (B, Tag)"));
    // The rows are stored in tag order, r1 to r8, so the tags also show the table's own order. r5
    // and r8 agree in both A and B, as do r3 and r6, and r2 and r4.
    const struct {
        const char* a;
        int b;
        const char* tag;
    } rows[] = {{"pear", 2, "r1"}, {"Apple", 9, "r2"}, {"pear", 1, "r3"}, {"apple", 9, "r4"},
                {"fig", 5, "r5"},  {"PEAR", 1, "r6"},  {"apple", 3, "r7"}, {"fig", 5, "r8"}};
    for (const auto& r : rows)
        db->execute(QStringLiteral("INSERT INTO Walk (A, B, Tag) VALUES (?, ?, ?)"), {QString::fromLatin1(r.a), r.b, QString::fromLatin1(r.tag)});
    // With WalkAB the apples come first: r7 with 3, then r2 and r4 with 9. Both figs follow, then
    // the pears r3 and r6 with 1, and r1 with 2. Where keys are equal, the earlier row in the
    // table comes first.
    const struct {
        QString index;
        QStringList order;
    } cases[] = {
        {QString(), {"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8"}},
        {QStringLiteral("WalkA"), {"r2", "r4", "r7", "r5", "r8", "r1", "r3", "r6"}},
        {QStringLiteral("WalkAB"), {"r7", "r2", "r4", "r5", "r8", "r3", "r6", "r1"}},
        {QStringLiteral("WalkBTag"), {"r3", "r6", "r1", "r7", "r5", "r8", "r2", "r4"}},
    };
    auto rs = db->openTable("Walk");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index.toStdString());
        // An empty name goes back to the table's own order.
        rs->setIndex(c.index);
        QStringList forward, back;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) forward << rs->value("Tag").toString();
        for (rs->moveLast(); !rs->bof(); rs->movePrevious()) back << rs->value("Tag").toString();
        EXPECT_EQ(forward, c.order);
        // The backward walk is turned round so that one expected list serves both directions.
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(back, c.order);
    }
    // A row deleted on the way: the walk goes on from its key.
    rs->setIndex(QStringLiteral("WalkAB"));
    QStringList seen;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        seen << rs->value("Tag").toString();
        // Both deleted rows share their whole key with another row. After r5 the walk must still
        // reach r8, and after r6 it must go on to r1 without giving r3 again.
        if (seen.back() == QLatin1String("r5") || seen.back() == QLatin1String("r6")) rs->deleteRow();
    }
    EXPECT_EQ(seen, (QStringList{"r7", "r2", "r4", "r5", "r8", "r3", "r6", "r1"}));
    seen.clear();
    // A fresh walk confirms that the two rows are gone and the other six keep their order.
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) seen << rs->value("Tag").toString();
    EXPECT_EQ(seen, (QStringList{"r7", "r2", "r4", "r8", "r3", "r1"}));
}

TEST_F(RecordsetTest, SeekFindsNamesWhateverTheirCaseAndQuotes) {
    // Quotes, a semicolon and a comment mark would break a statement made by pasting the name in,
    // so a match shows that the key is handled as plain data.
    const QString odd = QStringLiteral("O'Brien \"Best\"; DROP TABLE x--");
    for (const QString& name : {QStringLiteral("Acme Tools"), odd, QStringLiteral("Zed")}) addClient(name);
    auto rs = db->openTable("Client");
    rs->setIndex("PrimaryKey");
    const struct {
        QString key;
        QString found;  // empty: no match
    } cases[] = {{"acme tools", "Acme Tools"}, {"ACME TOOLS", "Acme Tools"}, {odd, odd},
                 {odd.toLower(), odd},         {"Acme", ""},                {"Acme Tools ", ""}};
    // The start of a name does not match, and neither does a name with a blank added: "=" compares
    // the whole text, apart from case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        rs->seek("=", c.key);
        EXPECT_EQ(rs->noMatch(), c.found.isEmpty());
        if (c.found.isEmpty()) {
            // A failed seek leaves no current row, not the row found before it.
            EXPECT_EQ(errorOf([&] { rs->value("ClientName"); }), err::kNoCurrentRecord);
        } else {
            EXPECT_EQ(rs->value("ClientName").toString(), c.found);
        }
    }
    // "Acme Tools" sorts before "b", so the first name at or after it is the one starting with O.
    rs->seek(">=", QStringLiteral("b"));
    EXPECT_EQ(rs->value("ClientName").toString(), odd);
    EXPECT_TRUE(db->hasTable("Client"));
    // A newly opened table has no index chosen, and seek needs one.
    EXPECT_EQ(errorOf([&] { db->openTable("Client")->seek("=", QStringLiteral("x")); }), err::kNoCurrentIndex);
    EXPECT_EQ(errorOf([&] { rs->setIndex("NoSuchIndex"); }), err::kNotAnIndex);
}

TEST_F(RecordsetTest, DuplicateNamesFailWith3022AndLeaveTheTableAsItWas) {
    addClient("Acme");
    auto rs = db->openTable("Client");
    for (const char* duplicate : {"Acme", "ACME", "acme"}) {
        SCOPED_TRACE(duplicate);
        rs->addNew();
        rs->setValue("ClientName", duplicate);
        // The unique key disregards case, so all three spellings count as the name already stored.
        EXPECT_EQ(errorOf([&] { rs->update(); }), err::kDuplicateKey);
        EXPECT_TRUE(rs->editing());  // the edit stays for another try or a cancel
        // Drops the pending row, so the next spelling starts from a new addNew().
        rs->cancelUpdate();
    }
    EXPECT_EQ(rs->recordCount(), 1);
}

TEST_F(RecordsetTest, FieldValuesFollowTheEngineRules) {
    addClient("Acme");
    auto rs = db->openTable("Client");
    // Both setValue() and update() need an edit() or addNew() before them.
    EXPECT_EQ(errorOf([&] { rs->setValue("Addr1", "x"); }), err::kUpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs->update(); }), err::kUpdateWithoutEdit);
    rs->edit();
    // All the cases run within one edit, in order. A refused value gives its error from setValue()
    // and leaves the edit open, so the next case can follow. Limits are exact: 40 characters fit
    // TaxPayerSigner and 41 do not. Text for a number field is trimmed and converted, but empty
    // text is an error and does not become Null. A number given to a text field is stored as its
    // digits.
    const struct {
        const char* field;
        QVariant value;
        int error;
        QVariant stored;
    } cases[] = {
        {"TaxPayerSigner", QString(40, 'x'), 0, QString(40, 'x')},
        {"TaxPayerSigner", QString(41, 'x'), err::kFieldTooSmall, {}},
        {"BankAcctType", "CS", err::kFieldTooSmall, {}},
        {"MultiLoc", "abc", err::kTypeConversion, {}},
        {"MultiLoc", "", err::kTypeConversion, {}},
        {"MultiLoc", " 1 ", 0, 1},
        {"MultiLoc", 2.5, 0, 2},  // rounded half to even, as the engine did
        {"GHolHR", "0.0125", 0, 0.0125},
        {"IBTNo", 12345678, 0, "12345678"},
        {"Addr1", QVariant(), 0, QVariant()},
        {"NoSuchField", 1, err::kItemNotFound, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(errorOf([&] { rs->setValue(c.field, c.value); }), c.error);
        // Read before update(): during an edit value() gives the pending value.
        if (!c.error) {
            EXPECT_EQ(rs->value(c.field), c.stored);
        }
    }
    rs->update();
    // 2.5 was the last value accepted for MultiLoc, and it was rounded to 2.
    EXPECT_EQ(rs->value("MultiLoc"), QVariant(2LL));
    EXPECT_TRUE(rs->value("Addr1").isNull());

    auto ytd = db->openTable("YTDSum");
    ytd->addNew();
    // RecordNum is numbered by the database and cannot be set. The refusal leaves the new row
    // pending, so it can still be filled and saved.
    EXPECT_EQ(errorOf([&] { ytd->setValue("RecordNum", 5); }), err::kFieldCannotBeUpdated);
    ytd->setValue("ClientName", "Acme");
    ytd->update();
    ytd->addNew();
    ytd->setValue("ClientName", "Acme");
    ytd->update();
    // After addNew() and update() the new row is not the current one; the bookmark leads to it. As
    // the second row added, it has number 2.
    ytd->setBookmark(ytd->lastModified());
    EXPECT_EQ(ytd->value("RecordNum"), QVariant(2LL));
}

TEST_F(RecordsetTest, AddNewKeepsTheCurrentRowAndLastModifiedFindsTheNewOne) {
    addClient("Bravo");
    auto rs = db->openTable("Client");
    rs->setIndex("PrimaryKey");
    rs->seek("=", QStringLiteral("Bravo"));
    rs->addNew();
    rs->setValue("ClientName", "Alpha");
    rs->update();
    // Saving the new row leaves the recordset where it was before addNew().
    EXPECT_EQ(rs->value("ClientName").toString(), "Bravo");
    rs->setBookmark(rs->lastModified());
    EXPECT_EQ(rs->value("ClientName").toString(), "Alpha");

    rs->edit();
    rs->setValue("Addr1", "Alpha Inc.");
    rs->update();
    EXPECT_EQ(rs->value("Addr1").toString(), "Alpha Inc.");
    rs->deleteRow();
    // The position stays on the deleted row, with an error number of its own, different from
    // having no current row. The next move continues from there.
    EXPECT_EQ(errorOf([&] { rs->value("ClientName"); }), err::kRecordDeleted);
    rs->moveNext();
    EXPECT_EQ(rs->value("ClientName").toString(), "Bravo");
    EXPECT_EQ(rs->recordCount(), 1);
}

TEST_F(RecordsetTest, AnOpenRecordsetDoesNotBlockAnotherConnectionsWrites) {
    addClient("Alpha");
    addClient("Bravo");
    // Both kinds of recordset are open and on a row while the other connection writes, so a read
    // lock kept between calls would show up here.
    auto rsClient = db->openTable("Client");
    rsClient->setIndex("PrimaryKey");
    rsClient->seek("=", QStringLiteral("Alpha"));
    auto list = db->openDynaset("SELECT * FROM ClientList");
    ASSERT_EQ(list->recordCount(), 2);
    list->moveFirst();

    // Another workstation, which waits for no lock at all.
    auto other = Database::open(db->path(), Access::ReadWrite, 0);
    auto otherClient = other->openTable("Client");
    otherClient->addNew();
    otherClient->setValue("ClientName", "Charlie");
    otherClient->update();
    // The name is given in lower case and still finds Alpha, as the column compares without regard
    // to case.
    other->execute("UPDATE Client SET Addr1 = ? WHERE ClientName = ?", {"changed", "alpha"});

    // The table recordset reads at each move; the dynaset shows the new row after a requery.
    rsClient->seek("=", QStringLiteral("Alpha"));
    EXPECT_EQ(rsClient->value("Addr1").toString(), "changed");
    rsClient->moveLast();
    EXPECT_EQ(rsClient->value("ClientName").toString(), "Charlie");
    // The table has three rows by now, but the dynaset keeps the set of rows it read.
    EXPECT_EQ(list->recordCount(), 2);
    list->requery();
    EXPECT_EQ(list->recordCount(), 3);

    // While this connection edits, the other still writes: the edit holds no lock until update().
    rsClient->edit();
    rsClient->setValue("Addr2", "mine");
    // Changes the row being edited here, Charlie, but another field of it.
    other->execute("UPDATE Client SET Addr3 = 'theirs' WHERE ClientName = 'Charlie'");
    rsClient->update();
    // update() writes the changed field Addr2 and not the whole row as first read, which would
    // have undone the other workstation's Addr3.
    EXPECT_EQ(rsClient->value("Addr3").toString(), "theirs");
}

TEST_F(RecordsetTest, TheClientListReadAsTextsAndARowReadAgainAlone) {
    addClient("Bravo", "2222-3333");
    addClient("alpha");
    auto list = db->openDynaset("SELECT * FROM ClientList");
    // Every row's first columns as one text, in the list's order, a Null as empty, in chunks.
    QList<QStringList> chunks;
    // Two columns, a tab between them, and one row to a chunk, so two rows arrive in two calls.
    list->readJoinedTexts(2, '\t', 1, [&](const QStringList& rows) { chunks << rows; });
    EXPECT_EQ(chunks, (QList<QStringList>{{"alpha\t1234-5678"}, {"Bravo\t2222-3333"}}));
    EXPECT_EQ(list->joinedTexts(4, '|'), (QStringList{"alpha|1234-5678||", "Bravo|2222-3333||"}));
    EXPECT_EQ(list->recordCount(), 2);  // read again when next used

    // The last argument names the table behind the query.
    auto sites = db->openDynaset("SELECT * FROM Client WHERE ClientName = ?", {"bravo"}, "Client");
    ASSERT_TRUE(sites->hasCurrent());
    auto other = Database::open(db->path(), Access::ReadWrite, 0);
    other->execute("UPDATE Client SET IBTNo = '7777-8888' WHERE ClientName = 'Bravo'");
    // A dynaset's row is a copy from when it was read: the other connection's change appears after
    // refreshCurrent() and not before.
    EXPECT_EQ(sites->value("IBTNo").toString(), "2222-3333");
    EXPECT_TRUE(sites->refreshCurrent());
    EXPECT_EQ(sites->value("IBTNo").toString(), "7777-8888");
    other->execute("DELETE FROM Client WHERE ClientName = 'Bravo'");
    // False tells the caller that the row no longer exists, without an error being thrown.
    EXPECT_FALSE(sites->refreshCurrent());
}

// The change count moves with every change another connection commits (another workstation adding a
// client), and stays with this connection's own changes and with reads.
TEST_F(RecordsetTest, TheDataVersionMovesWithAnotherConnectionsChangesOnly) {
    addClient("Alpha");
    const long long first = db->dataVersion();
    EXPECT_EQ(db->dataVersion(), first);
    addClient("Bravo");
    // Asking for the count makes the dynaset really read, so the check that follows covers reads
    // as well as the added client.
    db->openDynaset("SELECT * FROM Client")->recordCount();
    EXPECT_EQ(db->dataVersion(), first) << "this connection's own change moved the count";
    auto other = Database::open(db->path(), Access::ReadWrite, 0);
    other->execute("INSERT INTO Client (ClientName) VALUES ('Charlie')");
    const long long second = db->dataVersion();
    // Tested for being different, not for being larger: callers should compare for equality alone.
    EXPECT_NE(second, first);
    EXPECT_EQ(db->dataVersion(), second);
    other->execute("UPDATE Client SET IBTNo = '7777-8888' WHERE ClientName = 'Charlie'");
    EXPECT_NE(db->dataVersion(), second);
}

TEST_F(RecordsetTest, ALockedDatabaseFailsWithANumberedErrorNotAHang) {
    addClient("Alpha");
    auto holder = Database::open(db->path());
    // The transaction is left open after its update, which keeps the write lock held.
    holder->beginTrans();
    holder->execute("UPDATE Client SET Addr1 = 'held'");
    // A pending write transaction elsewhere: this connection still reads, but cannot write.
    auto rs = db->openTable("Client");
    EXPECT_EQ(rs->value("ClientName").toString(), "Alpha");
    rs->edit();
    rs->setValue("Addr1", "mine");
    // The wait ends after the fixture's 200 ms with a numbered error, and the edit stays pending.
    EXPECT_EQ(errorOf([&] { rs->update(); }), err::kCurrentlyLocked);
    // Told as what it is: the file is sound, another workstation holds it for now.
    try {
        rs->update();
    } catch (const DaoError& e) {
        EXPECT_TRUE(isInUse(e));
        EXPECT_EQ(e.description(), "The database is in use by another workstation, try again in a moment.");
    }
    holder->rollback();
    // The same edit goes through once the lock is released; no new edit() or setValue() is needed
    // after the failures.
    rs->update();
    EXPECT_EQ(rs->value("Addr1").toString(), "mine");

    // A connection holding the file exclusively: opening fails with "file already in use".
    holder->executeScript("PRAGMA locking_mode = EXCLUSIVE; UPDATE Client SET Addr2 = 'x';");
    // Opening has its own number for this, different from the one for a statement that meets a
    // lock on an open database.
    EXPECT_EQ(errorOf([&] { Database::open(db->path(), Access::ReadWrite, 100); }), err::kFileInUse);
    holder->close();
    EXPECT_EQ(errorOf([&] { Database::open(db->path(), Access::ReadWrite, 100); }), 0);
}

TEST_F(RecordsetTest, TheIntegrityCheckTellsADamagedFileFromALockedOne) {
    // Gives the Client table plenty of content for the page damage further down.
    for (int i = 0; i < 200; ++i) addClient(QStringLiteral("Client %1").arg(i));
    EXPECT_TRUE(db->passesIntegrityCheck());

    // A lock held by a second connection is no damage: the check fails as any read does, with 3218.
    auto holder = Database::open(db->path());
    // An exclusive transaction keeps out readers too, unlike the plain write transaction of the
    // test above.
    holder->executeScript("BEGIN EXCLUSIVE; UPDATE Client SET Addr1 = 'held';");
    // The check must throw here. An answer of false would mean damage and could lead a caller to
    // give up a sound file.
    EXPECT_EQ(errorOf([&] { db->passesIntegrityCheck(); }), err::kCurrentlyLocked);
    holder->executeScript("ROLLBACK");
    holder->close();
    EXPECT_TRUE(db->passesIntegrityCheck());

    // Pages that are no pages: the file still opens and fails its check.
    db->close();
    // The connection is closed first, so the file is not changed beneath it and the later check
    // cannot use pages it still holds in memory.
    test::damageTablePages(folder.file("vesk_il.cdb"), "Client");
    // Opening succeeds although the table is damaged, so a successful open alone does not prove a
    // file sound.
    auto damaged = Database::open(folder.file("vesk_il.cdb"));
    EXPECT_FALSE(damaged->passesIntegrityCheck());
}

TEST_F(RecordsetTest, MissingAndDamagedFilesFailWithTheirNumbers) {
    EXPECT_EQ(errorOf([&] { Database::open(folder.file("none.cdb")); }), err::kFileNotFound);
    // Long enough to be more than a bare header, so it is refused for its content.
    folder.write("damaged.cdb", QByteArray("This is not a database file at all, just text. ").repeated(200));
    EXPECT_EQ(errorOf([&] { Database::open(folder.file("damaged.cdb")); }), err::kNotADatabase);
    EXPECT_EQ(errorOf([&] { db->openTable("NoSuchTable"); }), err::kObjectNotFound);
    // An unknown name in a query counts as a parameter without a value, hence this number and not
    // one about a missing field.
    EXPECT_EQ(errorOf([&] { db->openDynaset("SELECT NoSuchField FROM Client"); }), err::kTooFewParameters);
    db->close();
    // After close() the object itself is invalid, whatever is asked of it.
    EXPECT_EQ(errorOf([&] { db->openTable("Client"); }), err::kObjectInvalid);
}

TEST_F(RecordsetTest, TheClientSitesJoinIsUpdatableAndTakesItsNameBound) {
    const QString client = QStringLiteral("Joe's \"Diner\"");
    addClient(client);
    addClient("Other");
    // The client name is bound to the placeholder, so its apostrophe and quotes need no escaping.
    const QString siteQuery = QStringLiteral(
        "SELECT ST2Sites.* FROM Client INNER JOIN ST2Sites ON Client.ClientName = ST2Sites.ClientName "
        "WHERE ST2Sites.ClientName = ? ORDER BY ST2Sites.SiteName");
    // The query joins two tables, and the last argument says which of them new and changed rows go
    // to.
    auto sites = db->openDynaset(siteQuery, {client}, "ST2Sites");
    EXPECT_TRUE(sites->bof() && sites->eof());
    EXPECT_EQ(errorOf([&] { sites->moveLast(); }), err::kNoCurrentRecord);

    // When update() throws, the new row stays pending in the recordset, so the caller has to
    // cancel it before adding another.
    auto addSite = [&](Recordset& rs, const QString& owner, const QString& name, const QString& loc) {
        rs.addNew();
        rs.setValue("ClientName", owner);
        rs.setValue("SiteName", name);
        rs.setValue("LocCode", loc);
        rs.update();
    };
    addSite(*sites, client, "North", "016-0001-1 001 CHICAGO");
    addSite(*sites, client, "south", "016-0001-1 002 CHICAGO");
    EXPECT_EQ(sites->recordCount(), 2);
    // A site name or a location and site code used again within the client.
    EXPECT_EQ(errorOf([&] { addSite(*sites, client, "NORTH", "016-0001-1 003 CHICAGO"); }), err::kDuplicateKey);
    sites->cancelUpdate();
    // The text differs from North's in the town alone. The location code and the site code 001 are
    // the same, and that is enough for a duplicate.
    EXPECT_EQ(errorOf([&] { addSite(*sites, client, "East", "016-0001-1 001 ELSEWHERE"); }), err::kDuplicateKey);
    sites->cancelUpdate();
    // Other clients may use the same names and codes.
    auto others = db->openDynaset(siteQuery, {QStringLiteral("Other")}, "ST2Sites");
    addSite(*others, "Other", "North", "016-0001-1 001 CHICAGO");

    sites->requery();
    sites->findFirst("SiteName", QStringLiteral("SOUTH"));
    ASSERT_FALSE(sites->noMatch());
    sites->edit();
    sites->setValue("ST1_a30", 125);
    sites->update();
    // With true the recordset stays on its row. North sorts first, so a return to the first row
    // would show up in the next check.
    sites->requery(true);
    EXPECT_EQ(sites->value("SiteName").toString(), "south");
    EXPECT_EQ(sites->value("ST1_a30"), QVariant(125LL));
    sites->findFirst("SiteName", QStringLiteral("West"));
    EXPECT_TRUE(sites->noMatch());
    // A failed find leaves no current row, as a failed seek does.
    EXPECT_FALSE(sites->hasCurrent());

    auto readOnly = db->openDynaset("SELECT * FROM ClientList");
    // No table was named for this dynaset, and editing it is refused. Seek belongs to table
    // recordsets and is not supported on a dynaset.
    EXPECT_EQ(errorOf([&] { readOnly->edit(); }), err::kReadOnly);
    EXPECT_EQ(errorOf([&] { readOnly->seek("=", 1); }), err::kOperationNotSupported);
}

// FindFirst gives the first row, in the dynaset's order, whose field holds the text without regard to
// ASCII case, whatever was found before and however the rows changed since: through this recordset
// (a row changed, added, deleted) or through another connection and a requery.
TEST_F(RecordsetTest, FindFirstFindsTheFirstRowOfATextAsTheRowsChange) {
    addClient("Chain");
    auto sites = db->openDynaset("SELECT * FROM ST2Sites WHERE ClientName = 'Chain' ORDER BY SiteName", {}, "ST2Sites");
    // A and C hold the same address apart from case, D begins with a letter outside ASCII, and E
    // is left with a Null address.
    const QList<std::pair<const char*, const char*>> rows = {
        {"A", "Main St"}, {"B", "Elm St"}, {"C", "MAIN ST"}, {"D", "Élan"}, {"E", nullptr}};
    for (int i = 0; i < rows.size(); ++i) {
        sites->addNew();
        sites->setValue("ClientName", "Chain");
        sites->setValue("SiteName", rows[i].first);
        // The codes run from 016-0000-1 to 016-0004-1, because a client may not use the same
        // location and site code twice.
        sites->setValue("LocCode", QStringLiteral("016-000%1-1").arg(i));
        if (rows[i].second) sites->setValue("Addr1", QString::fromUtf8(rows[i].second));
        sites->setValue("ST1_a30", 100 + i);
        sites->update();
    }
    sites->requery();
    // The site the text names first, or none; as a site is found after another, in any order.
    auto found = [&](const QString& text) -> QString {
        sites->findFirst("Addr1", text);
        return sites->noMatch() ? QStringLiteral("none") : sites->value("SiteName").toString();
    };
    EXPECT_EQ(found("main st"), "A");
    EXPECT_EQ(found("ELM ST"), "B");
    EXPECT_EQ(found("élan"), "none");  // only ASCII letters are taken without regard to case
    EXPECT_EQ(found(QString::fromUtf8("Élan")), "D");
    // Empty text does not match the Null address of E.
    EXPECT_EQ(found(""), "none");
    EXPECT_FALSE(sites->hasCurrent());
    sites->findFirst("Addr1", QStringLiteral("Main St"));
    // Continues after A, passes B and stops at C.
    sites->findNext("Addr1", QStringLiteral("main st"));
    EXPECT_EQ(sites->value("SiteName").toString(), "C");
    sites->findFirst("ST1_a30", QStringLiteral("102"));  // a number field, found by its text
    EXPECT_EQ(sites->value("SiteName").toString(), "C");

    // Changed through the recordset.
    sites->findFirst("Addr1", QStringLiteral("main st"));
    // A gives up the address it shared with C, so the first match for it has to move on to C, and
    // the new address has to lead to A.
    sites->edit();
    sites->setValue("Addr1", "Oak St");
    sites->update();
    EXPECT_EQ(found("main st"), "C");
    EXPECT_EQ(found("oak st"), "A");
    sites->findFirst("SiteName", QStringLiteral("e"));
    sites->edit();
    sites->setValue("Addr1", "Elm St");
    sites->update();
    // E has the same address now, but B comes before it. After B is deleted, the same search has
    // to give E.
    EXPECT_EQ(found("elm st"), "B");
    sites->findFirst("SiteName", QStringLiteral("b"));
    sites->deleteRow();
    EXPECT_EQ(found("elm st"), "E");
    // Added at the end: found after the rows before it.
    sites->addNew();
    sites->setValue("ClientName", "Chain");
    sites->setValue("SiteName", "F");
    sites->setValue("LocCode", "016-0009-1");
    sites->setValue("Addr1", "Oak St");
    sites->update();
    sites->addNew();
    sites->setValue("ClientName", "Chain");
    sites->setValue("SiteName", "G");
    sites->setValue("LocCode", "016-0010-1");
    sites->setValue("Addr1", "Pine St");
    sites->update();
    EXPECT_EQ(found("oak st"), "A");
    // G was added after the earlier searches and must be found without a requery, as this
    // recordset added it.
    EXPECT_EQ(found("pine st"), "G");
    // Changed by another workstation: seen after a requery.
    db->execute("UPDATE ST2Sites SET Addr1 = 'Pine St' WHERE SiteName = 'A'");
    // The change bypassed the recordset, so it still finds G; A, which comes first, is found after
    // the requery.
    EXPECT_EQ(found("pine st"), "G");
    sites->requery();
    EXPECT_EQ(found("pine st"), "A");
    // A no longer has this address, which leaves F as its first row.
    EXPECT_EQ(found("oak st"), "F");
}

TEST_F(RecordsetTest, ExecuteAppendsIntoAnAttachedFileWholeOrSkippingBrokenRows) {
    addClient("Alpha");
    addClient("Bravo");
    auto target = test::makeDatabase(folder.file("other.cdb"), test::kClientSchema);
    // The target already has Bravo in capitals, which breaks the unique key when the rows are
    // appended.
    target->execute("INSERT INTO Client (ClientName) VALUES (?)", {"BRAVO"});
    target->close();

    db->attach(folder.file("other.cdb"), "merge");
    // SELECT * copies by position, so both files must have the same layout; here both come from
    // the same script.
    const QString append = QStringLiteral("INSERT INTO merge.Client SELECT * FROM main.Client");
    EXPECT_EQ(errorOf([&] { db->execute(append); }), err::kDuplicateKey);
    // The failed append before this left nothing behind. Had it kept Alpha, this one would add 0
    // rows and not 1.
    EXPECT_EQ(db->execute(append, {}, ExecuteMode::SkipBrokenRows), 1);
    db->detach("merge");
    // The name becomes part of the statement and cannot be bound as a value, so anything that is
    // no plain name is refused.
    EXPECT_EQ(errorOf([&] { db->attach(folder.file("other.cdb"), "x; DROP TABLE Client"); }), err::kInvalidArgument);
    // BRAVO from before and the appended Alpha.
    EXPECT_EQ(Database::open(folder.file("other.cdb"))->openTable("Client")->recordCount(), 2);
    EXPECT_EQ(db->execute("DELETE FROM Client WHERE ClientName = ?", {"alpha"}), 1);
}

TEST_F(RecordsetTest, TransactionsRollBackUnlessCommitted) {
    {
        // Leaving the block without commit() undoes the work, which also covers leaving it through
        // an exception.
        Transaction t(*db);
        addClient("Alpha");
    }
    EXPECT_EQ(db->openTable("Client")->recordCount(), 0);
    {
        Transaction t(*db);
        addClient("Alpha");
        // A transaction within the open one: its rollback takes back Bravo alone, and the outer
        // commit still keeps Alpha.
        db->beginTrans();
        addClient("Bravo");
        db->rollback();
        t.commit();
    }
    EXPECT_EQ(db->openTable("Client")->recordCount(), 1);
}

TEST_F(RecordsetTest, ACopyIsAWholeDatabaseAndWideningKeepsValuesAndIndexes) {
    addClient("Alpha");
    db->copyTo(folder.file("copy.cdb"));
    EXPECT_EQ(Database::open(folder.file("copy.cdb"))->openTable("Client")->recordCount(), 1);

    db->executeScript("CREATE TABLE Narrow (Name TEXT(10) NOT NULL COLLATE NOCASE, Code TEXT(6), Other INTEGER);"
                      "CREATE UNIQUE INDEX PrimaryKey2 ON Narrow (Name);"
                      "CREATE VIEW NarrowList AS SELECT Name, Code FROM Narrow;"
                      "INSERT INTO Narrow VALUES ('a', '123456', 1);");
    // A change of type must carry over everything attached to the table: its rows, the unique
    // index, the rule on case and the view that reads it.
    db->changeFieldType("Narrow", "Code", "TEXT(120)");
    const auto fields = db->tableFields("Narrow");
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[1].width, 120);
    // The neighbouring field keeps its own width.
    EXPECT_EQ(fields[0].width, 10);
    auto list = db->openDynaset("SELECT * FROM NarrowList");
    EXPECT_EQ(list->value("Code").toString(), "123456");
    // 'A' collides with the stored 'a', which takes both the unique index and the disregard of
    // case.
    EXPECT_EQ(errorOf([&] { db->execute("INSERT INTO Narrow (Name) VALUES ('A')"); }), err::kDuplicateKey);
}

}  // namespace
}  // namespace vesk::dao
