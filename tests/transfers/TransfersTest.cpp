// The data transfers of an interface: listing, sides, variables and classifications.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cosim/Transfers.h"
#include "support/SettingsTest.h"
#include "support/SetupBuilders.h"

namespace {

using cosim::testing::addTransfer;
using cosim::testing::interfaceKey;
using cosim::testing::transferKey;
using vorn::InterfaceSide;
using Transfers = cosim::testing::SettingsTest;

// The parent of all transfers of the interface, and the place that listing errors refer to.
const std::string kDataTransfer = interfaceKey("FSI") + "/DataTransfer";

TEST_F(Transfers, ListsUnsuppressedTransfersInByteOrder) {
  // An existing but empty directory gives an empty list and no follower force; it is not an error.
  tree.mkdir(kDataTransfer);
  EXPECT_TRUE(cosim::getTransferNames("FSI").empty());
  EXPECT_FALSE(cosim::hasFollowerForce("FSI"));

  // Inserted out of order on purpose. Byte order puts capitals first, so "B" (0x42) comes before
  // "a" (0x61) and "b" (0x62).
  for (const char* name : {"b", "a", "B", "Hidden"}) addTransfer(tree, "FSI", name, "Two", "FDNS");
  tree.set(transferKey("FSI", "Hidden") + "/Suppress", true);
  // A value directly in "DataTransfer" is no transfer: it has no "Suppress" to read.
  tree.set(kDataTransfer + "/Count", 4);
  EXPECT_EQ(cosim::getTransferNames("FSI"), (std::vector<std::string>{"B", "a", "b"}));
}

TEST_F(Transfers, OneTransferWithoutSuppressFailsTheWholeListing) {
  addTransfer(tree, "FSI", "a", "Two", "FDNS");
  addTransfer(tree, "FSI", "c", "One", "displacement");
  // Creates the directory of "b" with a target side but no Suppress, which addTransfer gives the
  // other two.
  tree.set(transferKey("FSI", "b") + "/TargetSide", "One");
  // One bad entry makes the whole call throw; neither "a" nor "c" is returned as a partial list.
  EXPECT_THROW_MESSAGE(cosim::getTransferNames("FSI"), Database::NotFound,
                       "Exception: NotFound: find: b/Suppress at " + kDataTransfer);
  // Transfer "a" is a follower force and sorts before "b", yet the call still fails: the complete
  // list is made before any transfer is examined.
  EXPECT_THROW(cosim::hasFollowerForce("FSI"), Database::NotFound);

  // Suppress has to be a boolean. The text "false" does not count as unsuppressed.
  tree.set(transferKey("FSI", "b") + "/Suppress", "false");
  EXPECT_THROW(cosim::getTransferNames("FSI"), Database::WrongType);
}

TEST_F(Transfers, DisplayNameHasNoDefault) {
  addTransfer(tree, "FSI", "Force", "Two", "FDNS");
  // The name of the directory is not used as a substitute when DisplayName is missing.
  EXPECT_THROW(cosim::getTransferDisplayName("FSI", "Force"), Database::NotFound);
  tree.set(transferKey("FSI", "Force") + "/DisplayName", "Force on the flap");
  EXPECT_EQ(cosim::getTransferDisplayName("FSI", "Force"), "Force on the flap");
}

TEST_F(Transfers, TargetSideConvertsAndSourceSideIsTheOther) {
  addTransfer(tree, "FSI", "Force", "One", "FDNS");
  const std::string key = transferKey("FSI", "Force") + "/TargetSide";
  struct Case {
    const char* stored;
    InterfaceSide target;
    InterfaceSide source;
  };
  // Each row holds the stored text, the target and the opposite side, so the source side is
  // checked as derived from the target and not stored anywhere.
  for (const Case& c : {Case{"One", InterfaceSide::One, InterfaceSide::Two},
                        Case{"Two", InterfaceSide::Two, InterfaceSide::One}}) {
    tree.set(key, c.stored);
    EXPECT_EQ(cosim::getTargetSide("FSI", "Force"), c.target) << c.stored;
    EXPECT_EQ(cosim::getSourceSide("FSI", "Force"), c.source) << c.stored;
  }
  // No trimming, no change of case and no digits: only the exact words One and Two convert.
  for (const char* stored : {"one", "One ", "Three", "1", ""}) {
    SCOPED_TRACE(stored);
    tree.set(key, stored);
    const std::string message = std::string("getInterfaceSideEnum: unsupported side ") + stored;
    // All three functions convert the target side, so they fail with the same message, which
    // carries the name of the conversion function and not their own.
    EXPECT_THROW_MESSAGE(cosim::getTargetSide("FSI", "Force"), std::runtime_error, message);
    EXPECT_THROW_MESSAGE(cosim::getSourceSide("FSI", "Force"), std::runtime_error, message);
    EXPECT_THROW_MESSAGE(cosim::isFollowerForce("FSI", "Force"), std::runtime_error, message);
  }
  // There is no default side, since a wrong guess would swap source and target.
  tree.remove(key);
  EXPECT_THROW(cosim::getTargetSide("FSI", "Force"), Database::NotFound);
}

TEST_F(Transfers, VariableNamePerSide) {
  addTransfer(tree, "FSI", "Force", "Two", "FDNS");
  const std::string key = transferKey("FSI", "Force");
  // The target side is Two, so this reads TargetVariable and succeeds although SourceVariable is
  // not stored.
  EXPECT_EQ(cosim::getVariableName("FSI", "Force", InterfaceSide::Two), "FDNS");
  // Only the variable of the requested side is needed; a missing source name shows up when that
  // side is asked for and not before.
  EXPECT_THROW_MESSAGE(cosim::getVariableName("FSI", "Force", InterfaceSide::One),
                       Database::NotFound, "Exception: NotFound: find: SourceVariable at " + key);

  tree.set(key + "/SourceVariable", "force");
  EXPECT_EQ(cosim::getVariableName("FSI", "Force", InterfaceSide::One), "force");
  // Any side that is not the target side is the source side.
  EXPECT_EQ(cosim::getVariableName("FSI", "Force", static_cast<InterfaceSide>(3)), "force");
  EXPECT_EQ(cosim::getVariableName("FSI", "Force", static_cast<InterfaceSide>(0)), "force");
}

TEST_F(Transfers, ExpressionSourceIsNamedAfterTheTargetVariable) {
  addTransfer(tree, "FSI", "Heat", "One", "Temp");
  const std::string key = transferKey("FSI", "Heat");
  // An expression has no source variable, so the name has to be built from the target variable:
  // "Temp" gives "Temp_source".
  tree.set(key + "/Option", "UsingExpression");
  EXPECT_EQ(cosim::getVariableName("FSI", "Heat", InterfaceSide::One), "Temp");
  EXPECT_EQ(cosim::getVariableName("FSI", "Heat", InterfaceSide::Two), "Temp_source");
  // Never read for an expression: not even a broken one fails.
  tree.set(key + "/SourceVariable", 7);
  EXPECT_EQ(cosim::getVariableName("FSI", "Heat", InterfaceSide::Two), "Temp_source");
}

TEST_F(Transfers, OnlyUsingExpressionMakesAnExpressionTransfer) {
  addTransfer(tree, "FSI", "Heat", "One", "Temp");
  const std::string key = transferKey("FSI", "Heat") + "/Option";
  // An absent option means an ordinary transfer.
  EXPECT_FALSE(cosim::isTransferExpression("FSI", "Heat"));
  struct Case {
    const char* stored;
    bool expression;
  };
  // Unknown text is simply false here, unlike the side, ramping and mapping settings, where it
  // throws. A misspelt option therefore turns an expression into an ordinary transfer without an
  // error.
  const Case cases[] = {{"UsingExpression", true},   {"usingexpression", false},
                        {"UsingExpression ", false}, {"Using Expression", false},
                        {"UsingVariable", false},    {"", false}};
  for (const Case& c : cases) {
    tree.set(key, c.stored);
    EXPECT_EQ(cosim::isTransferExpression("FSI", "Heat"), c.expression) << '"' << c.stored << '"';
  }
  // Only the wording is tolerated, not the type: a boolean still throws.
  tree.set(key, true);
  EXPECT_THROW(cosim::isTransferExpression("FSI", "Heat"), Database::WrongType);
}

TEST_F(Transfers, DisplacementTypeCountsByPresenceAlone) {
  addTransfer(tree, "FSI", "Displacement", "One", "displacement");
  const std::string key = transferKey("FSI", "Displacement") + "/DisplacementType";
  EXPECT_FALSE(cosim::isDisplacementTransfer("FSI", "Displacement"));
  // Each entry would count as false, empty or zero if its value were read. All have to answer
  // true, even an empty directory, because only the existence of the key matters.
  const std::vector<std::function<void()>> values = {
      [&] { tree.set(key, false); },
      [&] { tree.set(key, ""); },
      [&] { tree.set(key, 0); },
      [&] { tree.mkdir(key); },
  };
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Each kind of value starts from an absent key, so no case can pass on what the one before it
    // left behind.
    tree.remove(key);
    values[i]();
    EXPECT_TRUE(cosim::isDisplacementTransfer("FSI", "Displacement")) << "value " << i;
  }
}

