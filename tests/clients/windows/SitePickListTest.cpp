// The site pick list as a window's list control shows it after the site pick list routine filled it:
// its four columns with their headers and widths, its search settings and one row per site.
#include <gtest/gtest.h>

#include <QWidget>

#include "clients/ClientSites.h"
#include "clients/windows/ClientWindows.h"
#include "controls/PickCombo.h"
#include "core/Globals.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "support/ClientDatabase.h"
#include "support/TestFolder.h"

namespace vesk {
namespace {

// Builds a small client database with one client and three sites, opens the shared site recordset
// on it, and checks what the fill routine puts into the pick list found in the window. The
// recordset works on the fixture's database, so it is opened after the rows are in and closed in
// TearDown, while that database is still open. The window owns the list; the fixture keeps a plain
// pointer to it.
class SitePickListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::copyEmptyClientDatabase(folder.file("vesk_il.cdb")));
        db = dao::Database::open(folder.file("vesk_il.cdb"));
        db->execute("INSERT INTO Client (ClientName, MultiLoc) VALUES ('Shops', 1)");
        const QString sql = "INSERT INTO ST2Sites (SiteName, ClientName, LocCode, ST1_1, ST1_4a, ST1_4b) VALUES (?, ?, ?, ?, ?, ?)";
        // Sites go in out of name order, so sorted rows can't come from insertion order. This one
        // has null amounts, which show as empty columns; Corner has zeros, which show as 0.
        db->execute(sql, {QString("Store 2"), QString("Shops"), QString("016-0001-1 002 CHICAGO"), QVariant(), QVariant(), QVariant()});
        db->execute(sql, {QString("Store 1"), QString("Shops"), QString("016-0001-1 001 CHICAGO"), 12345, 10000, 625});
        db->execute(sql, {QString("Corner"), QString("Shops"), QString("016-0001-1 003 CHICAGO"), 0, 0, 0});
        gbl().gblClientName = "Shops";
        OpenClientSites(db.get());
        list = new controls::PickCombo(&window);
        list->setObjectName("fpCombo1");
        setSitePickListResolver(sitePickListOf);
    }
    void TearDown() override { CloseClientSites(); }

    test::TestFolder folder;
    std::unique_ptr<dao::Database> db;
    QWidget window;
    controls::PickCombo* list = nullptr;
};

TEST_F(SitePickListTest, FourColumnsWithTheirHeadersAndWidthsAndOneRowPerSiteByName) {
    // Leftover text gives the later check for an empty text something to prove: the fill must
    // clear it.
    list->setText("typed");
    FillSitePickList(&window);

    struct Column {
        const char* header;
        double width;
    };
    const Column columns[] = {{"Site Name", 30}, {"Total Receipts", 16}, {"Taxable (4a)", 14}, {"Tax (4b)", 11}};
    ASSERT_EQ(list->Columns(), 4);
    EXPECT_TRUE(list->ColumnHeaderShow());
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        // The header and width getters take no column argument; they answer for the column chosen
        // here.
        list->setCol(c);
        EXPECT_EQ(list->ColHeaderText(), columns[c].header);
        EXPECT_EQ(list->ColWidth(), columns[c].width);
    }
    EXPECT_TRUE(list->gridLines());
    EXPECT_EQ(list->ListWidth(), 5600);
    EXPECT_EQ(list->AutoSearch(), 2);
    EXPECT_TRUE(list->AutoSearchFill());
    EXPECT_EQ(list->AutoSearchFillDelay(), 1);
    EXPECT_EQ(list->ColumnEdit(), 0);
    EXPECT_EQ(list->ColumnSearch(), 0);

    const QStringList rows{"Corner\t0\t0\t0", "Store 1\t12345\t10000\t625", "Store 2\t\t\t"};
    ASSERT_EQ(list->ListCount(), rows.size());
    for (int r = 0; r < rows.size(); ++r) EXPECT_EQ(list->List(r), rows[r]) << r;
    EXPECT_EQ(list->text(), "");
    EXPECT_EQ(list->ListIndex(), -1);
    // The fill leaves the shared recordset before its first record, so code that reads a site
    // afterwards must move to one first.
    EXPECT_FALSE(rsClientSites()->hasCurrent());
    EXPECT_TRUE(rsClientSites()->bof());

    // A second fill rebuilds the list: no row twice.
    FillSitePickList(&window);
    EXPECT_EQ(list->ListCount(), rows.size());
}

}  // namespace
}  // namespace vesk
