// Filling a tree from the top down: what the filler adds reads back through handles and keys as
// what the write API stores, and a refused addition adds nothing.

#include <map>
#include <string>
#include <vector>

#include "support/SettingsTest.h"
#include "vorn/Database.h"

namespace {

using Filler = Database::Filler;

class FillerTest : public cosim::testing::SettingsTest {};

TEST_F(FillerTest, WhatItAddsReadsBackAsTheWriteApiStoresIt) {
  Database::rebuild([] {
    Database::Directory* settings = Filler::addDirectory(*Filler::root(), "Settings");
    Database::Directory* transfer = Filler::addDirectory(*settings, "Transfer");
    Filler::addValue(*transfer, "Option", std::string("Quasi-Newton"));
    Filler::addValue(*transfer, "Count", 3);
    Filler::addValue(*transfer, "Factor", 0.5);
    Filler::addValue(*transfer, "On", true);
    Filler::addValue(*transfer, "Names", std::vector<std::string>{"a", "b"});
    Filler::addLink(*settings, "Again", "/Settings/Transfer");
    // More children than a directory is searched by: the rest are found through the index.
    for (int i = 0; i < 40; ++i) Filler::addValue(*settings, "Value" + std::to_string(i), i);
    EXPECT_TRUE(Filler::holds(*settings, "Value39"));
    EXPECT_TRUE(Filler::holds(*transfer, "Count"));
    EXPECT_FALSE(Filler::holds(*transfer, "count"));
  });
  Database transfer("/Settings/Transfer");
  EXPECT_EQ(transfer.cwd(), "/Settings/Transfer");
  EXPECT_EQ(transfer.find<std::string>("Option"), "Quasi-Newton");
  EXPECT_EQ(tree.find<int>("/Settings/Transfer/Count"), 3);
  EXPECT_EQ(Database("/Settings").find<double>("Transfer/Factor"), 0.5);
  EXPECT_EQ(Database("/Settings/Again").find<int>("Count"), 3);
  EXPECT_EQ(tree.find<int>("/Settings/Value39"), 39);
  const std::map<std::string, std::string> expected{{"Count", "int"},
                                                    {"Factor", "double"},
                                                    {"Names", "vector<string>"},
                                                    {"On", "bool"},
                                                    {"Option", "string"}};
  EXPECT_EQ(transfer.getEntries(), expected);
  // A directory made by the filler takes writes through the API like any other.
  transfer.set("Later", 1);
  transfer.mkdir("Deeper");
  EXPECT_EQ(tree.find<int>("/Settings/Transfer/Later"), 1);
  EXPECT_EQ(tree.type("/Settings/Transfer/Deeper"), "Directory");
}

TEST_F(FillerTest, RefusesWhatNoDirectoryCanHoldAndAddsNothing) {
  Database::Directory* settings = nullptr;
  Database::rebuild([&] { settings = Filler::addDirectory(*Filler::root(), "Settings"); });
  Filler::addValue(*settings, "Count", 1);
  EXPECT_THROW_MESSAGE(Filler::addValue(*settings, "Count", 2), Database::WrongType,
                       "Exception: WrongType: add: Count exists already at /Settings/");
  EXPECT_THROW_MESSAGE(Filler::addDirectory(*settings, "Count"), Database::WrongType,
                       "Exception: WrongType: add: Count exists already at /Settings/");
  EXPECT_THROW_MESSAGE(Filler::addValue(*settings, "a/b", 2), Database::NotFound,
                       "Exception: NotFound: add: invalid name a/b at /Settings/");
  EXPECT_THROW_MESSAGE(Filler::addDirectory(*settings, ""), Database::NotFound,
                       "Exception: NotFound: add: invalid name  at /Settings/");
  EXPECT_THROW_MESSAGE(
      Filler::addLink(*settings, "Link", "Settings/Count"), Database::NotFound,
      "Exception: NotFound: add: Link, invalid target Settings/Count at /Settings/");
  EXPECT_EQ(tree.find<int>("/Settings/Count"), 1);
  EXPECT_EQ(Database("/Settings").getEntries().size(), 1U);
}

// A tree replaced as a whole destroys only its values that hold memory of their own; once a
// value was replaced or removed on its own, the whole tree is walked instead. Either way the
// next tree reads back whole, and the sanitizers' leak check finds nothing left behind.
TEST_F(FillerTest, TreesReplacedAsAWholeLeaveNothingBehind) {
  const std::string longText(100, 'x');
  auto fill = [&](int generation) {
    Database::rebuild([&] {
      Database::Directory* settings = Filler::addDirectory(*Filler::root(), "Settings");
      Filler::addValue(*settings, "Short", std::string("short"));
      Filler::addValue(*settings, "Long", longText + std::to_string(generation));
      Filler::addValue(*settings, "List", std::vector<std::string>{longText, "b"});
      Filler::addValue(*settings, "Numbers", std::vector<int>{1, 2});
      Filler::addLink(*settings, "Link", "/Settings/" + longText);
      // A child list too long for the store's size classes, in a block of its own.
      for (int i = 0; i < 200; ++i) Filler::addValue(*settings, "V" + std::to_string(i), i);
    });
  };
  fill(1);
  fill(2);
  EXPECT_EQ(tree.find<std::string>("/Settings/Long"), longText + "2");
  EXPECT_EQ(tree.find<int>("/Settings/V199"), 199);
  tree.set("/Settings/Long", std::string("replaced in its block"));
  tree.remove("/Settings/V7");
  fill(3);
  EXPECT_EQ(tree.find<std::string>("/Settings/Long"), longText + "3");
  EXPECT_EQ(tree.find<int>("/Settings/V7"), 7);
  EXPECT_EQ(tree.type("/Settings/List"), "vector<string>");
  Database::clear();
  EXPECT_FALSE(tree.exists("/Settings"));
}

}  // namespace
