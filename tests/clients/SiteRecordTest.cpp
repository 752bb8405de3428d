// Site identity: the stored location text and saving sites with the duplicate rules of ST2Sites.
#include <gtest/gtest.h>

#include <QFile>

#include "clients/SiteRecord.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "support/TestFolder.h"
#include "support/ClientDatabase.h"

namespace vesk::clients {
namespace {

// Checks how a site's identity is stored: location code, site code and town joined into one text
// and split again, and a row save that answers Saved or Duplicate. The save cases run as one
// sequence on a temporary copy of the empty client database, so later expectations rest on the
// rows that earlier steps wrote.
TEST(SiteLocCode, JoinedAndReadBack) {
    const QString stored = siteLocCodeText("016-0001-1", "001", "A VERY LONG LOCATION NAME");
    EXPECT_EQ(stored, "016-0001-1 001 A VERY LONG LOCATION NAME");
    const SiteLocParts parts = splitSiteLocCode(stored);
    EXPECT_EQ(parts.locCode, "016-0001-1");
    EXPECT_EQ(parts.siteCode, "001");
    // Joining keeps the full 25-character town, but splitting gives back its first 19 characters,
    // so a long name does not survive the round trip.
    EXPECT_EQ(parts.townName, "A VERY LONG LOCATIO");
    EXPECT_EQ(parts.townName.size(), 19);
    EXPECT_EQ(splitSiteLocCode("").locCode, "");
}

TEST(SiteSave, DuplicateNamesAndLocationPairsAreRefused) {
    test::TestFolder folder;
    ASSERT_TRUE(test::copyEmptyClientDatabase(folder.file("vesk_il.cdb")));
    auto db = dao::Database::open(folder.file("vesk_il.cdb"));
    db->execute("INSERT INTO Client (ClientName, MultiLoc) VALUES ('Multi', 1)");
    db->execute("INSERT INTO Client (ClientName, MultiLoc) VALUES ('Other', 1)");
    auto rs = db->openDynaset("SELECT ST2Sites.* FROM ST2Sites WHERE ClientName = ? ORDER BY SiteName",
                              {QString("Multi")}, "ST2Sites");
    SiteIdentity site{"Store 1", "Multi", "1 Main", "", "", "", "016-0001-1", "001", "CHICAGO", "XRDCH.X", 0};
    // The last argument is true to add a row and false to change the recordset's current one.
    ASSERT_EQ(saveSiteIdentity(*rs, site, true).outcome, SiteSaveOutcome::Saved);
    EXPECT_EQ(rs->value("SiteName").toString(), "Store 1");

    SiteIdentity sameName = site;
    // With site code 002 the location pair is new, so the name "Store 1" alone causes the refusal.
    // The next case turns this round: a new name with the old pair 016-0001-1 and 001.
    sameName.SiteCode = "002";
    EXPECT_EQ(saveSiteIdentity(*rs, sameName, true).outcome, SiteSaveOutcome::Duplicate);
    SiteIdentity samePair = site;
    samePair.SiteName = "Store 2";
    EXPECT_EQ(saveSiteIdentity(*rs, samePair, true).outcome, SiteSaveOutcome::Duplicate);
    samePair.SiteCode = "002";
    EXPECT_EQ(saveSiteIdentity(*rs, samePair, true).outcome, SiteSaveOutcome::Saved);
    // Another client may use the same name and location.
    auto other = db->openDynaset("SELECT ST2Sites.* FROM ST2Sites WHERE ClientName = ?", {QString("Other")}, "ST2Sites");
    SiteIdentity elsewhere = site;
    elsewhere.ClientName = "Other";
    EXPECT_EQ(saveSiteIdentity(*other, elsewhere, true).outcome, SiteSaveOutcome::Saved);

    // Editing keeps the name; address, location, code and flag change.
    rs->requery();
    // The edit goes to the row found here. "Renamed" matches no row and is not written, so the row
    // count stays at two.
    rs->findFirst("SiteName", QString("Store 1"));
    SiteIdentity edit = site;
    edit.SiteName = "Renamed";
    edit.Addr1 = "2 Elm";
    edit.StClairMEDFlag = 1;
    edit.GenRateX = "XRTCH.X";
    ASSERT_EQ(saveSiteIdentity(*rs, edit, false).outcome, SiteSaveOutcome::Saved);
    auto check = db->openDynaset("SELECT * FROM ST2Sites WHERE ClientName = 'Multi' ORDER BY SiteName");
    EXPECT_EQ(check->value("SiteName").toString(), "Store 1");
    EXPECT_EQ(check->value("Addr1").toString(), "2 Elm");
    EXPECT_EQ(check->value("StClairMEDFlag").toInt(), 1);
    EXPECT_EQ(check->value("GenRateX").toString(), "XRTCH.X");
    EXPECT_EQ(check->recordCount(), 2);
}

}  // namespace
}  // namespace vesk::clients
