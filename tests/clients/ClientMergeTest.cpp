// Adding one folder's clients to another folder's client database.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "clients/ClientMerge.h"
#include "clients/ClientRecord.h"
#include "dao/Recordset.h"
#include "support/TestFolder.h"
#include "support/ClientDatabase.h"

using namespace vesk;

namespace {

// Sets up an old and a new client database that share one client, then checks what
// AppendClientDatabase carries from the old one into the new. The old database stays open as
// oldDb, while the new one is named by its path, so each test opens newPath again to look at the
// result. Acme exists in the old one alone; the shared client is spelled "Both Places" in one and
// "BOTH PLACES" in the other, so a match has to ignore letter case.
struct MergeFixture : ::testing::Test {
    test::TestFolder folder;
    std::unique_ptr<dao::Database> oldDb;
    QString newPath;

    MergeFixture() {
        const QString oldPath = folder.file("old.cdb");
        newPath = folder.file("new's folder/vesk_il.cdb");  // an apostrophe in the path is no problem
        QDir().mkpath(folder.file("new's folder"));
        for (const QString& p : {oldPath, newPath}) {
            // EXPECT is used because gtest's ASSERT macros return from the function and cannot be
            // used in a constructor.
            EXPECT_TRUE(test::copyEmptyClientDatabase(p));
        }
        oldDb = dao::Database::open(oldPath);
        // The code is protected with the old database's key, so a plain copy of the field could
        // not be read with the new one's.
        const QVariant code = ProtectSignCode(DataFolderKey(*oldDb), "123456");
        oldDb->execute("INSERT INTO Client (ClientName, IBTNo, eFileSignCode) VALUES ('Acme', '1111-2222', ?)", {code});
        oldDb->execute("INSERT INTO Client (ClientName, IBTNo) VALUES ('Both Places', '3333-4444')");
        oldDb->execute("INSERT INTO ST2Sites (SiteName, ClientName, LocCode) VALUES ('Main', 'Acme', '016-0000-0000')");
        oldDb->execute("INSERT INTO ST2Sites (SiteName, ClientName, LocCode) VALUES ('Main', 'Both Places', '016-0000-0000')");
        // Gives Acme the periods 01/21, 02/21 and 03/21 with receipts 0, 100 and 200. No RecordNum
        // is given here or in the new database, so numbers in the two can coincide.
        for (int i = 0; i < 3; ++i)
            oldDb->execute("INSERT INTO YTDSum (ClientName, LiabilityPeriod, TotReceipts) VALUES ('Acme', ?, ?)", {QString("0%1/21").arg(i + 1), 100 * i});
        oldDb->execute("INSERT INTO YTDSum (ClientName, LiabilityPeriod) VALUES ('Both Places', '01/21')");

        auto newDb = dao::Database::open(newPath);
        newDb->execute("INSERT INTO Client (ClientName, IBTNo) VALUES ('BOTH PLACES', '9999-9999')");
        for (int i = 0; i < 2; ++i)
            newDb->execute("INSERT INTO YTDSum (ClientName, LiabilityPeriod) VALUES ('BOTH PLACES', ?)", {QString("0%1/21").arg(i + 1)});
    }

    // The query must give a row, as its first column is read without a check for an empty result.
    long long count(dao::Database& db, const QString& sql) {
        auto rs = db.openDynaset(sql);
        return rs->value(0).toLongLong();
    }
};

}  // namespace

TEST_F(MergeFixture, ClientsInBothFoldersAreLeftOutWithTheirRowsAndListed) {
    QStringList skipped;
    ASSERT_TRUE(AppendClientDatabase(*oldDb, newPath, skipped));
    // The list uses the old database's spelling of the name.
    EXPECT_EQ(skipped, QStringList({"Both Places"}));

    auto newDb = dao::Database::open(newPath);
    EXPECT_EQ(count(*newDb, "SELECT COUNT(*) FROM Client"), 2);
    EXPECT_EQ(count(*newDb, "SELECT COUNT(*) FROM Client WHERE IBTNo = '9999-9999'"), 1);  // its own row kept
    EXPECT_EQ(count(*newDb, "SELECT COUNT(*) FROM ST2Sites"), 1);
    EXPECT_EQ(count(*newDb, "SELECT COUNT(*) FROM ST2Sites WHERE ClientName = 'Acme'"), 1);
    // Year-to-date rows are renumbered, none dropped, none of the skipped client's added.
    EXPECT_EQ(count(*newDb, "SELECT COUNT(*) FROM YTDSum WHERE ClientName = 'Acme'"), 3);
    // Acme's three rows and the two already there make five; the shared client's row in the old
    // database stays out.
    EXPECT_EQ(count(*newDb, "SELECT COUNT(*) FROM YTDSum"), 5);
    // As many different numbers as rows means that no two rows share one.
    EXPECT_EQ(count(*newDb, "SELECT COUNT(DISTINCT RecordNum) FROM YTDSum"), 5);

    // The signature code reads with the new folder's key.
    auto rs = newDb->openDynaset("SELECT eFileSignCode FROM Client WHERE ClientName = 'Acme'");
    const Unprotected code = UnprotectSignCode(DataFolderKey(*newDb), rs->value(0));
    EXPECT_EQ(code.kind, Unprotected::Kind::Decrypted);
    EXPECT_EQ(code.text, "123456");
}

TEST_F(MergeFixture, ASecondMergeAddsNoSecondCopy) {
    QStringList skipped;
    ASSERT_TRUE(AppendClientDatabase(*oldDb, newPath, skipped));
    ASSERT_TRUE(AppendClientDatabase(*oldDb, newPath, skipped));
    // Acme is now in both databases and is skipped too. "Both Places" appears once although the
    // list was passed in already holding it, so the call starts the list afresh.
    EXPECT_EQ(skipped, QStringList({"Acme", "Both Places"}));
    auto newDb = dao::Database::open(newPath);
    EXPECT_EQ(count(*newDb, "SELECT COUNT(*) FROM Client"), 2);
    EXPECT_EQ(count(*newDb, "SELECT COUNT(*) FROM YTDSum"), 5);
}

TEST_F(MergeFixture, ANewDatabaseThatCannotTakeTheClientsGetsNothing) {
    {
        auto newDb = dao::Database::open(newPath);
        // The block closes this connection before the merge opens the same file.
        newDb->dropField("Client", "BankAcctNum");
    }
    QStringList skipped;
    const Status s = AppendClientDatabase(*oldDb, newPath, skipped);
    EXPECT_FALSE(s);
    EXPECT_TRUE(s.message().contains("BankAcctNum"));
    auto newDb = dao::Database::open(newPath);
    // The counts are those the constructor left, one client and two year-to-date rows, so a failed
    // merge leaves no part of itself behind.
    EXPECT_EQ(count(*newDb, "SELECT COUNT(*) FROM Client"), 1);
    EXPECT_EQ(count(*newDb, "SELECT COUNT(*) FROM YTDSum"), 2);
    // The old database is still usable afterwards.
    EXPECT_EQ(count(*oldDb, "SELECT COUNT(*) FROM Client"), 2);
}
