// The region queries: display name, topology and discretization.

#include <string>

#include "cosim/Regions.h"
#include "support/SettingsTest.h"
#include "vorn/Database.h"

namespace {

using Regions = cosim::testing::SettingsTest;

// These tests store the settings of a region below its participant and read them back through
// queries that take the participant's name and then the region's. Topology and discretization are
// strings converted to enumerators by exact match, while the display name is returned as stored.
// None of the three has a fallback: a missing key or directory raises NotFound, a value of another
// type WrongType, and an unknown string std::runtime_error.
constexpr char kRegion[] = "/Settings/CouplingParticipant/Solid/Region/Wall";

TEST_F(Regions, ConvertsTopologyAndRejectsNearMisses) {
  struct Case {
    const char* stored;
    int expected;  // -1: rejected
  };
  // Surface is 2 and Volume 3, so the enumerator values do not start at zero, and the cast below
  // pins them.
  const Case cases[] = {
      {"Surface", 2},   {"Volume", 3},   {"surface", -1}, {"VOLUME", -1},
      {"Surface ", -1}, {" Volume", -1}, {"Line", -1},    {"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.stored + "\"");
    tree.set(std::string(kRegion) + "/Topology", c.stored);
    if (c.expected >= 0) {
      EXPECT_EQ(static_cast<int>(cosim::getRegionTopology("Solid", "Wall")), c.expected);
    } else {
      EXPECT_THROW_MESSAGE(cosim::getRegionTopology("Solid", "Wall"), std::runtime_error,
                           std::string("getRegionTopology: unsupported topology ") + c.stored);
    }
  }
}

TEST_F(Regions, ConvertsDiscretizationAndRejectsNearMisses) {
  struct Case {
    const char* stored;
    int expected;  // -1: rejected
  };
  // Blanks count exactly: the doubled one in "Mesh  Region" is not collapsed and the trailing one
  // in "Point Cloud Region " is not trimmed.
  const Case cases[] = {
      {"Mesh Region", 0},
      {"Point Cloud Region", 1},
      // The enumerator spelling, without its blanks, is not a setting string.
      {"MeshRegion", -1},
      {"PointCloudRegion", -1},
      {"mesh region", -1},
      {"Point cloud Region", -1},
      {"Mesh  Region", -1},
      {"Mesh-Region", -1},
      {"Point Cloud Region ", -1},
      {"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.stored + "\"");
    tree.set(std::string(kRegion) + "/RegionDiscretizationType", c.stored);
    // Mesh Region converts to 0, so the check has to let zero through as an accepted code.
    if (c.expected >= 0) {
      EXPECT_EQ(static_cast<int>(cosim::getRegionDiscretization("Solid", "Wall")), c.expected);
    } else {
      // The text names the enum conversion, getRegionDiscretizationEnum, whereas the topology
      // error carries the name of the query itself.
      EXPECT_THROW_MESSAGE(
          cosim::getRegionDiscretization("Solid", "Wall"), std::runtime_error,
          std::string("getRegionDiscretizationEnum: unsupported region discretization type ") +
              c.stored);
    }
  }
}

TEST_F(Regions, EveryKeyIsRequired) {
  // The region exists but is empty, so each NotFound below is due to its key.
  tree.mkdir(kRegion);
  // No default topology or discretization.
  EXPECT_THROW(cosim::getRegionDisplayName("Solid", "Wall"), Database::NotFound);
  EXPECT_THROW(cosim::getRegionTopology("Solid", "Wall"), Database::NotFound);
  EXPECT_THROW(cosim::getRegionDiscretization("Solid", "Wall"), Database::NotFound);

  tree.set(std::string(kRegion) + "/DisplayName", 1);
  // 2 and 0 are the codes of Surface and Mesh Region, yet the numbers are refused: both settings
  // are read as strings only.
  tree.set(std::string(kRegion) + "/Topology", 2);
  tree.set(std::string(kRegion) + "/RegionDiscretizationType", 0);
  EXPECT_THROW(cosim::getRegionDisplayName("Solid", "Wall"), Database::WrongType);
  EXPECT_THROW(cosim::getRegionTopology("Solid", "Wall"), Database::WrongType);
  EXPECT_THROW(cosim::getRegionDiscretization("Solid", "Wall"), Database::WrongType);
}

TEST_F(Regions, ReadsTheNamedRegionOfTheNamedParticipant) {
  // The three paths differ from one another in the participant, the region or both, so a query
  // that ignored either name would return the wrong text.
  tree.set(std::string(kRegion) + "/DisplayName", "Outer wall");
  tree.set("/Settings/CouplingParticipant/Solid/Region/Core/DisplayName", "Core");
  tree.set("/Settings/CouplingParticipant/Fluid/Region/Wall/DisplayName", "Fluid wall");
  EXPECT_EQ(cosim::getRegionDisplayName("Solid", "Wall"), "Outer wall");
  EXPECT_EQ(cosim::getRegionDisplayName("Fluid", "Wall"), "Fluid wall");
  // The first call lacks only the region, the second the whole participant; both give the same
  // error type.
  EXPECT_THROW(cosim::getRegionDisplayName("Solid", "Inlet"), Database::NotFound);
  EXPECT_THROW(cosim::getRegionTopology("Beam", "Wall"), Database::NotFound);
}

}  // namespace
