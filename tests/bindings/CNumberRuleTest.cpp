// The C setters store numbers as the loader stores the same number written in a file, and the
// listing names each member with its kind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NumberRuleCases.h"
#include "cosim/CosimulationSettingsC.h"
#include "support/SettingsTest.h"
#include "vorn/Database.h"

namespace {

using cosim::testing::SettingsTest;

class CNumberRule : public SettingsTest {};

// The case list is built before the loop because building it loads files into the same tree and
// clears it. A "1" goes through the int setter and a "2.0" through the double setter, whatever the
// key's own kind, so the stored type has to come from the rule and not from the setter called.
TEST_F(CNumberRule, StoresWhatTheLoaderStoresAtEveryNumberKey) {
  const std::vector<cosim::testing::NumberRuleCase> cases = cosim::testing::numberRuleCases();
  // An empty list would let the loop pass without checking anything.
  ASSERT_GT(cases.size(), 10U);
  for (const cosim::testing::NumberRuleCase& rule : cases) {
    SCOPED_TRACE(rule.path + " = " + rule.literal);
    // The last two cases share the path "/Settings/Unknown", so an item left from one would still
    // be there for the other.
    Database::clear();
    const bool integer = rule.literal == "1";
    ASSERT_EQ(integer ? cosim_settings_set_int(rule.path.c_str(), 1)
                      : cosim_settings_set_double(rule.path.c_str(), 2.0),
              COSIM_OK);
    ASSERT_EQ(tree.type(rule.path), rule.type);
    // The type is checked, so the item is the value of that type.
    const Database::GenericData* item = tree.item(rule.path);
    // The int is widened to double, which holds 1 and 2 exactly, so one comparison serves both
    // types.
    const double stored = rule.type == "int"
                              ? static_cast<const Database::Data<int>*>(item)->value()
                              : static_cast<const Database::Data<double>*>(item)->value();
    EXPECT_EQ(stored, integer ? 1.0 : 2.0);
  }
}

// The items of "list", which is then released.
std::vector<std::string> items(cosim_list* list) {
  // Stays 0 if the call fails without writing it; the names then come back empty and the caller's
  // comparison fails.
  size_t count = 0;
  EXPECT_EQ(cosim_list_count(list, &count), COSIM_OK);
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i) {
    // Room for the names listed here, the longest being "CouplingParticipant" with 19 characters.
    // The string is built from the reported length and not from a terminator.
    char buffer[64];
    size_t length = 0;
    EXPECT_EQ(cosim_list_item(list, i, buffer, sizeof buffer, &length), COSIM_OK);
    names.emplace_back(buffer, length);
  }
  // The caller's pointer is dead from here on, which is why the tests reuse the variable for the
  // next listing.
  cosim_list_free(list);
  return names;
}

class CListing : public SettingsTest {};

TEST_F(CListing, NamesEachMemberWithItsKind) {
  tree.set("/Settings/EndTime", 1.5);
  tree.set("/Settings/NumberOfSteps", 3);
  tree.set("/Settings/Names", std::vector<std::string>{"a"});
  tree.mkdir("/Settings/CouplingParticipant/P");
  // One link leads to a directory and one to a value: the first is listed as "Directory", the
  // second as "link".
  tree.link("/Settings/Alias", "/Settings/CouplingParticipant");
  tree.link("/Settings/Step", "/Settings/NumberOfSteps");
  cosim_list* names = nullptr;
  cosim_list* kinds = nullptr;
  ASSERT_EQ(cosim_settings_list("/Settings", &names, &kinds), COSIM_OK);
  // Names and kinds are parallel lists: the third name, "EndTime", goes with the third kind,
  // "double".
  EXPECT_EQ(items(names), (std::vector<std::string>{"Alias", "CouplingParticipant", "EndTime",
                                                    "Names", "NumberOfSteps", "Step"}));
  EXPECT_EQ(items(kinds), (std::vector<std::string>{"Directory", "Directory", "double",
                                                    "vector<string>", "int", "link"}));
  // Through the link, and relative to the root.
  ASSERT_EQ(cosim_settings_list("Settings/Alias", &names, &kinds), COSIM_OK);
  EXPECT_EQ(items(names), std::vector<std::string>{"P"});
  EXPECT_EQ(items(kinds), std::vector<std::string>{"Directory"});
}

TEST_F(CListing, RefusesWhatIsNoDirectory) {
  tree.set("/Settings/EndTime", 1.5);
  cosim_list* names = nullptr;
  cosim_list* kinds = nullptr;
  for (const char* path : {"/Settings/Nothing", "/Settings/EndTime"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(cosim_settings_list(path, &names, &kinds), COSIM_NOT_FOUND);
    EXPECT_EQ(names, nullptr);
    EXPECT_EQ(kinds, nullptr);
  }
  EXPECT_EQ(cosim_settings_list(nullptr, &names, &kinds), COSIM_INVALID_ARGUMENT);
  EXPECT_EQ(cosim_settings_list("/", &names, nullptr), COSIM_INVALID_ARGUMENT);
  // One missing output refuses the whole call, so the other list is not handed out either.
  EXPECT_EQ(names, nullptr);
}

}  // namespace
