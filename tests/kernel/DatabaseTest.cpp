/*
 * Exercises the in-memory tree of typed values, directories and links that Database handles read
 * and write. Tests mostly write through the fixture's tree member with absolute keys, then read
 * back through freshly opened handles, so agreement shows that both work on one shared store. The
 * static calls rebuild and clear swap or empty that store as a whole, for every handle at once.
 * Several tests compare a complete listing of /Settings, so each needs to start with nothing else
 * there. Refusals are checked by exception type, by the key or path named in the message, and by
 * what the tree holds afterwards.
 */
#include <algorithm>
#include <functional>
#include <list>
#include <map>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "support/SettingsTest.h"
#include "vorn/Database.h"

namespace {

using cosim::testing::SettingsTest;
using DatabaseStore = SettingsTest;

// getEntries maps each child's name to its type name, not to its value; at() throws for a missing
// name, so an absent entry fails the test too.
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

// The filling function writes through ordinary handles. When it throws, the exception passes out
// of rebuild and the tree from before the call is still the one that handles see.
TEST_F(DatabaseStore, RebuildKeepsTheOldTreeWhenFillingFails) {
  tree.set("/Settings/Kept", std::string("old"));
  EXPECT_THROW(Database::rebuild([] {
                 Database root;
                 root.set("/Settings/New", 2);
                 throw std::runtime_error("bad file");
               }),
               std::runtime_error);
  Database settings("/Settings");
  // One entry shows that New was not merged in beside Kept before the throw.
  EXPECT_EQ(settings.getEntries().size(), 1u);
  EXPECT_EQ(settings.find<std::string>("Kept"), "old");
  EXPECT_FALSE(Database().exists("/Settings/New"));

  // A rebuild that succeeds replaces the tree rather than adding to it, so Kept goes although
  // nothing removed it by name.
  Database::rebuild([] { Database().set("/Settings/New", 2); });
  EXPECT_FALSE(Database().exists("/Settings/Kept"));
  EXPECT_TRUE(Database().exists("/Settings/New"));
}

}  // namespace

namespace {

TEST_F(DatabaseStore, StoresEachValueTypeUnderItsTypeName) {
  tree.set("/Settings/Int", 1);
  tree.set("/Settings/Double", 1.0);
  tree.set("/Settings/String", std::string("text"));
  // A literal has to be stored as a string; kept as a pointer, or converted to bool, it would be
  // listed under another type name.
  tree.set("/Settings/Literal", "text");
  tree.set("/Settings/Bool", true);
  tree.set("/Settings/Strings", std::vector<std::string>{"a"});
  tree.set("/Settings/Ints", std::vector<int>{1});
  tree.set("/Settings/Doubles", std::vector<double>{1.0});
  tree.mkdir("/Settings/Dir");
  tree.link("/Settings/Link", "/Settings/Int");

  // The expected name for bool comes from TypeDemangle itself, so a separate check after the
  // comparison pins that name to the text "bool".
  const std::map<std::string, std::string> expected{
      {"Bool", TypeDemangle()(typeid(bool).name())},
      {"Dir", "Directory"},
      {"Double", "double"},
      {"Doubles", "vector<double>"},
      {"Int", "int"},
      {"Ints", "vector<int>"},
      {"Link", "link"},
      {"Literal", "string"},
      {"String", "string"},
      {"Strings", "vector<string>"},
  };
  // Comparing the whole map catches surplus entries as well as wrong types. The link is listed as
  // "link" here, not as the int it points to.
  EXPECT_EQ(Database("/Settings").getEntries(), expected);
  EXPECT_EQ(TypeDemangle()(typeid(bool).name()), "bool");
  // type() looks through the link.
  EXPECT_EQ(tree.type("/Settings/Link"), "int");
}

// Spreads 600 keys over seven groups by i % 7, so Item3 and Item10 both land in Group3. Each key's
// value is its position after the shuffle, so a lookup that lands on the wrong item gives a wrong
// number.
TEST_F(DatabaseStore, FindsDeepKeysWrittenInAnyOrder) {
  std::vector<std::string> keys;
  for (int i = 0; i < 600; ++i) {
    keys.push_back("/Settings/Group" + std::to_string(i % 7) + "/Item" + std::to_string(i));
  }
  // The fixed seed keeps the insertion order the same from run to run with a given standard
  // library.
  std::shuffle(keys.begin(), keys.end(), std::mt19937(3));
  for (std::size_t i = 0; i < keys.size(); ++i) tree.set(keys[i], static_cast<int>(i));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ASSERT_EQ(tree.find<int>(keys[i]), static_cast<int>(i)) << keys[i];
    ASSERT_TRUE(tree.exists(keys[i]));
  }
  Database group("/Settings/Group3");
  // Item3 lies in Group3 because 3 % 7 is 3; its expected value is wherever the shuffle put that
  // key.
  EXPECT_EQ(group.find<int>("Item3"),
            static_cast<int>(std::find(keys.begin(), keys.end(), "/Settings/Group3/Item3") -
                             keys.begin()));
}

