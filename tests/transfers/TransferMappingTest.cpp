// Mapping type, unmapped values and the conservative-intensive mapping of a transfer.

#include <stdexcept>
#include <string>

#include "cosim/TransferMapping.h"
#include "support/SettingsTest.h"
#include "support/SetupBuilders.h"

namespace {

using cosim::MappingType;
using cosim::UnmappedValueOption;
using cosim::testing::addTransfer;
using cosim::testing::interfaceKey;
using cosim::testing::transferKey;

// The setting belongs to the interface, not to one transfer, so a single key governs both Heat and
// Force.
const std::string kIntensive = interfaceKey("FSI") + "/MappingControl/ConservativeIntensive";

class TransferMapping : public cosim::testing::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    addTransfer(tree, "FSI", "Heat", "Two", "Temperature");
    // Heat starts out conservative because isConservativeIntensiveMapping answers false for a
    // profile preserving transfer without reading the setting.
    setMappingType("Heat", "Conservative");
  }

  void setMappingType(const std::string& transferName, const char* mappingType) {
    tree.set(transferKey("FSI", transferName) + "/MappingType", mappingType);
  }
};

TEST_F(TransferMapping, MappingTypeConverts) {
  setMappingType("Heat", "Conservative");
  // Comparing the integers pins the numeric values of the enumerators, so reordering them fails
  // here even if the names still match.
  EXPECT_EQ(static_cast<int>(cosim::getMappingType("FSI", "Heat")), 0);
  setMappingType("Heat", "ProfilePreserving");
  EXPECT_EQ(static_cast<int>(cosim::getMappingType("FSI", "Heat")), 1);
  // Matching is exact: case, an added space or hyphen, and empty text are all rejected. For the
  // empty text the expected message simply ends after the blank.
  for (const char* stored : {"conservative", "Profile Preserving", "Profile-Preserving", ""}) {
    SCOPED_TRACE(stored);
    setMappingType("Heat", stored);
    const std::string message = std::string("getMappingType: unsupported mapping type ") + stored;
    EXPECT_THROW_MESSAGE(cosim::getMappingType("FSI", "Heat"), std::runtime_error, message);
    // The mapping type is converted before anything else, so the error that comes out carries the
    // name getMappingType and not that of the function called.
    EXPECT_THROW_MESSAGE(cosim::isConservativeIntensiveMapping("FSI", "Heat"), std::runtime_error,
                         message);
  }
  // A missing mapping type has no default, and both functions pass on the NotFound.
  tree.remove(transferKey("FSI", "Heat") + "/MappingType");
  EXPECT_THROW(cosim::getMappingType("FSI", "Heat"), Database::NotFound);
  EXPECT_THROW(cosim::isConservativeIntensiveMapping("FSI", "Heat"), Database::NotFound);
}

TEST_F(TransferMapping, UnmappedValueOptionConverts) {
  const std::string key = transferKey("FSI", "Heat") + "/UnmappedValueOption";
  // Nothing is stored yet, so this is the default for an absent key.
  EXPECT_EQ(cosim::getUnmappedValueOption("FSI", "Heat"), UnmappedValueOption::NearestValue);
  struct Case {
    const char* stored;
    int expected;
  };
  for (const Case& c : {Case{"Nearest Value", 0}, Case{"Extrapolation", 1}, Case{"Average", 2}}) {
    tree.set(key, c.stored);
    EXPECT_EQ(static_cast<int>(cosim::getUnmappedValueOption("FSI", "Heat")), c.expected)
        << c.stored;
  }
  // The third text has two blanks between the words: whitespace is not normalised before the
  // comparison.
  for (const char* stored : {"NearestValue", "nearest value", "Nearest  Value", "average", ""}) {
    tree.set(key, stored);
    EXPECT_THROW_MESSAGE(
        cosim::getUnmappedValueOption("FSI", "Heat"), std::runtime_error,
        std::string("getUnmappedValueOption: unsupported unmapped value option ") + stored);
  }
  // The number 0 is what NearestValue converts to, but the setting has to be stored as text, so a
  // number is a type error and not a shortcut.
  tree.set(key, 0);
  EXPECT_THROW(cosim::getUnmappedValueOption("FSI", "Heat"), Database::WrongType);
}

