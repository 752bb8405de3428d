// The site recordsets of a multi-site client and the site pick list, on a real client database.
#include <gtest/gtest.h>

#include <QFile>

#include "core/Globals.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "clients/ClientSites.h"
#include "support/Fakes.h"
#include "support/TestFolder.h"
#include "support/ClientDatabase.h"

namespace vesk {
namespace {

class RecordingSiteList : public SitePickList {
public:
    void Clear() override { rows.clear(); cleared = true; }
    void setUpSiteColumns() override { columnsSet = true; }  // the columns themselves: SitePickListTest, on the real list
    void addRow(const QString& row) override { rows << row; }
    void setText(const QString& t) override { text = t; }
    QStringList rows;
    QString text = "typed";
    bool cleared = false, columnsSet = false;
};

class ClientSitesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::copyEmptyClientDatabase(folder.file("vesk_il.cdb")));
        db = dao::Database::open(folder.file("vesk_il.cdb"));
        db->execute("INSERT INTO Client (ClientName, MultiLoc) VALUES (?, 1)", {QString("Joe's Shops")});
        db->execute("INSERT INTO Client (ClientName, MultiLoc) VALUES ('Empty', 1)");
    }
    void TearDown() override { CloseClientSites(); }
    void site(const QString& name, const QVariant& st4, const QVariant& st11) {
        db->execute("INSERT INTO ST2Sites (SiteName, ClientName, LocCode, ST4Flag, ST1_1, ST1_4a) VALUES (?, ?, ?, ?, ?, ?)",
                    {name, QString("Joe's Shops"), QString("016-0001-1 %1 CHICAGO").arg(name.left(3)), st4, st11, 12.5});
    }
    test::TestFolder folder;
    std::unique_ptr<dao::Database> db;
};

TEST_F(ClientSitesTest, NoSitesWarnsEveryTime) {
    test::ScriptedMessageBoxes boxes;
    boxes.answer(vbOK).answer(vbOK);
    gbl().gblClientName = "Empty";
    OpenClientSites(db.get());
    OpenClientSites(db.get());
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].title, "ST-2 Client Setup");
    EXPECT_EQ(boxes.shown()[0].text, "ST-2 Client has no sites. Set up at least 2 sites.");
    EXPECT_TRUE(gbl().gblST2NoSites);
    ASSERT_NE(rsClientSites(), nullptr);
    EXPECT_EQ(rsClientSites()->recordCount(), 0);
    EXPECT_EQ(rsST4Sites(), nullptr);
}

// Another client's sites never stay open under the next client's name: a site query that fails closes
// both recordsets, and a client without sites has no ST-4 sites of the client before.
TEST_F(ClientSitesTest, AFailedOrEmptyReadLeavesNoEarlierClientsSitesOpen) {
    site("B site", 1, 1000);
    gbl().gblClientName = "Joe's Shops";
    OpenClientSites(db.get());
    ASSERT_NE(rsClientSites(), nullptr);
    ASSERT_NE(rsST4Sites(), nullptr);

    auto other = dao::Database::open(folder.file("vesk_il.cdb"));
    ASSERT_TRUE(other);
    db->setBusyTimeout(0);  // the lock is not let go: no need to wait for it
    other->execute("BEGIN EXCLUSIVE");  // another program holds the database
    gbl().gblClientName = "Empty";
    EXPECT_THROW(OpenClientSites(db.get()), dao::DaoError);
    EXPECT_EQ(rsClientSites(), nullptr);
    EXPECT_EQ(rsST4Sites(), nullptr);
    other->execute("COMMIT");

    gbl().gblClientName = "Joe's Shops";
    OpenClientSites(db.get());
    ASSERT_NE(rsST4Sites(), nullptr);
    test::ScriptedMessageBoxes boxes;
    boxes.answer(vbOK);
    gbl().gblClientName = "Empty";
    OpenClientSites(db.get());
    ASSERT_NE(rsClientSites(), nullptr);
    EXPECT_EQ(rsClientSites()->recordCount(), 0);
    EXPECT_EQ(rsST4Sites(), nullptr) << "the ST-4 sites of Joe's Shops stayed open for Empty";
}

TEST_F(ClientSitesTest, SitesInNameOrderWithTheST4Ones) {
    site("B site", 1, 1000);
    site("A site", 0, QVariant());
    site("C site", QVariant(), 30);
    gbl().gblClientName = "Joe's Shops";  // an apostrophe selects like any other name
    OpenClientSites(db.get());
    EXPECT_FALSE(gbl().gblST2NoSites);
    dao::Recordset& rs = *rsClientSites();
    EXPECT_FALSE(rs.hasCurrent());
    EXPECT_EQ(rs.recordCount(), 3);
    rs.moveFirst();
    EXPECT_EQ(rs.value("SiteName").toString(), "A site");
    ASSERT_NE(rsST4Sites(), nullptr);
    EXPECT_EQ(rsST4Sites()->recordCount(), 1);
    EXPECT_EQ(rsST4Sites()->value("SiteName").toString(), "B site");

    // The site window edits through rsClientSites.
    rs.edit();
    rs.setValue("Addr1", "1 Main");
    rs.update();
    EXPECT_EQ(db->openDynaset("SELECT Addr1 FROM ST2Sites WHERE SiteName = 'A site'")->value(0).toString(), "1 Main");

    RecordingSiteList list;
    FillSitePickList(list);
    EXPECT_TRUE(list.cleared);
    EXPECT_TRUE(list.columnsSet);
    EXPECT_EQ(list.text, "");
    EXPECT_EQ(list.rows, (QStringList{"A site\t\t12.50\t", "B site\t1000\t12.50\t", "C site\t30\t12.50\t"}));
    EXPECT_FALSE(rs.hasCurrent());
    EXPECT_TRUE(rs.bof());
}

}  // namespace
}  // namespace vesk