TEST_F(DatabaseStore, IndexesNamesWithBytesAbove0x7F) {
  // A handle is opened by one index lookup, so the directory is reached only if inserting and
  // looking up hash the high bytes alike.
  tree.set("/Settings/Caf\xE9/Temp\xE9rature", 2.5);
  Database directory("/Settings/Caf\xE9");
  EXPECT_EQ(directory.cwd(), "/Settings/Caf\xE9");
  EXPECT_EQ(directory.find<double>("Temp\xE9rature"), 2.5);
  EXPECT_TRUE(tree.exists("/Settings/Caf\xE9/Temp\xE9rature"));
  // 0xC9 and 0xE9 differ in the one bit, 0x20, that separates upper from lower case in ASCII, so a
  // lookup that folded case by that bit would wrongly match.
  EXPECT_FALSE(tree.exists("/Settings/Caf\xC9/Temp\xE9rature"));
}

// Three values called Name, at the root, in /Settings and in Participant, hold different text, so
// the answer tells which directory a key was resolved against.
TEST_F(DatabaseStore, ResolvesKeysAbsoluteOrRelativeToTheHandle) {
  tree.set("/Settings/Participant/Name", "inner");
  tree.set("/Settings/Name", "settings");
  tree.set("/Name", "root");
  const Database settings("/Settings");
  const Database participant("/Settings/Participant");

  EXPECT_TRUE(settings.exists("Participant/Name"));
  EXPECT_TRUE(participant.exists("/Settings/Name"));
  // A relative key is not tried against the parent: this one means
  // /Settings/Participant/Participant/Name.
  EXPECT_FALSE(participant.exists("Participant/Name"));
  EXPECT_EQ(Database("/Settings/Participant").find<std::string>("Name"), "inner");
  EXPECT_EQ(Database("/Settings").find<std::string>("Name"), "settings");
  EXPECT_EQ(Database().find<std::string>("Name"), "root");
  EXPECT_TRUE(settings.exists("Participant"));
  // The empty key does not stand for the handle's own directory.
  EXPECT_FALSE(settings.exists(""));
  // Names are literal and case-sensitive: no "." or "..", no empty components.
  EXPECT_FALSE(settings.exists("name"));
  EXPECT_FALSE(settings.exists("/Settings//Name"));
  EXPECT_FALSE(participant.exists("../Name"));
  EXPECT_FALSE(settings.exists("./Name"));
  // Participant exists, but the trailing separator adds an empty component after it.
  EXPECT_FALSE(settings.exists("Participant/"));
}

// The root is the one directory whose path is just the separator; a handle opened without a path
// stands there.
TEST_F(DatabaseStore, NamesTheHandleDirectoryWithoutTrailingSeparator) {
  tree.mkdir("/Settings/CouplingInterface");
  EXPECT_EQ(Database().cwd(), "/");
  EXPECT_EQ(Database("/").cwd(), "/");
  EXPECT_EQ(Database("/Settings").cwd(), "/Settings");
  EXPECT_EQ(Database("/Settings/CouplingInterface").cwd(), "/Settings/CouplingInterface");
}

