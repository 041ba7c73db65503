// Transfers whose settings, or whose whole directory, are links to directories shared with
// others: they answer what the linked directory holds, never a default.

#include <string>
#include <vector>

#include "cosim/TransferStabilization.h"
#include "cosim/Transfers.h"
#include "support/SettingsTest.h"
#include "support/SetupBuilders.h"

namespace {

using cosim::StabilizationOption;
using cosim::testing::transferKey;

// Lies outside every transfer directory used here, so the getters can reach it only through the
// link.
const std::string kShared = "/Settings/SharedStabilization";

class LinkedSettings : public cosim::testing::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // The flag has to be false: with true stored, getStabilizationOption answers None before it
    // looks at any transfer key, and the link would go untested.
    tree.set("/Settings/IsOptimizedOneWay", false);
    cosim::testing::addTransfer(tree, "FSI", "Force", "One", "FDNS");
    tree.set(kShared + "/Option", "Quasi-Newton");
    tree.set(kShared + "/CoupleWithGlobalStabilization", false);
    // Both shared values differ from the defaults for absent keys (None and true), so Quasi-Newton
    // and false can only have come through the link.
    tree.link(transferKey("FSI", "Force") + "/Stabilization", kShared);
  }
};

TEST_F(LinkedSettings, StabilizationLinkedToASharedDirectory) {
  EXPECT_EQ(cosim::getStabilizationOption("FSI", "Force"), StabilizationOption::QuasiNewton);
  EXPECT_TRUE(cosim::isQuasiNewton("FSI", "Force"));
  EXPECT_FALSE(cosim::isCoupledStabilization("FSI", "Force"));
}

TEST_F(LinkedSettings, BrokenStabilizationLinkIsAnErrorNotADefault) {
  // Replaces the link made in SetUp. A missing Stabilization directory would give None and true,
  // but a link whose target is missing has to throw.
  tree.link(transferKey("FSI", "Force") + "/Stabilization", "/Settings/Missing");
  EXPECT_THROW(cosim::getStabilizationOption("FSI", "Force"), Database::NotFound);
  EXPECT_THROW(cosim::isCoupledStabilization("FSI", "Force"), Database::NotFound);
  // A link to itself never arrives at a directory and fails in the same way as a missing target.
  tree.link(transferKey("FSI", "Force") + "/Stabilization",
            transferKey("FSI", "Force") + "/Stabilization");
  EXPECT_THROW(cosim::getStabilizationOption("FSI", "Force"), Database::NotFound);
}

TEST_F(LinkedSettings, TransferDirectoryWrittenAsALink) {
  cosim::testing::addTransfer(tree, "Template", "Heat", "Two", "Temperature");
  tree.set(transferKey("Template", "Heat") + "/DisplayName", "Heat flow");
  // The listing shows the link under its own name and reads Suppress through it, so the template
  // has to be a complete transfer.
  tree.link(transferKey("FSI", "Heat"), transferKey("Template", "Heat"));
  EXPECT_EQ(cosim::getTransferNames("FSI"), (std::vector<std::string>{"Force", "Heat"}));
  EXPECT_EQ(cosim::getTransferDisplayName("FSI", "Heat"), "Heat flow");
  EXPECT_EQ(cosim::getTargetSide("FSI", "Heat"), vorn::InterfaceSide::Two);
}

}  // namespace
