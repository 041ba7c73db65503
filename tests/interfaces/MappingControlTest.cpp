// Mapping control of an interface, per-side reference frames and instancings, and the
// settings library.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cosim/MappingControl.h"
#include "support/SettingsTest.h"
#include "support/SetupBuilders.h"

namespace {

using cosim::FaceAlignment;
using cosim::testing::interfaceKey;
using vorn::InterfaceSide;
using MappingControl = cosim::testing::SettingsTest;

// The tests write under the MappingControl directory of the interface "FSI", the same name the
// getters are asked for.
const std::string kMappingControl = interfaceKey("FSI") + "/MappingControl";

// The spelling must match exactly: a different case, an inner or trailing blank or a hyphen gives
// 0 (Unrecognized) instead of an error. Comparing as integers pins the numeric values of the
// enumerators as well as the mapping.
TEST_F(MappingControl, FaceAlignmentNeverFailsOnTheValue) {
  struct Case {
    const char* stored;
    int expected;
  };
  const Case cases[] = {
      {"ProgramControlled", 10},   {"OppositeOrientation", -1},
      {"SameOrientation", 1},      {"programcontrolled", 0},
      {"Same Orientation", 0},     {"SameOrientation ", 0},
      {"Opposite-Orientation", 0}, {"", 0},
      {"Unrecognized", 0},
  };
  // Each turn overwrites the same key, so the getter has to read the store afresh.
  for (const Case& c : cases) {
    tree.set(kMappingControl + "/FaceAlignment", c.stored);
    EXPECT_EQ(static_cast<int>(cosim::getFaceAlignment("FSI")), c.expected)
        << '"' << c.stored << '"';
  }
  EXPECT_EQ(static_cast<int>(FaceAlignment::ProgramControlled), 10);
  EXPECT_EQ(static_cast<int>(FaceAlignment::Unrecognized), 0);
}

// Goes through three states of the same keys: absent, present with the wrong type, and present
// with the right one. The directory is made first, so that the keys themselves are what is
// missing.
TEST_F(MappingControl, MappingControlKeysHaveNoDefault) {
  tree.mkdir(kMappingControl);
  EXPECT_THROW(cosim::getFaceAlignment("FSI"), Database::NotFound);
  EXPECT_THROW(cosim::getPoorIntersectionThreshold("FSI"), Database::NotFound);
  EXPECT_THROW(cosim::getStopIfPoorIntersection("FSI"), Database::NotFound);

  // Values are not converted: an int is no alignment name, the text "0.5" is no double and the int
  // 1 is no bool.
  tree.set(kMappingControl + "/FaceAlignment", 10);
  tree.set(kMappingControl + "/PoorIntersectionThreshold", "0.5");
  tree.set(kMappingControl + "/StopIfPoorIntersection", 1);
  EXPECT_THROW(cosim::getFaceAlignment("FSI"), Database::WrongType);
  EXPECT_THROW(cosim::getPoorIntersectionThreshold("FSI"), Database::WrongType);
  EXPECT_THROW(cosim::getStopIfPoorIntersection("FSI"), Database::WrongType);

  // Writing the right type over the wrong one is enough to make the getters work.
  tree.set(kMappingControl + "/PoorIntersectionThreshold", 0.5);
  tree.set(kMappingControl + "/StopIfPoorIntersection", false);
  EXPECT_EQ(cosim::getPoorIntersectionThreshold("FSI"), 0.5);
  EXPECT_FALSE(cosim::getStopIfPoorIntersection("FSI"));
}

TEST_F(MappingControl, ReferenceFrameAndInstancingPerSide) {
  const std::string key = interfaceKey("FSI");
  tree.mkdir(key);
  // With the interface present but no side keys, the frame falls back to a named default and the
  // instancing to an empty name.
  EXPECT_EQ(cosim::getReferenceFrameForInterfaceSide("FSI", InterfaceSide::One),
            "GlobalReferenceFrame");
  EXPECT_EQ(cosim::getInstancingForInterfaceSide("FSI", InterfaceSide::Two), "");

  // Each side reads its own key, and names are not checked against the library.
  tree.set(key + "/SideOneInstancing", "Blades");
  tree.set(key + "/SideTwoReferenceFrame", "Rotor");
  // Side one now has an instancing but still no frame, so its frame keeps the default although
  // side two's is set.
  EXPECT_EQ(cosim::getReferenceFrameForInterfaceSide("FSI", InterfaceSide::One),
            "GlobalReferenceFrame");
  EXPECT_EQ(cosim::getReferenceFrameForInterfaceSide("FSI", InterfaceSide::Two), "Rotor");
  EXPECT_EQ(cosim::getInstancingForInterfaceSide("FSI", InterfaceSide::One), "Blades");
  EXPECT_EQ(cosim::getInstancingForInterfaceSide("FSI", InterfaceSide::Two), "");

  // The defaults stand in for an absent key, not for one of the wrong type. Even a list with a
  // single name is not taken as a string.
  tree.set(key + "/SideOneReferenceFrame", false);
  tree.set(key + "/SideTwoInstancing", std::vector<std::string>{"Blades"});
  EXPECT_THROW(cosim::getReferenceFrameForInterfaceSide("FSI", InterfaceSide::One),
               Database::WrongType);
  EXPECT_THROW(cosim::getInstancingForInterfaceSide("FSI", InterfaceSide::Two),
               Database::WrongType);
}

// The side is checked before a default can be returned. Otherwise a bad side would look like a
// side without settings, since this test stores no side keys.
TEST_F(MappingControl, UnsupportedSideFailsEvenWhereTheDefaultWouldApply) {
  // The wrappers drop the returned names, so that both getters fit one signature and run through
  // the same loop.
  const std::vector<std::pair<const char*, std::function<void(InterfaceSide)>>> queries = {
      {"getReferenceFrameForInterfaceSide",
       [](InterfaceSide side) { cosim::getReferenceFrameForInterfaceSide("FSI", side); }},
      {"getInstancingForInterfaceSide",
       [](InterfaceSide side) { cosim::getInstancingForInterfaceSide("FSI", side); }},
  };
  for (const auto& [name, query] : queries) {
    // The message must carry the number as passed, including the sign of -1.
    for (const int side : {0, -1, 3}) {
      SCOPED_TRACE(std::string(name) + " side " + std::to_string(side));
      EXPECT_THROW_MESSAGE(query(static_cast<InterfaceSide>(side)), std::runtime_error,
                           "getInterfaceSideString: unsupported side " + std::to_string(side));
    }
  }
}

// An absent library lists as empty, but asking for the instances of one named instancing raises.
TEST_F(MappingControl, LibraryWithoutFramesOrInstancings) {
  EXPECT_TRUE(cosim::getReferenceFrameNames().empty());
  EXPECT_TRUE(cosim::getInstancingNames().empty());
  EXPECT_THROW(cosim::getInstancingInstanceNames("Blades"), Database::NotFound);
}

// The names are created as b, a, B and must come back as B, a, b, because 'B' (0x42) sorts below
// 'a' (0x61).
TEST_F(MappingControl, ListsLibraryFramesAndInstancingsInByteOrder) {
  for (const char* name : {"b", "a", "B"}) {
    tree.mkdir(std::string("/Settings/Library/ReferenceFrame/") + name);
    tree.mkdir(std::string("/Settings/Library/Instancing/") + name);
  }
  // A value beside the frame directories must not be listed as a frame.
  tree.set("/Settings/Library/ReferenceFrame/Count", 3);
  // Stored with "Blade 2" first, to show that instance names keep their stored order, unlike the
  // sorted listings.
  tree.set("/Settings/Library/Instancing/a/InstanceNames",
           std::vector<std::string>{"Blade 2", "Blade 1"});
  tree.set("/Settings/Library/Instancing/b/InstanceNames", "Blade 1");

  EXPECT_EQ(cosim::getReferenceFrameNames(), (std::vector<std::string>{"B", "a", "b"}));
  EXPECT_EQ(cosim::getInstancingNames(), (std::vector<std::string>{"B", "a", "b"}));
  EXPECT_EQ(cosim::getInstancingInstanceNames("a"),
            (std::vector<std::string>{"Blade 2", "Blade 1"}));
  // "b" holds a plain string where a list is needed. "B" exists as a directory but has no
  // InstanceNames, so there the key is missing.
  EXPECT_THROW(cosim::getInstancingInstanceNames("b"), Database::WrongType);
  EXPECT_THROW(cosim::getInstancingInstanceNames("B"), Database::NotFound);
}

}  // namespace