// The paths are a missing name, a value, a directory with a trailing separator, a path without the
// leading one, and the empty path. The constructor has to throw for each, so no handle exists
// without a directory.
TEST_F(DatabaseStore, RefusesHandlesOnWhatIsNoDirectory) {
  tree.set("/Settings/Value", 1);
  for (const std::string path :
       {"/Settings/Missing", "/Settings/Value", "/Settings/", "Settings", ""}) {
    try {
      Database handle(path);
      ADD_FAILURE() << "a handle opened on \"" << path << "\"";
    } catch (const Database::NotFound& error) {
      // The message is cut to its first line because a stack trace may follow the text.
      EXPECT_NE(cosim::testing::firstLine(error.what()).find(path), std::string::npos)
          << error.what();
    }
  }
}

TEST_F(DatabaseStore, KeepsHandlesIndependent) {
  tree.set("/Settings/A", 1);
  tree.set("/Settings/Sub/B", 2);
  Database outer("/Settings");
  {
    Database inner("/Settings");
    Database sub("/Settings/Sub");
    EXPECT_EQ(inner.find<int>("A"), 1);
    EXPECT_EQ(sub.find<int>("B"), 2);
    Database copy = sub;
    EXPECT_EQ(copy.cwd(), "/Settings/Sub");
  }
  // The inner handles and the copy are gone by now; neither opening nor destroying them may move
  // or close this one.
  EXPECT_EQ(outer.cwd(), "/Settings");
  EXPECT_EQ(outer.find<int>("A"), 1);
  EXPECT_EQ(outer.find<int>("Sub/B"), 2);
}

// With no separator the directory part is empty, while a separator at the very start gives "/", so
// a relative key and a key in the root stay distinct. A trailing separator gives an empty leaf.
TEST_F(DatabaseStore, SplitsAtTheLastSeparator) {
  struct Case {
    const char* key;
    const char* dir;
    const char* leaf;
  };
  const Case cases[] = {
      {"/Settings/A/B", "/Settings/A", "B"},
      {"/Settings", "/", "Settings"},
      {"Stabilization/Option", "Stabilization", "Option"},
      {"Attribute/Harmonic Index/IntegerValue", "Attribute/Harmonic Index", "IntegerValue"},
      {"DisplayName", "", "DisplayName"},
      {"/Settings/", "/Settings", ""},
  };
  for (const Case& c : cases) {
    // Starting from "stale" shows that split overwrites both outputs even when the result is
    // empty.
    std::string dir = "stale";
    std::string leaf = "stale";
    Database::split(c.key, dir, leaf);
    EXPECT_EQ(dir, c.dir) << c.key;
    EXPECT_EQ(leaf, c.leaf) << c.key;
  }
}

TEST_F(DatabaseStore, WritesCreateParentsAndReplaceValues) {
  tree.set("/Settings/A/B/C", 1);
  EXPECT_EQ(tree.type("/Settings/A/B"), "Directory");
  tree.set("/Settings/A/B/C", std::string("now a string"));
  EXPECT_EQ(tree.find<std::string>("/Settings/A/B/C"), "now a string");
  tree.link("/Settings/A/B/C", "/Settings/Other");
  // The listing shows the link itself, although its target does not exist.
  EXPECT_EQ(Database("/Settings/A/B").getEntries().at("C"), "link");
  tree.set("/Settings/A/B/C", 3);
  EXPECT_EQ(tree.find<int>("/Settings/A/B/C"), 3);

  // Relative keys write under the handle's directory.
  Database b("/Settings/A/B");
  b.set("D/E", true);
  b.mkdir("F");
  EXPECT_TRUE(tree.find<bool>("/Settings/A/B/D/E"));
  EXPECT_EQ(tree.type("/Settings/A/B/F"), "Directory");

  // mkdir where the directory stands keeps its content.
  tree.mkdir("/Settings/A/B");
  EXPECT_EQ(tree.find<int>("/Settings/A/B/C"), 3);
}

