// The settings store keeps the registry's rules: text values, defaults for missing keys only.
#include <gtest/gtest.h>

#include "platform/SettingsStore.h"
#include "support/TestFolder.h"

using namespace vesk;

// Saves, reads and deletes keys in a store file under the test folder's home; each read depends on
// the saves made before it in the same test.
TEST(SettingsStore, MissingKeyGivesDefaultEmptyKeyGivesEmptyText) {
    test::TestFolder folder;
    EXPECT_TRUE(settingsStoreFile().startsWith(folder.home()));
    EXPECT_EQ(GetSetting("DataPath", "dflt"), "dflt");
    ASSERT_TRUE(SaveSetting("DataPath", ""));
    EXPECT_TRUE(HasSetting("DataPath"));
    EXPECT_EQ(GetSetting("DataPath", "dflt"), "");
    ASSERT_TRUE(SaveSetting("Copies", " 1 "));
    EXPECT_EQ(GetSetting("Copies", "2"), " 1 ");
    ASSERT_TRUE(SaveSetting("Prep1", "A, B = C; \"D\" [E]"));
    EXPECT_EQ(GetSetting("Prep1"), "A, B = C; \"D\" [E]");
    DeleteSetting("Copies");
    // Deletion restores the missing state, so the caller's default 2 comes back.
    EXPECT_EQ(GetSetting("Copies", "2"), "2");
}
