// The coupling interfaces: listing, the two sides, their regions, and server interfaces.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cosim/Interfaces.h"
#include "cosim/Participants.h"
#include "support/SettingsTest.h"
#include "support/SetupBuilders.h"

namespace {

using cosim::testing::addInterface;
using cosim::testing::addParticipant;
using cosim::testing::interfaceKey;
using cosim::testing::participantKey;
using vorn::InterfaceSide;
using Interfaces = cosim::testing::SettingsTest;

// The numbers are pinned because the test of unsupported sides casts 0 and expects a refusal,
// which would fail if One were 0. A zero-initialised side is thus not taken for side One.
TEST(InterfaceSide, HasNoSideZero) {
  EXPECT_EQ(static_cast<int>(InterfaceSide::One), 1);
  EXPECT_EQ(static_cast<int>(InterfaceSide::Two), 2);
}

// The entries are created as b, a, B, so neither creation order nor a case-blind sort gives the
// expected list: B (0x42) comes before a (0x61) and b (0x62).
TEST_F(Interfaces, ListsInterfaceDirectoriesInByteOrder) {
  // An existing directory without entries gives an empty list, not an error.
  tree.mkdir("/Settings/CouplingInterface");
  EXPECT_TRUE(cosim::getInterfaceNames().empty());

  tree.mkdir(interfaceKey("b"));
  tree.mkdir(interfaceKey("a"));
  tree.mkdir(interfaceKey("B"));
  // A value stored beside the interface directories must be left out of the list, so the names are
  // filtered by entry type.
  tree.set(interfaceKey("Note"), "a value, not an interface");
  EXPECT_EQ(cosim::getInterfaceNames(), (std::vector<std::string>{"B", "a", "b"}));
}

TEST_F(Interfaces, ReadsEachSideFromItsOwnKeys) {
  tree.set(interfaceKey("FSI") + "/DisplayName", "Flap interface");
  // The two sides share no name, so a query that read the wrong side's key would fail. wall-b is
  // listed before wall-a to show that regions come back in stored order, unlike interface names,
  // which are sorted.
  addInterface(tree, "FSI", "Fluid", "Solid", {"wall-b", "wall-a"}, {"FSIN_1"});
  EXPECT_EQ(cosim::getInterfaceDisplayName("FSI"), "Flap interface");
  EXPECT_EQ(cosim::getParticipantName("FSI", InterfaceSide::One), "Fluid");
  EXPECT_EQ(cosim::getParticipantName("FSI", InterfaceSide::Two), "Solid");
  EXPECT_EQ(cosim::getRegionNames("FSI", InterfaceSide::One),
            (std::vector<std::string>{"wall-b", "wall-a"}));
  EXPECT_EQ(cosim::getRegionNames("FSI", InterfaceSide::Two), (std::vector<std::string>{"FSIN_1"}));
}

// Side One is complete and well typed throughout, so a query for side Two that fell back to it
// would return a value instead of throwing. Side Two is first present with the wrong types, then
// absent.
TEST_F(Interfaces, InterfaceKeysHaveNoDefault) {
  const std::string key = interfaceKey("FSI");
  tree.set(key + "/SideOneParticipant", "Fluid");
  tree.set(key + "/SideOneRegions", std::vector<std::string>{"wall"});
  // The two types are swapped on purpose: a list where one name belongs and, on the next line, a
  // single string where a list belongs. Neither is converted, so even a list of one name is
  // refused.
  tree.set(key + "/SideTwoParticipant", std::vector<std::string>{"Solid"});
  tree.set(key + "/SideTwoRegions", "FSIN_1");

  // No fallback to the interface name, nor from one side to the other.
  EXPECT_THROW_MESSAGE(cosim::getInterfaceDisplayName("FSI"), Database::NotFound,
                       "Exception: NotFound: find: DisplayName at " + key);
  EXPECT_THROW(cosim::getParticipantName("FSI", InterfaceSide::Two), Database::WrongType);
  EXPECT_THROW(cosim::getRegionNames("FSI", InterfaceSide::Two), Database::WrongType);
  // With the badly typed keys gone, the same two queries must change from WrongType to NotFound,
  // naming the missing key and the interface directory.
  tree.remove(key + "/SideTwoParticipant");
  tree.remove(key + "/SideTwoRegions");
  EXPECT_THROW_MESSAGE(cosim::getParticipantName("FSI", InterfaceSide::Two), Database::NotFound,
                       "Exception: NotFound: find: SideTwoParticipant at " + key);
  EXPECT_THROW_MESSAGE(cosim::getRegionNames("FSI", InterfaceSide::Two), Database::NotFound,
                       "Exception: NotFound: find: SideTwoRegions at " + key);
}

TEST_F(Interfaces, UnsupportedSideFailsBeforeTheTreeIsRead) {
  // The interface does not exist: any read of the tree would raise a store error instead.
  const std::vector<std::pair<const char*, std::function<void(InterfaceSide)>>> queries = {
      {"getParticipantName", [](InterfaceSide side) { cosim::getParticipantName("None", side); }},
      {"getRegionNames", [](InterfaceSide side) { cosim::getRegionNames("None", side); }},
      {"getTopology", [](InterfaceSide side) { cosim::getTopology("None", side); }},
      {"getRegionDiscretization",
       [](InterfaceSide side) { cosim::getRegionDiscretization("None", side); }},
  };
  for (const auto& [name, query] : queries) {
    // These values lie directly outside the valid range of 1 to 2, with -1 added for negative
    // numbers.
    for (const int side : {0, -1, 3}) {
      SCOPED_TRACE(std::string(name) + " side " + std::to_string(side));
      // The message names getInterfaceSideString whichever query was called, so all four have to
      // pass the side through that check before their first lookup. Side 3, for example, ends in
      // "unsupported side 3".
      EXPECT_THROW_MESSAGE(query(static_cast<InterfaceSide>(side)), std::runtime_error,
                           "getInterfaceSideString: unsupported side " + std::to_string(side));
    }
  }
}

TEST_F(Interfaces, TopologyAndDiscretizationComeFromTheFirstRegionOfTheSide) {
  // B is listed before A so that the first region in stored order differs from the first in sorted
  // order. An implementation that sorted the names would pick A and fail.
  addInterface(tree, "FSI", "Fluid", "Solid", {"B", "A"}, {"FSIN_1"});
  const auto setRegion = [this](const std::string& participant, const std::string& region,
                                const char* topology, const char* discretization) {
    const std::string key = participantKey(participant) + "/Region/" + region;
    tree.set(key + "/Topology", topology);
    tree.set(key + "/RegionDiscretizationType", discretization);
  };
  setRegion("Fluid", "B", "Volume", "Point Cloud Region");
  // The other regions of the side are not looked at, not even when they are broken.
  setRegion("Fluid", "A", "Edge", "Grid");
  setRegion("Solid", "FSIN_1", "Surface", "Mesh Region");

  // The lookup goes from side One to participant Fluid, then to the first listed region B, and so
  // to Volume. Taking A would meet Edge and Grid instead.
  EXPECT_EQ(cosim::getTopology("FSI", InterfaceSide::One), cosim::Topology::Volume);
  EXPECT_EQ(cosim::getRegionDiscretization("FSI", InterfaceSide::One),
            vorn::RegionDiscretizationType::PointCloudRegion);
  EXPECT_EQ(cosim::getTopology("FSI", InterfaceSide::Two), cosim::Topology::Surface);
  EXPECT_EQ(cosim::getRegionDiscretization("FSI", InterfaceSide::Two),
            vorn::RegionDiscretizationType::MeshRegion);
}

// The interface and its participants exist and just the region list of side Two is empty, so there
// is no first region to read. Each query reports this under its own name, with the side written as
// a word, not a number.
TEST_F(Interfaces, SideWithoutRegionsHasNoTopologyOrDiscretization) {
  addInterface(tree, "FSI", "Fluid", "Solid", {"wall"}, {});
  EXPECT_THROW_MESSAGE(cosim::getTopology("FSI", InterfaceSide::Two), std::runtime_error,
                       "getTopology: interface FSI side Two lists no region");
  EXPECT_THROW_MESSAGE(cosim::getRegionDiscretization("FSI", InterfaceSide::Two),
                       std::runtime_error,
                       "getRegionDiscretization: interface FSI side Two lists no region");
}

TEST_F(Interfaces, IsServerInterfaceWhenEitherSideHasAServerType) {
  // Walking the whole table means that a newly added participant type is tested here too, and has
  // to agree with the range below.
  for (const auto& entry : cosim::kParticipantTypeSettings) {
    const int value = static_cast<int>(entry.value);
    // The types numbered 8, 9 and 10 are the server types; renumbering the enum requires changing
    // this range.
    const bool server = value >= 8 && value <= 10;
    SCOPED_TRACE(entry.text);
    // Each round starts without the participants and interfaces of the previous one, so no earlier
    // type can influence the result.
    tree.remove("/Settings");
    addParticipant(tree, "Client", "TARVEN");
    addParticipant(tree, "Other", entry.text);
    // The type under test sits once on each side, opposite a TARVEN client that is not a server,
    // so the expected result depends on that type alone.
    addInterface(tree, "OnSideOne", "Other", "Client");
    addInterface(tree, "OnSideTwo", "Client", "Other");
    EXPECT_EQ(cosim::isServerInterface("OnSideOne"), server);
    EXPECT_EQ(cosim::isServerInterface("OnSideTwo"), server);
  }
}

// In all three interfaces side One is a valid server, which would already settle the answer as
// true. An early return after side One would hide the fault on side Two, and these expectations
// would fail.
TEST_F(Interfaces, IsServerInterfaceReadsBothTypesBeforeTestingEither) {
  addParticipant(tree, "Server", "MECH-SRV");
  // Differs from the valid text MECH-SRV only in the underscore, so participant types must match
  // exactly.
  addParticipant(tree, "Broken", "MECH_SRV");
  addParticipant(tree, "Untyped", "TARVEN");
  // The participant itself remains and lacks only its type, which separates this case from an
  // interface that names no participant.
  tree.remove(participantKey("Untyped") + "/ParticipantType");
  addInterface(tree, "BadType", "Server", "Broken");
  addInterface(tree, "NoType", "Server", "Untyped");
  addInterface(tree, "NoParticipant", "Server", "Server");
  tree.remove(interfaceKey("NoParticipant") + "/SideTwoParticipant");

  EXPECT_THROW_MESSAGE(cosim::isServerInterface("BadType"), std::runtime_error,
                       "getParticipantTypeEnum: unsupported participant type MECH_SRV");
  EXPECT_THROW(cosim::isServerInterface("NoType"), Database::NotFound);
  // Here the failure comes one step earlier than for NoType: the participant's name cannot be
  // found, so there is no type to look up.
  EXPECT_THROW_MESSAGE(
      cosim::isServerInterface("NoParticipant"), Database::NotFound,
      "Exception: NotFound: find: SideTwoParticipant at " + interfaceKey("NoParticipant"));
}

}  // namespace