TEST_F(DatabaseStore, RefusedWritesNameTheKeyAndChangeNothing) {
  tree.set("/Settings/Value", 1);
  tree.mkdir("/Settings/Dir/Sub");
  // Snapshot of the names and types directly under /Settings, compared again after each refused
  // write.
  const auto before = Database("/Settings").getEntries();

  struct Case {
    const char* what;
    std::function<void()> write;
    const char* key;
  };
  const Case cases[] = {
      {"a value over a directory", [this] { tree.set("/Settings/Dir", 2); }, "/Settings/Dir"},
      {"a string over a directory", [this] { tree.set("/Settings/Dir", "x"); }, "/Settings/Dir"},
      {"a link over a directory", [this] { tree.link("/Settings/Dir", "/Settings/Value"); },
       "/Settings/Dir"},
      {"a value below a value", [this] { tree.set("/Settings/Value/Deeper/Leaf", 2); },
       "/Settings/Value/Deeper/Leaf"},
      {"a directory below a value", [this] { tree.mkdir("/Settings/Value/Deeper"); },
       "/Settings/Value/Deeper"},
      {"an empty component", [this] { tree.set("/Settings//Empty", 2); }, "/Settings//Empty"},
  };
  for (const Case& c : cases) {
    try {
      c.write();
      ADD_FAILURE() << "accepted " << c.what;
    } catch (const Database::Exception& error) {
      EXPECT_NE(cosim::testing::firstLine(error.what()).find(c.key), std::string::npos)
          << c.what << ": " << error.what();
    }
    EXPECT_EQ(Database("/Settings").getEntries(), before) << c.what;
    // The snapshot covers neither values nor deeper levels, so the value and the nested directory
    // are checked on their own.
    EXPECT_EQ(tree.find<int>("/Settings/Value"), 1) << c.what;
    EXPECT_EQ(tree.type("/Settings/Dir/Sub"), "Directory") << c.what;
  }
  EXPECT_FALSE(tree.exists("/Settings/Value/Deeper"));
}

// Creating a link does not require its target. While the target is missing, exists is true for the
// link's own key but type throws, because it has to reach the target.
TEST_F(DatabaseStore, LinksLeadToTheirTargetWhenItExists) {
  tree.link("/Settings/Alias", "/Settings/Library/Frame");
  EXPECT_TRUE(tree.exists("/Settings/Alias"));
  EXPECT_THROW(tree.type("/Settings/Alias"), Database::NotFound);

  // The target is created after the link, so links must be resolved when read. The second link
  // then takes two hops to reach the string.
  tree.set("/Settings/Library/Frame", "Rotating");
  tree.link("/Settings/AliasOfAlias", "/Settings/Alias");
  EXPECT_EQ(tree.type("/Settings/AliasOfAlias"), "string");
  EXPECT_EQ(tree.find<std::string>("/Settings/AliasOfAlias"), "Rotating");

  // A cycle resolves to nothing rather than looping.
  tree.link("/Settings/Ping", "/Settings/Pong");
  tree.link("/Settings/Pong", "/Settings/Ping");
  EXPECT_THROW(tree.type("/Settings/Ping"), Database::NotFound);
  EXPECT_THROW(tree.find<int>("/Settings/Ping"), Database::NotFound);

  // Removing a link leaves its target.
  tree.remove("/Settings/Alias");
  EXPECT_FALSE(tree.exists("/Settings/Alias"));
  EXPECT_EQ(tree.find<std::string>("/Settings/Library/Frame"), "Rotating");
}

TEST_F(DatabaseStore, RemovesValuesAndWholeSubtrees) {
  tree.set("/Settings/Keep", 1);
  tree.set("/Settings/Gone/Value", 2);
  tree.set("/Settings/Gone/Sub/Deep", 3);
  // GoneToo begins with the name about to be removed, so a removal that matched by text prefix
  // instead of by whole component would take it as well.
  tree.set("/Settings/GoneToo", 4);

  tree.remove("/Settings/Gone");
  EXPECT_FALSE(tree.exists("/Settings/Gone"));
  EXPECT_FALSE(tree.exists("/Settings/Gone/Value"));
  EXPECT_FALSE(tree.exists("/Settings/Gone/Sub/Deep"));
  EXPECT_THROW(Database("/Settings/Gone/Sub"), Database::NotFound);
  EXPECT_TRUE(tree.exists("/Settings/GoneToo"));
  // Keep and GoneToo are the two left.
  EXPECT_EQ(Database("/Settings").getEntries().size(), 2u);

  // The name is free again, and nothing of the old subtree comes back with it.
  tree.mkdir("/Settings/Gone");
  EXPECT_TRUE(Database("/Settings/Gone").getEntries().empty());
  EXPECT_FALSE(tree.exists("/Settings/Gone/Value"));

  Database settings("/Settings");
  settings.remove("Keep");
  EXPECT_FALSE(tree.exists("/Settings/Keep"));
  // Removing what is not there does nothing, even when no parent of the key exists; a throw would
  // fail the test.
  settings.remove("Keep");
  settings.remove("/Nowhere/At/All");
  EXPECT_THROW(tree.remove("/"), Database::Exception);
}

