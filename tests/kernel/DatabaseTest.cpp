#include "vorn/Database.h"

#include "support/SettingsTest.h"

namespace {

using cosim::testing::SettingsTest;
using DatabaseStore = SettingsTest;

TEST_F(DatabaseStore, StoresAndListsValues) {
  tree.set("/Settings/A", 1);
  tree.mkdir("/Settings/Dir");
  const Database settings("/Settings");
  EXPECT_TRUE(settings.exists("A"));
  EXPECT_EQ(settings.getEntries().at("Dir"), "Directory");
  EXPECT_EQ(settings.getEntries().at("A"), "int");
}

}  // namespace

namespace {

TEST_F(DatabaseStore, RebuildKeepsTheOldTreeWhenFillingFails) {
  tree.set("/Settings/Kept", std::string("old"));
  EXPECT_THROW(Database::rebuild([] {
                 Database root;
                 root.set("/Settings/New", 2);
                 throw std::runtime_error("bad file");
               }),
               std::runtime_error);
  Database settings("/Settings");
  EXPECT_EQ(settings.getEntries().size(), 1u);
  EXPECT_EQ(settings.find<std::string>("Kept"), "old");
  EXPECT_FALSE(Database().exists("/Settings/New"));

  Database::rebuild([] { Database().set("/Settings/New", 2); });
  EXPECT_FALSE(Database().exists("/Settings/Kept"));
  EXPECT_TRUE(Database().exists("/Settings/New"));
}

}  // namespace
