// The coupling iteration limits with their server and one-way shortcuts.

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "cosim/Interfaces.h"
#include "cosim/IterationLimits.h"
#include "support/SettingsTest.h"
#include "support/SetupBuilders.h"

namespace {

using cosim::testing::addCoupledPair;
using cosim::testing::interfaceKey;
using cosim::testing::participantKey;
using IterationLimits = cosim::testing::SettingsTest;

TEST_F(IterationLimits, WithoutInterfacesTheStoredLimitsApply) {
  tree.mkdir("/Settings/CouplingInterface");
  tree.set("/Settings/IsOptimizedOneWay", false);
  // Nothing compares the two limits.
  tree.set("/Settings/MinimumIterations", 5);
  tree.set("/Settings/MaximumIterations", 3);
  EXPECT_FALSE(cosim::allServerTransfers());
  EXPECT_EQ(cosim::getMinimumIterations(), 5u);
  EXPECT_EQ(cosim::getMaximumIterations(), 3u);

  tree.set("/Settings/MaximumIterations", -1);
  EXPECT_EQ(cosim::getMaximumIterations(), 4294967295u);
}

TEST_F(IterationLimits, StoredLimitsAreRequired) {
  addCoupledPair(tree, "FSI", "BROSK", "TARVEN");
  tree.set("/Settings/IsOptimizedOneWay", false);
  EXPECT_THROW_MESSAGE(cosim::getMaximumIterations(), Database::NotFound,
                       "Exception: NotFound: find: MaximumIterations at /Settings");
  EXPECT_THROW_MESSAGE(cosim::getMinimumIterations(), Database::NotFound,
                       "Exception: NotFound: find: MinimumIterations at /Settings");
  tree.set("/Settings/MaximumIterations", 10.0);
  EXPECT_THROW(cosim::getMaximumIterations(), Database::WrongType);

  tree.remove("/Settings/IsOptimizedOneWay");
  EXPECT_THROW_MESSAGE(cosim::getMaximumIterations(), Database::NotFound,
                       "Exception: NotFound: find: IsOptimizedOneWay at /Settings");
}

TEST_F(IterationLimits, AllServerInterfacesNeedNoIterationsWhateverElseIsStored) {
  addCoupledPair(tree, "A", "MECH-SRV", "TARVEN");
  addCoupledPair(tree, "B", "BROSK", "CFD-SRV");
  // Neither the one-way flag nor the limits exist: they must not be read.
  EXPECT_TRUE(cosim::allServerTransfers());
  EXPECT_EQ(cosim::getMaximumIterations(), 0u);
  EXPECT_EQ(cosim::getMinimumIterations(), 0u);

  tree.set("/Settings/IsOptimizedOneWay", true);
  EXPECT_EQ(cosim::getMaximumIterations(), 0u);
  EXPECT_EQ(cosim::getMinimumIterations(), 0u);
}

TEST_F(IterationLimits, OneWayCouplingNeedsOneIteration) {
  addCoupledPair(tree, "A", "MECH-SRV", "TARVEN");
  addCoupledPair(tree, "B", "BROSK", "TARVEN");
  tree.set("/Settings/IsOptimizedOneWay", true);
  // The limits are broken: they must not be read.
  tree.set("/Settings/MaximumIterations", "10");
  EXPECT_EQ(cosim::getMaximumIterations(), 1u);
  EXPECT_EQ(cosim::getMinimumIterations(), 1u);
}

TEST_F(IterationLimits, ServerTestStopsAtTheFirstInterfaceThatIsNoServerInterface) {
  addCoupledPair(tree, "A", "BROSK", "TARVEN");
  addCoupledPair(tree, "B", "MECH-SRV", "Bogus");
  tree.set("/Settings/IsOptimizedOneWay", true);
  EXPECT_FALSE(cosim::allServerTransfers());
  EXPECT_EQ(cosim::getMaximumIterations(), 1u);

  // The same broken interface reached first is reported.
  addCoupledPair(tree, "A", "MECH-SRV", "TARVEN");
  const char* message = "getParticipantTypeEnum: unsupported participant type Bogus";
  EXPECT_THROW_MESSAGE(cosim::allServerTransfers(), std::runtime_error, message);
  EXPECT_THROW_MESSAGE(cosim::getMaximumIterations(), std::runtime_error, message);
  EXPECT_THROW_MESSAGE(cosim::getMinimumIterations(), std::runtime_error, message);
}

// A scan over many interfaces reads them a group at a time; what it answers and raises must
// be what reading them one by one, in order, answers and raises.
TEST_F(IterationLimits, ScansOfManyInterfacesAnswerAsReadingThemOneByOne) {
  // Forty interfaces, more than two groups, listed as "I00" to "I39".
  auto name = [](int i) {
    char text[8];
    std::snprintf(text, sizeof text, "I%02d", i);
    return std::string(text);
  };
  for (int i = 0; i < 40; ++i) addCoupledPair(tree, name(i), "MECH-SRV", "TARVEN");
  EXPECT_TRUE(cosim::allServerTransfers());

  // Values that only a link leads to: a side's participant name, and a participant's
  // directory, in the second group.
  tree.remove(interfaceKey("I20") + "/SideOneParticipant");
  tree.link(interfaceKey("I20") + "/SideOneParticipant",
            interfaceKey("I21") + "/SideOneParticipant");
  tree.remove(participantKey("I22-One"));
  tree.link(participantKey("I22-One"), participantKey("I23-One"));
  EXPECT_TRUE(cosim::allServerTransfers());
  tree.set(participantKey("I23-One") + "/ParticipantType", "BROSK");
  EXPECT_FALSE(cosim::allServerTransfers());
  tree.set(participantKey("I23-One") + "/ParticipantType", "MECH-SRV");

  // In the last group, a broken type after the first interface that is no server interface
  // is never reached.
  tree.set(participantKey("I35-One") + "/ParticipantType", "BROSK");
  tree.set(participantKey("I37-One") + "/ParticipantType", "Bogus");
  tree.remove(participantKey("I38-Two") + "/ParticipantType");
  EXPECT_FALSE(cosim::allServerTransfers());

  // Reached first, each breakage raises what reading its interface alone raises.
  auto messageOf = [](const std::string& interfaceName) {
    try {
      cosim::isServerInterface(interfaceName);
    } catch (const std::exception& error) {
      return cosim::testing::firstLine(error.what());
    }
    return std::string("no exception");
  };
  tree.remove(participantKey("I33-Two") + "/ParticipantType");
  EXPECT_THROW_MESSAGE(cosim::allServerTransfers(), Database::NotFound, messageOf("I33"));
  tree.set(participantKey("I33-Two") + "/ParticipantType", "Bogus");
  EXPECT_THROW_MESSAGE(cosim::allServerTransfers(), std::runtime_error,
                       "getParticipantTypeEnum: unsupported participant type Bogus");
  tree.set(participantKey("I33-Two") + "/ParticipantType", 7);
  EXPECT_THROW_MESSAGE(cosim::allServerTransfers(), Database::WrongType, messageOf("I33"));
}

}  // namespace