TEST_F(DatabaseStore, ClearLeavesOnlyTheRoot) {
  tree.set("/Settings/A/B", 1);
  Database::clear();
  EXPECT_TRUE(Database().getEntries().empty());
  EXPECT_FALSE(Database().exists("/Settings"));
  EXPECT_THROW(Database("/Settings"), Database::NotFound);
  // The emptied store is usable at once: the write creates /Settings and A again.
  Database().set("/Settings/A/B", 2);
  EXPECT_EQ(Database("/Settings/A").find<int>("B"), 2);
}

TEST_F(DatabaseStore, ListsDirectoryPathsInByteOrder) {
  for (const char* name : {"b", "B", "a\xE9", "a", "ab"}) {
    tree.mkdir(std::string("/Settings/CouplingParticipant/") + name + "/Region/Wall");
  }
  tree.set("/Settings/CouplingParticipant/Value", 1);
  const std::string root = "/Settings/CouplingParticipant";

  // Order goes by unsigned byte: B is 0x42, a is 0x61, b is 0x62. Within the names starting with
  // a, 0xE9 comes after b; a signed comparison would put it first.
  const std::list<std::string> direct{root + "/B", root + "/a", root + "/ab", root + "/a\xE9",
                                      root + "/b"};
  EXPECT_EQ(tree.findDirPaths(root, false), direct);
  // A relative argument still yields absolute paths.
  EXPECT_EQ(Database("/Settings").findDirPaths("CouplingParticipant", false), direct);

  const std::list<std::string> all = tree.findDirPaths(root, true);
  // Each of the five names adds itself, its Region and its Wall, which makes 15; neither the
  // starting directory nor the value beside them counts.
  EXPECT_EQ(all.size(), 15u);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  EXPECT_EQ(all.front(), root + "/B");
  EXPECT_NE(std::find(all.begin(), all.end(), root + "/ab/Region/Wall"), all.end());

  EXPECT_THROW(tree.findDirPaths("/Settings/Missing", false), Database::NotFound);
}

TEST_F(DatabaseStore, ListsDirectoryNamesInByteOrderWhateverTheirCreationOrder) {
  // Names sharing a long prefix, then differing within the first eight bytes after it or only
  // beyond them, some ending early, with bytes below and above 0x80.
  const std::string alphabet("09aA\x01\xE9\xFF", 7);
  std::mt19937 random(11);
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) {
    // Suffixes run from 0 to 11 characters, so names may end at the prefix, within the next eight
    // bytes or beyond them.
    std::string name = "Interface-";
    const std::size_t length = random() % 12;
    for (std::size_t c = 0; c < length; ++c) name += alphabet[random() % alphabet.size()];
    // Duplicates are dropped because making a directory twice leaves one entry, and the expected
    // list would then be longer than the listing.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  for (const std::string& name : names) tree.mkdir("/Settings/CouplingInterface/" + name);
  // A value among the directories must be left out of the names. V is not in the alphabet, so it
  // cannot clash with a generated name.
  tree.set("/Settings/CouplingInterface/Interface-Value", 1);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(Database("/Settings/CouplingInterface").getDirectoryNames(), names);
}