TEST_F(TransferMapping, ConservativeIntensiveSetting) {
  struct Case {
    const char* stored;  // null: not stored
    bool withFollowerForce;
    bool withoutFollowerForce;
  };
  // An absent setting acts like ProgramControlled and follows the follower forces, while "On" is
  // true without them. Any other text here, misspellings included, gives false without an error,
  // unlike the mapping type, which throws.
  const Case cases[] = {
      {nullptr, true, false},
      {"ProgramControlled", true, false},
      {"On", true, true},
      {"on", false, false},
      {"Off", false, false},
      {"", false, false},
      {"programcontrolled", false, false},
  };
  for (const bool followerForce : {true, false}) {
    // The first pass gives the interface a follower force through the target variable FDNS. The
    // second writes the same transfer again with "force", so the interface then has none and the
    // third column applies.
    addTransfer(tree, "FSI", "Force", "One", followerForce ? "FDNS" : "force");
    setMappingType("Force", "Conservative");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.stored == nullptr ? "absent" : c.stored);
      // Clears the value of the previous case, which the null row needs in order to test a really
      // absent key.
      tree.remove(kIntensive);
      if (c.stored != nullptr) tree.set(kIntensive, c.stored);
      const bool expected = followerForce ? c.withFollowerForce : c.withoutFollowerForce;
      // One answer for every conservative transfer of the interface.
      EXPECT_EQ(cosim::isConservativeIntensiveMapping("FSI", "Heat"), expected);
      EXPECT_EQ(cosim::isConservativeIntensiveMapping("FSI", "Force"), expected);
    }
  }
  // A stored boolean is not taken as "On"; only text is accepted.
  tree.set(kIntensive, true);
  EXPECT_THROW(cosim::isConservativeIntensiveMapping("FSI", "Heat"), Database::WrongType);
}

TEST_F(TransferMapping, ProfilePreservingIsNeverIntensive) {
  // Decides the answer by itself. With the conservative type from SetUp, the number stored below
  // as the setting would throw WrongType.
  setMappingType("Heat", "ProfilePreserving");
  // Neither the setting nor the follower forces are looked at: both are broken here.
  tree.set(kIntensive, 1);
  // An empty transfer directory has no Suppress, which makes any listing of the interface's
  // transfers throw.
  tree.mkdir(transferKey("FSI", "NoSuppress"));
  EXPECT_FALSE(cosim::isConservativeIntensiveMapping("FSI", "Heat"));
  tree.set(kIntensive, "On");
  EXPECT_FALSE(cosim::isConservativeIntensiveMapping("FSI", "Heat"));
}

TEST_F(TransferMapping, ProgramControlledPassesOnFollowerForceFailures) {
  // With no setting stored, the answer depends on hasFollowerForce, whose listing fails on the
  // directory without Suppress. The failure is passed on and not turned into false.
  tree.mkdir(transferKey("FSI", "NoSuppress"));
  EXPECT_THROW(cosim::isConservativeIntensiveMapping("FSI", "Heat"), Database::NotFound);
  // "On" settles the answer before the follower forces are asked for, so the same broken directory
  // no longer matters.
  tree.set(kIntensive, "On");
  EXPECT_TRUE(cosim::isConservativeIntensiveMapping("FSI", "Heat"));
}

TEST_F(TransferMapping, SuppressedFollowerForceDoesNotMakeItIntensive) {
  addTransfer(tree, "FSI", "Force", "One", "FDNS");
  // Without this line the FDNS target would make the default answer true, as in the first row of
  // ConservativeIntensiveSetting.
  tree.set(transferKey("FSI", "Force") + "/Suppress", true);
  EXPECT_FALSE(cosim::isConservativeIntensiveMapping("FSI", "Heat"));
}

}  // namespace
