// The paths of the settings tree and the listing of child directories.

#include <string>
#include <vector>

#include "access/SettingsPaths.h"
#include "support/SettingsTest.h"
#include "vorn/Database.h"

namespace {

using SettingsPaths = cosim::testing::SettingsTest;
using Names = std::vector<std::string>;

// The builders are checked as plain string functions, so no fixture or tree is needed. Each row
// sets a built path beside the whole literal it must equal, which makes a change to any fixed part
// fail on the rows that use it.
TEST(SettingsPathBuilders, JoinTheFixedPartsAndTheNamesVerbatim) {
  struct Case {
    std::string built;
    const char* expected;
  };
  const Case cases[] = {
      {cosim::participantPath("Fluid"), "/Settings/CouplingParticipant/Fluid"},
      {cosim::regionPath("Fluid", "Wall"), "/Settings/CouplingParticipant/Fluid/Region/Wall"},
      {cosim::variablePath("Fluid", "Force"), "/Settings/CouplingParticipant/Fluid/Variable/Force"},
      {cosim::interfacePath("Interface-1"), "/Settings/CouplingInterface/Interface-1"},
      {cosim::mappingControlPath("Interface-1"),
       "/Settings/CouplingInterface/Interface-1/MappingControl"},
      {cosim::transferPath("Interface-1", "Force"),
       "/Settings/CouplingInterface/Interface-1/DataTransfer/Force"},
      // Empty names leave the separator before them in place.
      {cosim::participantPath(""), "/Settings/CouplingParticipant/"},
      {cosim::interfacePath(""), "/Settings/CouplingInterface/"},
      {cosim::regionPath("", ""), "/Settings/CouplingParticipant//Region/"},
      {cosim::mappingControlPath(""), "/Settings/CouplingInterface//MappingControl"},
      {cosim::transferPath("", "Force"), "/Settings/CouplingInterface//DataTransfer/Force"},
      // Names are neither checked nor escaped.
      {cosim::participantPath("Fluid/Region"), "/Settings/CouplingParticipant/Fluid/Region"},
      {cosim::variablePath("A b", "Temp\xE9rature"),
       "/Settings/CouplingParticipant/A b/Variable/Temp\xE9rature"},
      {cosim::transferPath("../x", "y/"), "/Settings/CouplingInterface/../x/DataTransfer/y/"},
  };
  // One side is a std::string, so this compares the characters and not two pointers.
  for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST_F(SettingsPaths, ListsChildDirectoriesInByteOrder) {
  // Created out of order; upper case before lower case, a prefix before its extensions,
  // bytes above 0x7F after all ASCII.
  const Names created{"b", "\xC3\xA9t\xC3\xA9", "ab", "a", "B", "A", "a b", "Ab", "_", "1"};
  for (const std::string& name : created) tree.mkdir("/Settings/CouplingParticipant/" + name);
  // The order follows unsigned byte values: "1" is 0x31, "A" 0x41, "_" 0x5F, "a" 0x61. "a b" comes
  // before "ab" because a space (0x20) is below "b" (0x62). With signed char, 0xC3 would be
  // negative and the last name would move to the front.
  EXPECT_EQ(cosim::childDirectoryNames("/Settings/CouplingParticipant"),
            (Names{"1", "A", "Ab", "B", "_", "a", "a b", "ab", "b", "\xC3\xA9t\xC3\xA9"}));
}

TEST_F(SettingsPaths, ListsDirectoriesOnly) {
  const std::string library = "/Settings/Library/ReferenceFrame";
  // One call makes Rotating and Axis inside it. The listing of the library must show Rotating but
  // not Axis, so only direct children count.
  tree.mkdir(library + "/Rotating/Axis");
  tree.mkdir(library + "/Global");
  tree.set(library + "/Count", 2);
  tree.set(library + "/Name", "frames");
  tree.set(library + "/Flag", true);
  tree.set(library + "/Names", Names{"Global"});
  // The three links cover a directory, a value and a path that is never created. The dangling one
  // must be left out without raising an error.
  tree.link(library + "/Alias", library + "/Rotating");
  tree.link(library + "/ToValue", library + "/Count");
  tree.link(library + "/Dangling", library + "/Missing");
  // A link that leads to a directory is listed as the directory; other links are not.
  EXPECT_EQ(cosim::childDirectoryNames(library), (Names{"Alias", "Global", "Rotating"}));
  EXPECT_EQ(cosim::childDirectoryNames(library + "/Rotating"), (Names{"Axis"}));
}

// An empty directory and one that holds only a value both give an empty list. This differs from a
// path that is no directory at all, which raises NotFound.
TEST_F(SettingsPaths, ListsNothingWhereNoChildIsADirectory) {
  tree.mkdir("/Settings/Library/Instancing");
  tree.set("/Settings/OutputControl/Results/Option", "ProgramControlled");
  EXPECT_TRUE(cosim::childDirectoryNames("/Settings/Library/Instancing").empty());
  EXPECT_TRUE(cosim::childDirectoryNames("/Settings/OutputControl/Results").empty());
}

TEST_F(SettingsPaths, ListsUnderBuiltPaths) {
  tree.mkdir(cosim::regionPath("Solid", "Wall"));
  tree.mkdir(cosim::regionPath("Solid", "Inlet"));
  tree.mkdir(cosim::transferPath("Interface-1", "Displacement"));
  tree.mkdir(cosim::mappingControlPath("Interface-1"));
  EXPECT_EQ(cosim::childDirectoryNames(cosim::participantPath("Solid") + "/Region"),
            (Names{"Inlet", "Wall"}));
  // The transfer path lies two levels below the interface, so its parent DataTransfer is listed
  // and Displacement is not.
  EXPECT_EQ(cosim::childDirectoryNames(cosim::interfacePath("Interface-1")),
            (Names{"DataTransfer", "MappingControl"}));
}

TEST_F(SettingsPaths, PassesOnTheStoreErrorForAMissingDirectory) {
  tree.mkdir("/Settings");
  tree.set("/Settings/Value", 1);
  // The paths are an absent directory, a value where a directory is expected, and an absent
  // directory written with a trailing slash. All three must raise the same exception type.
  for (const std::string& path :
       {std::string("/Settings/CouplingInterface"), std::string("/Settings/Value"),
        std::string(cosim::participantPath(""))}) {
    try {
      cosim::childDirectoryNames(path);
      // Without this line a call that returned normally would let the test pass unnoticed.
      ADD_FAILURE() << "listed " << path;
    } catch (const Database::NotFound& error) {
      // Only the presence of the path is required, so the rest of the wording may change without
      // failing here.
      EXPECT_NE(cosim::testing::firstLine(error.what()).find(path), std::string::npos)
          << error.what();
    }
  }
}

}  // namespace
