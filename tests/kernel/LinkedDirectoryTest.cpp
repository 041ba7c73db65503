// Links that lead to directories: keys through them, handles on them, listings of them, and
// links that lead nowhere, round in a cycle or too far.

#include <list>
#include <map>
#include <string>

#include "support/SettingsTest.h"
#include "vorn/Database.h"

namespace {

using cosim::testing::firstLine;

class LinkedDirectory : public cosim::testing::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    tree.set("/Settings/Shared/Option", "Quasi-Newton");
    tree.set("/Settings/Shared/Deeper/Count", 3);
    tree.link("/Settings/Transfer/Stabilization", "/Settings/Shared");
    // A chain: a link to a link to the directory.
    tree.link("/Settings/Again", "/Settings/Transfer/Stabilization");
  }
};

TEST_F(LinkedDirectory, KeysResolveThroughALinkAtAnyComponent) {
  const Database transfer("/Settings/Transfer");
  EXPECT_TRUE(tree.exists("/Settings/Transfer/Stabilization/Option"));
  EXPECT_TRUE(transfer.exists("Stabilization/Option"));
  EXPECT_TRUE(transfer.exists("Stabilization/Deeper/Count"));
  EXPECT_TRUE(tree.exists("/Settings/Again/Deeper"));
  EXPECT_FALSE(transfer.exists("Stabilization/Missing"));
  EXPECT_FALSE(transfer.exists("Stabilization//Option"));
  EXPECT_EQ(transfer.type("Stabilization/Option"), "string");
  EXPECT_EQ(tree.type("/Settings/Again/Deeper"), "Directory");
  EXPECT_EQ(tree.type("/Settings/Transfer/Stabilization"), "Directory");

  Database settings("/Settings");
  EXPECT_EQ(settings.find<std::string>("Transfer/Stabilization/Option"), "Quasi-Newton");
  EXPECT_EQ(tree.find<int>("/Settings/Again/Deeper/Count"), 3);
  Database writable("/Settings/Transfer");
  EXPECT_EQ(writable.find<std::string>("Stabilization/Option"), "Quasi-Newton");
  EXPECT_THROW_MESSAGE(writable.find<std::string>("Stabilization/Missing"), Database::NotFound,
                       "Exception: NotFound: find: Stabilization/Missing at /Settings/Transfer");
}

TEST_F(LinkedDirectory, HandlesOpenOnTheDirectoryALinkLeadsTo) {
  Database stabilization("/Settings/Transfer/Stabilization");
  EXPECT_EQ(stabilization.cwd(), "/Settings/Shared");
  EXPECT_EQ(stabilization.find<std::string>("Option"), "Quasi-Newton");
  EXPECT_EQ(Database("/Settings/Again/Deeper").find<int>("Count"), 3);
  EXPECT_THROW(Database("/Settings/Transfer/Stabilization/Option"), Database::NotFound);
}

TEST_F(LinkedDirectory, ListingsShowTheDirectoryWhileItemShowsTheLink) {
  const std::map<std::string, std::string> entries = Database("/Settings").getEntries();
  EXPECT_EQ(entries.at("Again"), "Directory");
  EXPECT_EQ(Database("/Settings/Transfer").getEntries().at("Stabilization"), "Directory");
  EXPECT_EQ(tree.findDirPaths("/Settings/Transfer", false),
            (std::list<std::string>{"/Settings/Transfer/Stabilization"}));
  // The recursive walk lists a link but does not descend through it.
  EXPECT_EQ(
      tree.findDirPaths("/Settings", true),
      (std::list<std::string>{"/Settings/Again", "/Settings/Shared", "/Settings/Shared/Deeper",
                              "/Settings/Transfer", "/Settings/Transfer/Stabilization"}));
  const Database::GenericData* link = tree.item("/Settings/Transfer/Stabilization");
  ASSERT_NE(link, nullptr);
  ASSERT_NE(link->indirection(), nullptr);
  EXPECT_EQ(*link->indirection(), "/Settings/Shared");
  // Through the link, item() reaches the value itself.
  EXPECT_EQ(tree.item("/Settings/Again/Option"), tree.item("/Settings/Shared/Option"));
}

TEST_F(LinkedDirectory, WritesGoThroughTheLinkIntoItsDirectory) {
  tree.set("/Settings/Transfer/Stabilization/Added", 1);
  EXPECT_EQ(tree.find<int>("/Settings/Shared/Added"), 1);
  tree.mkdir("/Settings/Again/Made/Here");
  EXPECT_EQ(tree.type("/Settings/Shared/Made/Here"), "Directory");
  tree.remove("/Settings/Transfer/Stabilization/Added");
  EXPECT_FALSE(tree.exists("/Settings/Shared/Added"));
  // Removing the link keeps what it led to.
  tree.remove("/Settings/Again");
  EXPECT_TRUE(tree.exists("/Settings/Shared/Option"));
  EXPECT_FALSE(tree.exists("/Settings/Again"));
}

// A link on the way that leads nowhere, round in a cycle or through too many links raises
// NotFound saying so: a query must not take it for an absent setting.
TEST_F(LinkedDirectory, BrokenLinksOnTheWayRaiseNotFoundSayingWhy) {
  tree.link("/Settings/Dangling", "/Settings/Nowhere");
  tree.link("/Settings/Ping", "/Settings/Pong");
  tree.link("/Settings/Pong", "/Settings/Ping");
  tree.link("/Settings/Self", "/Settings/Self/Below");
  tree.link("/Settings/Chain0", "/Settings/Shared");
  for (int i = 1; i <= 33; ++i) {
    tree.link("/Settings/Chain" + std::to_string(i), "/Settings/Chain" + std::to_string(i - 1));
  }
  EXPECT_EQ(tree.find<int>("/Settings/Chain31/Deeper/Count"), 3);

  struct Case {
    const char* key;
    const char* why;
  };
  const Case cases[] = {
      {"/Settings/Dangling/Option",
       "the link /Settings/Dangling on the way leads to /Settings/Nowhere, which does not exist"},
      {"/Settings/Ping/Option", "the link /Settings/Ping leads round in a cycle"},
      {"/Settings/Self/Below", "the link /Settings/Self leads round in a cycle"},
      {"/Settings/Chain33/Option", "more than 32 links in a chain, up to /Settings/Chain1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const std::string why = c.why;
    const auto expectWhy = [&why](const auto& read) {
      try {
        read();
        ADD_FAILURE() << "no error";
      } catch (const Database::NotFound& error) {
        EXPECT_NE(firstLine(error.what()).find(why), std::string::npos) << error.what();
      }
    };
    expectWhy([&] { return tree.exists(c.key); });
    expectWhy([&] { return tree.type(c.key); });
    expectWhy([&] { return tree.find<std::string>(c.key); });
    expectWhy([&] { return Database(c.key); });
  }
  // At the end of a key a broken link still exists, as itself; reading it raises.
  EXPECT_TRUE(tree.exists("/Settings/Ping"));
  EXPECT_THROW_MESSAGE(tree.find<int>("/Settings/Ping"), Database::NotFound,
                       "Exception: NotFound: /Settings/Ping: the link /Settings/Ping leads round "
                       "in a cycle at /");
  // A listing shows a broken link as a link, not as a directory.
  const std::map<std::string, std::string> entries = Database("/Settings").getEntries();
  EXPECT_EQ(entries.at("Ping"), "link");
  EXPECT_EQ(entries.at("Dangling"), "link");
  EXPECT_EQ(entries.at("Chain31"), "Directory");
  EXPECT_EQ(entries.at("Chain33"), "link");
}

}  // namespace
