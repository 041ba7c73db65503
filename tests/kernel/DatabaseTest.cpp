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
