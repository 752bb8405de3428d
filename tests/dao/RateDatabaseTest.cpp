// The rate database the build makes from the repository's rate file, read as the rate chooser reads it.
#include <gtest/gtest.h>

#include "dao/Database.h"
#include "dao/Recordset.h"
#include "support/StagedFiles.h"

namespace vesk::dao {
namespace {

class RateDatabaseTest : public ::testing::Test {
protected:
    std::unique_ptr<Database> db = Database::open(test::stagedFile("st25.mdb"), Access::ReadOnly);
};

TEST_F(RateDatabaseTest, EveryLocationIsThereWithItsRatesAsFractions) {
    const QString query = QStringLiteral(
        "SELECT LocCode, TownName, County, GenMerchRate, FoodRate, GenMerchRateHigh FROM ST25 WHERE LocCode = ?");
    const struct {
        const char* locCode;
        const char* town;
        QVariant general, food, high;
    } cases[] = {
        {"016-0001-1", "CHICAGO", 0.1025, 0.0225, 0.1025},
        {"022-0068-6", "CHICAGO", 0.0825, 0.0175, 0.0825},
        {"082-0052-1", "ALORTON", 0.066, 0.01, 0.0735},   // Metro-East: the district's rate beside
        {"001-0001-3", "QUINCY", {}, {}, {}},             // rate varies by address
        {"014-0024-1", "CENTRALIA", {}, {}, {}},          // 2021 rate unknown
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locCode);
        auto rs = db->openDynaset(query, {QString::fromLatin1(c.locCode)});
        rs->moveLast();
        EXPECT_EQ(rs->value("TownName").toString(), c.town);
        EXPECT_EQ(rs->value("GenMerchRate"), c.general);
        EXPECT_EQ(rs->value("FoodRate"), c.food);
        EXPECT_EQ(rs->value("GenMerchRateHigh"), c.high);
    }
    auto unknown = db->openDynaset(query, {QStringLiteral("999-9999-9")});
    EXPECT_THROW(unknown->moveLast(), DaoError);
}

TEST_F(RateDatabaseTest, TheTownListKeysSeekTheRateTable) {
    auto towns = db->openTable("TownList", Access::ReadOnly);
    auto rates = db->openTable("ST25", Access::ReadOnly);
    EXPECT_EQ(towns->recordCount(), 1543);
    EXPECT_EQ(rates->recordCount(), 1543);
    rates->setIndex("PrimaryKey");
    QString previous;
    int rows = 0;
    for (; !towns->eof(); towns->moveNext(), ++rows) {
        const QString town = towns->value("TownName").toString();
        ASSERT_LE(previous, town);  // stored in name order, as the pick list shows them
        previous = town;
        if (rows % 97 != 0) continue;
        rates->seek("=", towns->value("ID").toString());  // the pick list hands the key over as text
        ASSERT_FALSE(rates->noMatch());
        EXPECT_EQ(rates->value("LocCode"), towns->value("LocCode"));
    }
    EXPECT_EQ(rows, 1543);
    EXPECT_THROW(towns->edit(), DaoError);
}

}  // namespace
}  // namespace vesk::dao
