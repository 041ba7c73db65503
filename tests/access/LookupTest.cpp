// The typed lookup find<T>, the cached type names and the store errors.

#include <exception>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "access/Settings.h"
#include "access/SettingsPaths.h"
#include "access/TypeName.h"
#include "support/SettingsTest.h"
#include "support/TestNames.h"
#include "vorn/Database.h"

namespace {

using cosim::testing::firstLine;
using Lookup = cosim::testing::SettingsTest;

TEST(TypeName, NamesTheFiveValueTypesAsTheStoreDoes) {
  // EXPECT_STREQ compares characters; the last check of this test compares what the calls return
  // directly, to show that the text is not built again.
  EXPECT_STREQ(cosim::typeName<int>(), "int");
  EXPECT_STREQ(cosim::typeName<double>(), "double");
  EXPECT_STREQ(cosim::typeName<std::string>(), "string");
  EXPECT_STREQ(cosim::typeName<std::vector<std::string>>(), "vector<string>");
  // The expected name of bool is taken from the demangler because the text of typeid names differs
  // between compilers.
  EXPECT_EQ(cosim::typeName<bool>(), TypeDemangle()(typeid(bool).name()));
  // Built once: every call hands out the same characters.
  EXPECT_EQ(cosim::typeName<std::vector<std::string>>(),
            cosim::typeName<std::vector<std::string>>());
}

// The text is put together as "Exception: ", the kind, the message and " at " with the directory;
// a plain Exception has neither kind nor directory.
TEST(StoreErrors, CarryTheirKindMessageAndDirectory) {
  struct Case {
    const char* kind;
    // Held by value as the base class, so a NotFound or WrongType is sliced when the table is
    // filled. Its kind and directory survive only because they are already part of the text.
    Database::Exception error;
    const char* firstLine;
  };
  const Case cases[] = {
      {"Exception", Database::Exception("plain text"), "Exception: plain text"},
      {"NotFound", Database::NotFound("/Settings", "find: Key"),
       "Exception: NotFound: find: Key at /Settings"},
      {"WrongType", Database::WrongType("/", "find<int>: Key, found: double"),
       "Exception: WrongType: find<int>: Key, found: double at /"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(firstLine(c.error.what()), c.firstLine) << c.kind;
    // The whole text is compared here, not just its first line, so a copy must keep the original's
    // call stack and not record one of its own.
    const Database::Exception copy = c.error;
    EXPECT_STREQ(copy.what(), c.error.what()) << c.kind;
  }
}

TEST(StoreErrors, ReadTheSameWhateverTheyAreCaughtAs) {
  const Database::NotFound thrown("/Settings", "find: Key");
  try {
    // Throwing copies the object, and the handler sees it through a reference to std::exception;
    // both the type and the text have to come through that.
    throw thrown;
  } catch (const std::exception& error) {
    EXPECT_NE(dynamic_cast<const Database::NotFound*>(&error), nullptr);
    EXPECT_STREQ(error.what(), thrown.what());
  }
  try {
    throw Database::WrongType("/Settings", "find<int>: Key, found: string");
  } catch (const Database::Exception& error) {
    EXPECT_NE(dynamic_cast<const Database::WrongType*>(&error), nullptr);
    EXPECT_EQ(firstLine(error.what()),
              "Exception: WrongType: find<int>: Key, found: string at /Settings");
  }
}

TEST_F(Lookup, ReadsEachOfTheFiveTypes) {
  tree.set("/Settings/Count", -7);
  // In binary floating point this sum is not exactly 0.3, so the exact comparison below would
  // expose a value that was rounded or passed through text.
  tree.set("/Settings/Time", 0.1 + 0.2);
  // A string literal converts to bool as readily as to std::string; were it stored as bool, the
  // string lookup below would throw WrongType.
  tree.set("/Settings/Name", "Fluid");
  // Unsorted and with an empty last entry, so sorting the list or dropping empty strings would be
  // noticed.
  tree.set("/Settings/Names", std::vector<std::string>{"b", "a", ""});
  tree.set("/Settings/Flag", true);
  tree.set("/Settings/Off", false);
  Database settings("/Settings");
  EXPECT_EQ(settings.find<int>("Count"), -7);
  EXPECT_EQ(settings.find<double>("Time"), 0.1 + 0.2);
  EXPECT_EQ(settings.find<std::string>("Name"), "Fluid");
  EXPECT_EQ(settings.find<std::vector<std::string>>("Names"),
            (std::vector<std::string>{"b", "a", ""}));
  EXPECT_TRUE(settings.find<bool>("Flag"));
  EXPECT_FALSE(settings.find<bool>("Off"));
  // A reference to the stored value, the same however the key is written.
  EXPECT_EQ(&settings.find<std::string>("Name"), &Database().find<std::string>("/Settings/Name"));
}

TEST_F(Lookup, ResolvesAbsoluteKeysFromAnyHandle) {
  tree.set("/Settings/OutputControl/Results/Option", "EverySuccessfulStep");
  // The directory must exist although it stays empty, since a handle on a missing directory
  // throws.
  tree.mkdir("/Settings/CouplingParticipant/Solid");
  const std::string key = "/Settings/OutputControl/Results/Option";
  // The key starts with a slash, so the handle's own directory must play no part, whether it is
  // the root, a parent of the key or an unrelated branch.
  for (const char* path : {"/", "/Settings", "/Settings/CouplingParticipant/Solid"}) {
    EXPECT_EQ(Database(path).find<std::string>(key), "EverySuccessfulStep") << path;
  }
  EXPECT_EQ(Database().find<std::string>(key), "EverySuccessfulStep");
}

TEST_F(Lookup, ResolvesRelativeKeysUnderTheHandleDirectory) {
  const std::string variable = "/Settings/CouplingParticipant/Fluid/Variable/Force";
  // The space belongs to the directory name; keys are split at slashes only.
  tree.set(variable + "/Attribute/Harmonic Index/IntegerValue", 3);
  tree.set(variable + "/DisplayName", "Force");
  // The same relative keys elsewhere must not be read instead.
  tree.set("/Settings/Attribute/Harmonic Index/IntegerValue", 9);
  tree.set("/DisplayName", "root");
  tree.set("/Settings/DisplayName", "settings");

  Database handle(variable);
  EXPECT_EQ(handle.find<int>("Attribute/Harmonic Index/IntegerValue"), 3);
  EXPECT_EQ(handle.find<std::string>("DisplayName"), "Force");
  // The same value is reached from two levels higher up, so the split between handle path and
  // relative key must not matter.
  EXPECT_EQ(Database("/Settings/CouplingParticipant/Fluid")
                .find<int>("Variable/Force/Attribute/Harmonic Index/IntegerValue"),
            3);
  EXPECT_EQ(Database().find<std::string>("DisplayName"), "root");
  EXPECT_EQ(Database("/Settings").find<std::string>("DisplayName"), "settings");
}

TEST_F(Lookup, FindsKeysWithBytesAbove0x7F) {
  // A hex escape swallows all hex digits that follow it; these end properly because a slash and an
  // "r" come next. The byte is negative where char is signed, which upsets code that compares or
  // indexes by plain char.
  tree.set("/Settings/Caf\xE9/Temp\xE9rature", 21.5);
  // The three lookups place the byte in the key alone, then with a shorter handle, then in the
  // handle's path as well.
  EXPECT_EQ(Database().find<double>("/Settings/Caf\xE9/Temp\xE9rature"), 21.5);
  EXPECT_EQ(Database("/Settings").find<double>("Caf\xE9/Temp\xE9rature"), 21.5);
  EXPECT_EQ(Database("/Settings/Caf\xE9").find<double>("Temp\xE9rature"), 21.5);
}

TEST_F(Lookup, ReadsThroughLinks) {
  tree.set("/Settings/Library/Instancing/Blades/InstanceNames",
           std::vector<std::string>{"Blade1", "Blade2"});
  tree.link("/Settings/Names", "/Settings/Library/Instancing/Blades/InstanceNames");
  // A link to a link, so the lookup of "Again" has to follow two steps before it reaches the list.
  tree.link("/Settings/Again", "/Settings/Names");
  Database settings("/Settings");
  EXPECT_EQ(settings.find<std::vector<std::string>>("Names"),
            (std::vector<std::string>{"Blade1", "Blade2"}));
  EXPECT_EQ(settings.find<std::vector<std::string>>("/Settings/Again").size(), 2u);
}

TEST_F(Lookup, TakesAValueFromTheIndexOnlyWhereAHandleReadsTheSame) {
  const std::string fluid = "/Settings/CouplingParticipant/Fluid";
  tree.set(fluid + "/DisplayName", "Fluid side");
  tree.link(fluid + "/Name", fluid + "/DisplayName");
  tree.link("/Settings/CouplingParticipant/Alias", fluid);
  using cosim::indexedSetting;
  using cosim::kNoDirectory;
  using cosim::participantPath;
  using cosim::readSetting;
  // A null result from indexedSetting does not mean that the key is missing, only that the index
  // cannot answer and a handle has to.
  const std::string* direct = indexedSetting<std::string>(participantPath("Fluid"), "DisplayName");
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(*direct, "Fluid side");
  ASSERT_NE(indexedSetting<std::string>(kNoDirectory, fluid + "/DisplayName"), nullptr);
  // A link on the way or at the end, another type, a key the handle reads on its own (an
  // absolute key under a directory, a relative one without): the handle reads it.
  EXPECT_EQ(indexedSetting<std::string>(participantPath("Alias"), "DisplayName"), nullptr);
  EXPECT_EQ(indexedSetting<std::string>(participantPath("Fluid"), "Name"), nullptr);
  EXPECT_EQ(indexedSetting<int>(participantPath("Fluid"), "DisplayName"), nullptr);
  EXPECT_EQ(indexedSetting<std::string>(participantPath("Fluid"), fluid + "/DisplayName"), nullptr);
  EXPECT_EQ(indexedSetting<std::string>(kNoDirectory, "Settings/CouplingParticipant"), nullptr);
  // These are the lookups the index declined above; readSetting must still find their values
  // through a handle.
  EXPECT_EQ(readSetting<std::string>(participantPath("Alias"), "DisplayName"), "Fluid side");
  EXPECT_EQ(readSetting<std::string>(participantPath("Fluid"), "Name"), "Fluid side");
  EXPECT_EQ(readSetting<std::string>(participantPath("Alias"), fluid + "/Name"), "Fluid side");
  // The index gives null for a wrong type too, and it is the handle that then tells a wrong type
  // from a missing key.
  EXPECT_THROW(readSetting<int>(participantPath("Fluid"), "DisplayName"), Database::WrongType);
  EXPECT_THROW(readSetting<std::string>(participantPath("Fluid"), "Missing"), Database::NotFound);
  // The difference findSetting callers rely on: a missing key in an existing directory gives an
  // empty optional, while a missing directory, in the next check, throws.
  EXPECT_FALSE(cosim::findSetting<std::string>(participantPath("Fluid"), "Missing"));
  EXPECT_THROW(cosim::findSetting<std::string>(participantPath("Gone"), "DisplayName"),
               Database::NotFound);
}

TEST_F(Lookup, TakesValuesFromTheIndexWhateverTheLengthsOfTheirNames) {
  // Names of every length around the copies of 4, 8 and 16 bytes, and past the room of a key
  // joined on the stack, each telling its value apart from its neighbours'.
  for (std::size_t length = 1; length <= 220; ++length) {
    std::string name;
    // Length 3 gives offsets 3, 10 and 17, hence "dkr", and length 4 starts with "e". Length 27
    // starts with "b" again, which is the whole name of length 1, so a match on the prefix alone
    // would be caught.
    for (std::size_t i = 0; i < length; ++i) name += static_cast<char>('a' + (i * 7 + length) % 26);
    // Earlier names stay in the tree, so each lookup has to pick its entry among all the shorter
    // ones.
    tree.set(std::string(cosim::participantPath(name)) + "/DisplayName", name);
    const std::string* value =
        cosim::indexedSetting<std::string>(cosim::participantPath(name), "DisplayName");
    // An ASSERT, because the pointer is dereferenced on the next line.
    ASSERT_NE(value, nullptr) << "length " << length;
    EXPECT_EQ(*value, name);
    EXPECT_EQ(cosim::readSetting<std::string>(cosim::participantPath(name), "DisplayName"), name);
  }
}

// Each way a lookup fails, with the first line of its what(). The message names the key as it
// was passed and the handle's directory.
struct FailureCase {
  // Printed by PrintTo and used to name the test, so it has to be unique among the cases.
  const char* name;
  const char* handle;
  // A plain function pointer: the lambdas capture nothing, and each one fixes the value type it
  // reads, which lets one table cover lookups of different types.
  std::string (*read)(Database&);
  bool notFound;
  const char* firstLine;
};

// GoogleTest finds this overload by argument-dependent lookup; without it a case would be shown as
// raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

void fillFailureTree(Database& tree) {
  tree.set("/Settings/Count", 4);
  tree.set("/Settings/Time", 1.0);
  // "Flag" holds the string "true" and "One" the integer 1: both resemble a bool, and reading
  // either as one must fail instead of converting.
  tree.set("/Settings/Flag", "true");
  tree.set("/Settings/One", 1);
  // The store can hold lists of numbers, which serve here as the wrong type for a list of strings.
  tree.set("/Settings/Numbers", std::vector<int>{1, 2});
  tree.set("/Settings/Values", std::vector<double>{1.0});
  tree.set("/Settings/Interface/SideOneParticipant", "Fluid");
  // Creating a link does not require its target to exist, nor forbid a link to itself; such links
  // fail only when they are read.
  tree.link("/Settings/Dangling", "/Settings/Nowhere/Value");
  tree.link("/Settings/ToString", "/Settings/Interface/SideOneParticipant");
  tree.link("/Settings/Loop", "/Settings/Loop");
}

template <class T>
std::string readAs(Database& handle, const char* key) {
  // The value is dropped, because only the exception matters. Reaching the return means that
  // nothing was thrown, and the expectation then fails.
  handle.find<T>(key);
  return "read";
}

// Two texts tell missing things apart: "directory, find<int>:" when a directory on the way is
// absent, and a bare "find:" without a type when only the last name is. A wrong type gives both
// the type asked for and the one found.
const FailureCase kFailures[] = {
    {"missing directory", "/Settings", [](Database& h) { return readAs<int>(h, "Missing/Value"); },
     true, "Exception: NotFound: directory, find<int>: Missing/Value at /Settings"},
    {"missing directory, full key", "/Settings/Interface",
     [](Database& h) { return readAs<std::string>(h, "/Settings/Missing/Value"); }, true,
     "Exception: NotFound: directory, find<string>: /Settings/Missing/Value at "
     "/Settings/Interface"},
    {"missing item", "/Settings", [](Database& h) { return readAs<double>(h, "EndTime"); }, true,
     "Exception: NotFound: find: EndTime at /Settings"},
    {"missing item, root handle", "/",
     [](Database& h) { return readAs<bool>(h, "/Settings/Interface/Flag"); }, true,
     "Exception: NotFound: find: /Settings/Interface/Flag at /"},
    {"keys are case-sensitive", "/Settings", [](Database& h) { return readAs<int>(h, "count"); },
     true, "Exception: NotFound: find: count at /Settings"},
    {"int read as double", "/Settings", [](Database& h) { return readAs<double>(h, "Count"); },
     false, "Exception: WrongType: find<double>: Count, found: int at /Settings"},
    {"double read as int", "/Settings", [](Database& h) { return readAs<int>(h, "Time"); }, false,
     "Exception: WrongType: find<int>: Time, found: double at /Settings"},
    {"string read as bool", "/Settings", [](Database& h) { return readAs<bool>(h, "Flag"); }, false,
     "Exception: WrongType: find<bool>: Flag, found: string at /Settings"},
    {"int read as bool", "/Settings", [](Database& h) { return readAs<bool>(h, "One"); }, false,
     "Exception: WrongType: find<bool>: One, found: int at /Settings"},
    {"list of ints read as list of strings", "/Settings",
     [](Database& h) { return readAs<std::vector<std::string>>(h, "Numbers"); }, false,
     "Exception: WrongType: find<vector<string>>: Numbers, found: vector<int> at /Settings"},
    {"list of doubles read as list of strings", "/",
     [](Database& h) { return readAs<std::vector<std::string>>(h, "/Settings/Values"); }, false,
     "Exception: WrongType: find<vector<string>>: /Settings/Values, found: vector<double> at /"},
    {"directory read as a value", "/Settings",
     [](Database& h) { return readAs<std::string>(h, "Interface"); }, false,
     "Exception: WrongType: find<string>: Interface, found: Directory at /Settings"},
    {"link to nothing", "/Settings", [](Database& h) { return readAs<int>(h, "Dangling"); }, true,
     "Exception: NotFound: find<int>: Dangling at /Settings"},
    {"link in a cycle", "/Settings",
     [](Database& h) { return readAs<std::string>(h, "/Settings/Loop"); }, true,
     "Exception: NotFound: /Settings/Loop: the link /Settings/Loop leads round in a cycle at "
     "/Settings"},
    {"link to another type", "/Settings", [](Database& h) { return readAs<int>(h, "ToString"); },
     false, "Exception: WrongType: find<int>: ToString, found: string at /Settings"},
};

class LookupFailure : public Lookup, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LookupFailure, ThrowsTheStoreErrorWithItsText) {
  fillFailureTree(tree);
  const FailureCase& c = GetParam();
  // Opened outside the expectations, so an error from opening the handle fails the test and cannot
  // pass for the expected lookup error.
  Database handle(c.handle);
  // The macro takes the exception type as written, so the two kinds need a branch each.
  if (c.notFound) {
    EXPECT_THROW_MESSAGE(c.read(handle), Database::NotFound, c.firstLine);
  } else {
    EXPECT_THROW_MESSAGE(c.read(handle), Database::WrongType, c.firstLine);
  }
}

INSTANTIATE_TEST_SUITE_P(Lookup, LookupFailure, ::testing::ValuesIn(kFailures),
                         cosim::testing::NameFromPrint());

// What a store error is about, as data beside its text: the key whole, where the text cuts it.
TEST_F(Lookup, StoreErrorsCarryTheirKeyAndTypesAsData) {
  fillFailureTree(tree);
  // Ten characters and 300 more make a path of 310, long enough for the text to shorten it while
  // key() and directory() must still return it whole.
  const std::string longDirectory = "/Settings/" + std::string(300, 'F');
  // Only here to create the long directory; the case looks for "Missing" in it.
  tree.set(longDirectory + "/Count", 1);
  struct Case {
    const char* what;
    std::string handle;
    std::string key;
    const char* expected;  // empty for a missing key
    const char* found;
  };
  const Case cases[] = {
      {"missing item", "/Settings", "EndTime", "", ""},
      {"missing directory, full key", "/Settings/Interface", "/Settings/Missing/Value", "", ""},
      {"missing item under a long directory", longDirectory, "Missing", "", ""},
      {"real read as integer", "/Settings", "Time", "int", "double"},
      {"string read as integer", "/", "/Settings/Flag", "int", "string"},
  };
  for (const Case& c : cases) {
    try {
      // Each case reads an int, which is why "int" is the expected type wherever a wrong type is
      // wanted.
      Database(c.handle).find<int>(c.key);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const Database::NotFound& error) {
      // Also guards the kind of error: a case that wanted WrongType has "int" here and fails if
      // NotFound arrives instead.
      EXPECT_STREQ(c.expected, "") << c.what;
      EXPECT_EQ(error.key(), c.key) << c.what;
      EXPECT_EQ(error.directory(), c.handle) << c.what;
    } catch (const Database::WrongType& error) {
      EXPECT_EQ(error.key(), c.key) << c.what;
      EXPECT_EQ(error.directory(), c.handle) << c.what;
      // The reverse guard: a missing-key case expects an empty type, which a WrongType error would
      // not match.
      EXPECT_EQ(error.expected(), c.expected) << c.what;
      EXPECT_EQ(error.found(), c.found) << c.what;
    }
  }
  // A handle on a directory that does not exist names it as the missing key.
  try {
    Database("/Settings/Nowhere");
    ADD_FAILURE() << "no error";
  } catch (const Database::NotFound& error) {
    EXPECT_EQ(error.key(), "/Settings/Nowhere");
  }
}

TEST_F(Lookup, ErrorsCarryTheCallStackAfterTheFirstLine) {
  tree.mkdir("/Settings");
  try {
    Database("/Settings").find<int>("Missing");
    ADD_FAILURE() << "no error";
  } catch (const Database::NotFound& error) {
    // Copied into a string so that the prefix can be compared and the character after it examined.
    const std::string text = error.what();
    const std::string first = "Exception: NotFound: find: Missing at /Settings";
    // An ASSERT, since indexing just past the prefix below makes sense only when the text really
    // begins with it.
    ASSERT_EQ(text.compare(0, first.size(), first), 0) << text;
    // Both forms pass: the text may end after its first line, where no call stack is available, or
    // go on with a line break.
    EXPECT_TRUE(text.size() == first.size() || text[first.size()] == '\n') << text;
  }
}

}  // namespace
