// The coupling iteration limits with their server and one-way shortcuts.

#include <stdexcept>
#include <string>

#include "cosim/IterationLimits.h"
#include "support/SettingsTest.h"
#include "support/SetupBuilders.h"

namespace {

using cosim::testing::addCoupledPair;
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

}  // namespace