// A walk's listing: every child, values and links as they stand, in byte order whatever the
// order they were made in, through a handle (also one opened through a link) or through the
// directory node the walk reached; and NotFound once the handle's directory is gone.
TEST_F(DatabaseStore, ListsChildrenInByteOrderForAWalk) {
  tree.set("/Settings/Walk/b", 1);
  tree.link("/Settings/Walk/Link", "/Settings/Walk/a");
  tree.set("/Settings/Walk/a/Inner", std::string("x"));
  tree.set("/Settings/Walk/B", 2.0);
  tree.link("/Settings/Around", "/Settings/Walk");
  auto names = [](const std::vector<Database::Child>& children) {
    std::vector<std::string> listed;
    for (const Database::Child& child : children) listed.emplace_back(child.name);
    return listed;
  };
  // The entry already in the vector must be gone after the call: listChildren replaces the content
  // rather than appending.
  std::vector<Database::Child> children{{"stale", nullptr}};
  Database("/Settings/Walk").listChildren(children);
  const std::vector<std::string> expected{"B", "Link", "a", "b"};
  EXPECT_EQ(names(children), expected);
  ASSERT_EQ(children.size(), 4u);
  EXPECT_EQ(children[0].item->type(), Database::storedTypeName<double>());
  // Index 1 is Link, since L (0x4C) sorts between B and a; a non-null indirection shows the link
  // was listed itself, not followed.
  EXPECT_NE(children[1].item->indirection(), nullptr);
  // Taken before the vector is refilled below. The pointer refers to the node in the tree, so it
  // outlives the child entry it came from.
  const Database::Directory* inner = children[2].item->asDirectory();
  ASSERT_NE(inner, nullptr);
  Database::listChildren(*inner, children);
  EXPECT_EQ(names(children), std::vector<std::string>{"Inner"});
  Database("/Settings/Around").listChildren(children);
  EXPECT_EQ(names(children), expected);

  // Opened while the directory exists, then left behind when its parent is removed, so the error
  // has to come from the listing and not from the constructor.
  const Database gone("/Settings/Walk/a");
  tree.remove("/Settings/Walk");
  EXPECT_THROW(gone.listChildren(children), Database::NotFound);
}

// Reading ahead is a hint: over any shape of tree (empty directories, links that lead round
// in a cycle or nowhere, more items than asked for) it reads only what is there and changes
// nothing; through a handle whose directory is gone it raises as any read does.
TEST_F(DatabaseStore, ReadingAheadChangesNothing) {
  for (int i = 0; i < 50; ++i) tree.set("/Settings/Wide/Key" + std::to_string(i), i);
  tree.set("/Settings/Deep/A/B/C/D/Value", "deep");
  tree.mkdir("/Settings/Empty");
  tree.link("/Settings/Round/Self", "/Settings/Round");
  tree.link("/Settings/Round/Nowhere", "/Settings/Missing/Key");
  const std::map<std::string, std::string> before = Database("/Settings").getEntries();
  // The counts run from nothing, through fewer items than the wide directory holds, to far more
  // than the whole tree has.
  for (std::size_t items : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{10000}}) {
    for (const char* path : {"/", "/Settings", "/Settings/Empty", "/Settings/Round"}) {
      Database(path).readAhead(items);
    }
  }
  EXPECT_EQ(Database("/Settings").getEntries(), before);
  EXPECT_EQ(tree.find<int>("/Settings/Wide/Key7"), 7);
  EXPECT_EQ(tree.find<std::string>("/Settings/Deep/A/B/C/D/Value"), "deep");

  const Database gone("/Settings/Deep/A");
  tree.remove("/Settings/Deep");
  EXPECT_THROW(gone.readAhead(10), Database::NotFound);
}

TEST_F(DatabaseStore, StackTraceStartsOnANewLine) {
  const std::string trace = StackTrace::print();
  // An empty trace is accepted, so the test also passes where no stack can be printed.
  if (!trace.empty()) {
    EXPECT_EQ(trace.front(), '\n');
  }
  // The stack follows the text directly, on lines of its own.
  const std::string text = Database::Exception("text").what();
  // "Exception: text" is 9 + 2 + 4 = 15 characters, so index 15 is the first one after it: a line
  // break when a trace follows, or the end of the text when none does.
  ASSERT_EQ(text.compare(0, 15, "Exception: text"), 0) << text;
  EXPECT_TRUE(text.size() == 15 || text[15] == '\n') << text;
}

}  // namespace