TEST_F(Transfers, FollowerForceIsExactlyFDNSOnTheTargetSide) {
  struct Case {
    const char* target;
    bool follower;
  };
  const Case cases[] = {{"FDNS", true}, {"fdns", false},  {"FDNSX", false},
                        {"FDN", false}, {"FDNS ", false}, {"force", false}};
  for (const Case& c : cases) {
    // Drops the whole tree so that a case sees one freshly made transfer and nothing from the
    // previous case.
    tree.remove("/Settings");
    addTransfer(tree, "FSI", "Force", "Two", c.target);
    EXPECT_EQ(cosim::isFollowerForce("FSI", "Force"), c.follower) << '"' << c.target << '"';
    EXPECT_EQ(cosim::hasFollowerForce("FSI"), c.follower) << '"' << c.target << '"';
  }
  // The source side does not count.
  tree.set(transferKey("FSI", "Force") + "/SourceVariable", "FDNS");
  // The last case left "force" as the target variable, so FDNS now stands on the source side
  // alone.
  EXPECT_FALSE(cosim::isFollowerForce("FSI", "Force"));
}

TEST_F(Transfers, HasFollowerForceStopsAtTheFirstMatch) {
  addTransfer(tree, "FSI", "a", "Two", "FDNS");
  // "Three" is no valid side, so examining this transfer throws. The true answer below shows that
  // the search ended at "a", which comes first in byte order. Listing does not mind, as it does
  // not convert the side.
  addTransfer(tree, "FSI", "b", "Three", "FDNS");
  EXPECT_TRUE(cosim::hasFollowerForce("FSI"));

  // Takes the match away from "a", so the search goes on to "b" and meets the bad side.
  tree.set(transferKey("FSI", "a") + "/TargetVariable", "displacement");
  EXPECT_THROW_MESSAGE(cosim::hasFollowerForce("FSI"), std::runtime_error,
                       "getInterfaceSideEnum: unsupported side Three");
}

TEST_F(Transfers, SuppressedFollowerForceDoesNotCount) {
  addTransfer(tree, "FSI", "Force", "Two", "FDNS");
  addTransfer(tree, "FSI", "Heat", "Two", "Temp");
  // A suppressed transfer is missing from the listing that hasFollowerForce walks, so its FDNS
  // target is not seen; Heat remains and does not match.
  tree.set(transferKey("FSI", "Force") + "/Suppress", true);
  EXPECT_FALSE(cosim::hasFollowerForce("FSI"));
}

}  // namespace
