// Handles whose directory is gone: removed, cleared, or replaced by a rebuild. Every operation
// through one raises NotFound naming its directory, and never reads freed memory (the address
// sanitizer checks that in the pooled memory too).

#include <functional>
#include <stdexcept>
#include <string>

#include "support/SettingsTest.h"
#include "vorn/Database.h"

namespace {

using cosim::testing::firstLine;

class StaleHandle : public cosim::testing::SettingsTest {};

const char kGone[] =
    "Exception: NotFound: the directory of this handle is gone: removed, emptied by clear, or "
    "replaced by a new tree at ";

// Every operation of a handle, each expected to raise NotFound naming "path".
void expectStale(Database& handle, const std::string& path) {
  const std::string expected = kGone + path;
  const std::function<void()> operations[] = {
      [&] { handle.cwd(); },
      [&] { handle.exists("c"); },
      [&] { handle.exists("/Settings"); },
      [&] { handle.getEntries(); },
      [&] { handle.type("c"); },
      [&] { handle.item("c"); },
      [&] { handle.findDirPaths("c", false); },
      [&] { handle.find<int>("c"); },
      [&] { handle.find<int>("/Settings/Other"); },
      [&] { handle.set("c", 2); },
      [&] { handle.mkdir("d"); },
      [&] { handle.link("l", "/Settings"); },
      [&] { handle.remove("c"); },
      [&] { handle.remove("/Settings/Other"); },
      [&] { handle.mkdir("/Settings/Made"); },
      [&] { handle.set("/Settings/Made", 1); },
  };
  int i = 0;
  for (const auto& operation : operations) {
    SCOPED_TRACE("operation " + std::to_string(i++));
    EXPECT_THROW_MESSAGE(operation(), Database::NotFound, expected);
  }
  // Copies stay safe to make and to destroy, and are stale too.
  Database copy = handle;
  EXPECT_THROW_MESSAGE(copy.cwd(), Database::NotFound, expected);
}

TEST_F(StaleHandle, RemovedDirectoryAndItsSubtree) {
  tree.set("/a/b/c", 1);
  tree.set("/Settings/Other", 2);
  Database b("/a/b");
  Database a("/a");
  Database kept("/Settings");
  tree.remove("/a");
  expectStale(b, "/a/b");
  expectStale(a, "/a");
  EXPECT_EQ(kept.find<int>("Other"), 2);
  // The same path made again is another directory: the old handle stays stale.
  tree.set("/a/b/c", 3);
  expectStale(b, "/a/b");
  EXPECT_EQ(Database("/a/b").find<int>("c"), 3);
}

TEST_F(StaleHandle, RemovingAValueKeepsHandles) {
  tree.set("/a/b/c", 1);
  tree.set("/a/b/d", 2);
  Database b("/a/b");
  tree.remove("/a/b/c");
  EXPECT_EQ(b.find<int>("d"), 2);
  EXPECT_FALSE(b.exists("c"));
}

TEST_F(StaleHandle, ClearedTree) {
  tree.set("/a/b/c", 1);
  Database b("/a/b");
  Database root;
  Database::clear();
  expectStale(b, "/a/b");
  // Handles on the root stay usable.
  EXPECT_TRUE(root.getEntries().empty());
  root.set("/a/b/c", 2);
  EXPECT_EQ(root.find<int>("/a/b/c"), 2);
  expectStale(b, "/a/b");
}

TEST_F(StaleHandle, RebuiltTree) {
  tree.set("/a/b/c", 1);
  Database b("/a/b");
  Database::rebuild([] { Database().set("/a/b/c", 2); });
  expectStale(b, "/a/b");
  Database rebuilt("/a/b");
  EXPECT_EQ(rebuilt.find<int>("c"), 2);

  // A rebuild that fails gives the previous tree back, and its handles work again; a handle
  // opened inside the failed fill does not.
  Database insideFill;
  EXPECT_THROW(Database::rebuild([&] {
                 Database().set("/a/x/y", 3);
                 insideFill = Database("/a/x");
                 throw std::runtime_error("bad file");
               }),
               std::runtime_error);
  EXPECT_EQ(rebuilt.find<int>("c"), 2);
  expectStale(insideFill, "/a/x");
}

TEST_F(StaleHandle, HandlesOpenedBeforeARebuildAreOutOfReachDuringItsFill) {
  tree.set("/a/b/c", 1);
  Database b("/a/b");
  Database::rebuild([&] {
    Database().set("/a/b/c", 2);
    EXPECT_THROW(b.find<int>("c"), Database::NotFound);
  });
}

TEST_F(StaleHandle, LongPathIsNamedByItsStartAndEnd) {
  const std::string path = "/Start" + std::string(500, 'm') + "End";
  tree.mkdir(path);
  Database handle(path);
  tree.remove(path);
  try {
    handle.cwd();
    ADD_FAILURE() << "no error";
  } catch (const Database::NotFound& error) {
    const std::string line = firstLine(error.what());
    EXPECT_NE(line.find("at /Startmmm"), std::string::npos) << line;
    EXPECT_NE(line.find("mmmEnd"), std::string::npos) << line;
    EXPECT_NE(line.find("bytes cut"), std::string::npos) << line;
    EXPECT_LT(line.size(), 400u) << line;
  }
}

// A fill that empties the tree it fills: the previous tree must survive in the pool, to be
// put back when the fill fails.
TEST_F(StaleHandle, ClearInsideARebuildFill) {
  tree.set("/Settings/Kept", std::string(100, 'k'));
  EXPECT_THROW(Database::rebuild([] {
                 Database().set("/Settings/New/Value", 1);
                 Database::clear();
                 Database().set("/Settings/Newer", 2);
                 throw std::runtime_error("bad file");
               }),
               std::runtime_error);
  EXPECT_EQ(tree.find<std::string>("/Settings/Kept"), std::string(100, 'k'));
  EXPECT_FALSE(tree.exists("/Settings/Newer"));

  Database::rebuild([] {
    Database().set("/Settings/New/Value", 1);
    Database::clear();
    Database().set("/Settings/Newer", 2);
  });
  EXPECT_FALSE(tree.exists("/Settings/Kept"));
  EXPECT_FALSE(tree.exists("/Settings/New"));
  EXPECT_EQ(tree.find<int>("/Settings/Newer"), 2);
}

}  // namespace
