// The variable queries: quantity, location, tensor and data types, defaults and input lists.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "cosim/Variables.h"
#include "support/SettingsTest.h"
#include "vorn/Database.h"

namespace {

// Writes variable settings for participant Solid into the store and checks what the cosim queries
// answer, or which error they throw. The queries receive only names, so they find the values
// because they share the store behind the inherited handle tree; the base fixture clears it before
// and after each test. Conversion tests run a table of stored strings through checkConversion.
// Several other tests change the tree between assertions, so the order of their statements
// matters.
constexpr char kVariable[] = "/Settings/CouplingParticipant/Solid/Variable/Force";

// checkConversion branches on the sign of expected, so an enumerator with a negative number could
// not be tested through this table.
struct Case {
  const char* stored;
  int expected;  // -1: rejected
};

class Variables : public cosim::testing::SettingsTest {
 protected:
  // The name may itself be a path: "Attribute/Harmonic Index/IntegerValue" reaches three levels
  // below the variable.
  static std::string key(const char* name) { return std::string(kVariable) + "/" + name; }

  // Stores each case under "name" and checks what "read" makes of it: the enumerator's
  // number, or the error "fixedText" followed by the stored value.
  void checkConversion(const char* name, std::initializer_list<Case> cases,
                       const std::function<int()>& read, const std::string& fixedText) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + " = \"" + c.stored + "\"");
      // Overwrites the value of the previous case at the same key, so the cases need no clearing
      // between them.
      tree.set(key(name), c.stored);
      if (c.expected >= 0) {
        EXPECT_EQ(read(), c.expected);
      } else {
        // The whole first line must match. For a stored empty string the expected text is
        // fixedText alone, so its trailing blank counts. A stored string with a line break would
        // not fit here, because the macro cuts the actual message at the first newline.
        EXPECT_THROW_MESSAGE(read(), std::runtime_error, fixedText + c.stored);
      }
    }
  }
};

// The near misses vary case, inner blanks, a hyphen and blanks at either end, so the match must be
// exact and untrimmed. The numbers pin the enumerators' values: reordering the enumeration fails
// here.
TEST_F(Variables, ConvertsQuantityTypeAndRejectsNearMisses) {
  checkConversion(
      "QuantityType",
      {{"Unspecified", 0},
       {"Force", 1},
       {"Incremental Displacement", 2},
       {"Temperature", 3},
       {"Heat Rate", 4},
       {"Heat Transfer Coefficient", 5},
       {"Convection Reference Temperature", 6},
       {"Mode Shape", 7},
       {"heat rate", -1},
       {"Heat  Rate", -1},
       {"HeatRate", -1},
       {"Heat-Rate", -1},
       {"Mode Shape ", -1},
       {" Force", -1},
       {"", -1}},
      [] { return static_cast<int>(cosim::getQuantityType("Solid", "Force")); },
      "getQuantityTypeEnum: unsupported quantity type: ");
}

TEST_F(Variables, ConvertsTensorTypeAndRejectsNearMisses) {
  checkConversion(
      "TensorType",
      {{"Scalar", 0}, {"Vector", 1}, {"scalar", -1}, {"VECTOR", -1}, {"Vector ", -1}, {"", -1}},
      [] { return static_cast<int>(cosim::getTensorType("Solid", "Force")); },
      "getTensorTypeEnum: unsupported tensor type: ");
}

TEST_F(Variables, ConvertsLocationAndRejectsNearMisses) {
  checkConversion(
      "Location",
      {{"Node", 0}, {"Element", 1}, {"node", -1}, {"Nodes", -1}, {" Element", -1}, {"", -1}},
      [] { return static_cast<int>(cosim::getLocation("Solid", "Force")); },
      "getLocation: unsupported location ");
}

TEST_F(Variables, ConvertsDataTypeAndRejectsNearMisses) {
  checkConversion(
      "DataType",
      {{"Real", 0},
       {"Complex", 1},
       {"Integer", 2},
       {"Logical", 3},
       {"String", 4},
       {"None", 5},
       {"none", -1},
       {"REAL", -1},
       {"Real ", -1},
       {"", -1}},
      [] { return static_cast<int>(cosim::getDataType("Solid", "Force")); },
      "getDataType: unsupported data type ");
}

// mkdir creates the variable without any keys, so the answers below come from defaults. Storing
// true afterwards shows that the false was a default and not a fixed answer.
TEST_F(Variables, OptionalKeysFallBackToTheirDefaults) {
  tree.mkdir(kVariable);
  EXPECT_EQ(cosim::getTensorType("Solid", "Force"), vorn::TensorType::Scalar);
  EXPECT_EQ(cosim::getDataType("Solid", "Force"), cosim::DataType::Real);
  EXPECT_FALSE(cosim::isExtensive("Solid", "Force"));
  EXPECT_EQ(cosim::getHarmonicIndex("Solid", "Force"), 0);

  tree.set(key("IsExtensive"), true);
  EXPECT_TRUE(cosim::isExtensive("Solid", "Force"));
}

// The stored 1 and 0 are numbers that Vector and Real have as enumerators, yet a number is not
// taken for a name. The integer value key also creates the Harmonic Index directory, without which
// that query would answer 0 and not throw.
TEST_F(Variables, PresentKeyOfAnotherTypeIsWrongTypeNotTheDefault) {
  tree.set(key("TensorType"), 1);
  tree.set(key("DataType"), 0);
  tree.set(key("IsExtensive"), "true");
  tree.set(key("QuantityType"), 1);
  tree.set(key("Attribute/Harmonic Index/IntegerValue"), 2.0);
  EXPECT_THROW(cosim::getTensorType("Solid", "Force"), Database::WrongType);
  EXPECT_THROW(cosim::getDataType("Solid", "Force"), Database::WrongType);
  EXPECT_THROW(cosim::isExtensive("Solid", "Force"), Database::WrongType);
  EXPECT_THROW(cosim::getQuantityType("Solid", "Force"), Database::WrongType);
  EXPECT_THROW(cosim::getHarmonicIndex("Solid", "Force"), Database::WrongType);
}

// The macro's catch clause also takes classes derived from std::runtime_error, so it is the exact
// text that identifies this error.
TEST_F(Variables, MissingQuantityTypeIsAnErrorOfItsOwn) {
  tree.mkdir(kVariable);
  // Not Unspecified, and not a store error.
  EXPECT_THROW_MESSAGE(cosim::getQuantityType("Solid", "Force"), std::runtime_error,
                       "getQuantityType: quantity type missing.");
}

// Takes Location through missing, valid, unsupported and mistyped. With the key missing both flags
// answer false while getLocation throws, so a false does not prove that the variable lies on the
// other kind of place.
TEST_F(Variables, LocationFlagsAgreeWithGetLocation) {
  tree.mkdir(kVariable);
  EXPECT_FALSE(cosim::isVariableOnNodes("Solid", "Force"));
  EXPECT_FALSE(cosim::isVariableOnElements("Solid", "Force"));
  EXPECT_THROW(cosim::getLocation("Solid", "Force"), Database::NotFound);

  tree.set(key("Location"), "Element");
  EXPECT_FALSE(cosim::isVariableOnNodes("Solid", "Force"));
  EXPECT_TRUE(cosim::isVariableOnElements("Solid", "Force"));

  tree.set(key("Location"), "Node");
  EXPECT_TRUE(cosim::isVariableOnNodes("Solid", "Force"));
  EXPECT_FALSE(cosim::isVariableOnElements("Solid", "Force"));

  // An unsupported location is an error from the flags too, not a false.
  tree.set(key("Location"), "Cell");
  EXPECT_THROW_MESSAGE(cosim::isVariableOnNodes("Solid", "Force"), std::runtime_error,
                       "getLocation: unsupported location Cell");
  EXPECT_THROW_MESSAGE(cosim::isVariableOnElements("Solid", "Force"), std::runtime_error,
                       "getLocation: unsupported location Cell");

  // 0 is the number of Node, but the key must hold a string.
  tree.set(key("Location"), 0);
  EXPECT_THROW(cosim::isVariableOnNodes("Solid", "Force"), Database::WrongType);
}

// Three states give three outcomes: no Harmonic Index directory answers 0, a directory without
// IntegerValue throws, and a stored value comes back with its sign.
TEST_F(Variables, HarmonicIndexNeedsItsOwnDirectory) {
  // Another attribute does not make a harmonic index.
  tree.set(key("Attribute/Phase/IntegerValue"), 5);
  EXPECT_EQ(cosim::getHarmonicIndex("Solid", "Force"), 0);

  tree.mkdir(key("Attribute/Harmonic Index"));
  EXPECT_THROW(cosim::getHarmonicIndex("Solid", "Force"), Database::NotFound);

  tree.set(key("Attribute/Harmonic Index/IntegerValue"), -3);
  EXPECT_EQ(cosim::getHarmonicIndex("Solid", "Force"), -3);
}

TEST_F(Variables, InitialScalarValueHasNoDefault) {
  tree.mkdir(kVariable);
  EXPECT_THROW(cosim::getInitialScalarValue("Solid", "Force"), Database::NotFound);
  EXPECT_THROW(cosim::getInitialScalarValue("Solid", "Heat"), Database::NotFound);
  EXPECT_THROW(cosim::getInitialScalarValue("Fluid", "Force"), Database::NotFound);

  tree.set(key("InitialScalarValue"), -273.15);
  EXPECT_EQ(cosim::getInitialScalarValue("Solid", "Force"), -273.15);

  // The integer 0 set directly in the store is not converted to a real, although its value would
  // fit.
  tree.set(key("InitialScalarValue"), 0);
  EXPECT_THROW(cosim::getInitialScalarValue("Solid", "Force"), Database::WrongType);
}

// The same variable name under two participants shows that the participant's name takes part in
// the lookup.
TEST_F(Variables, ReadsDisplayNameOfTheNamedVariable) {
  tree.set(key("DisplayName"), "Nodal force");
  tree.set("/Settings/CouplingParticipant/Fluid/Variable/Force/DisplayName", "Fluid force");
  EXPECT_EQ(cosim::getVariableDisplayName("Solid", "Force"), "Nodal force");
  EXPECT_EQ(cosim::getVariableDisplayName("Fluid", "Force"), "Fluid force");
  EXPECT_THROW(cosim::getVariableDisplayName("Solid", "Heat"), Database::NotFound);
  tree.remove(key("DisplayName"));
  EXPECT_THROW(cosim::getVariableDisplayName("Solid", "Force"), Database::NotFound);
}

TEST_F(Variables, InputVariablesAreReturnedAsStored) {
  const std::string inputs = "/Settings/CouplingParticipant/Solid/Region/Wall/InputVariables";
  tree.mkdir("/Settings/CouplingParticipant/Solid/Region/Wall");
  EXPECT_THROW(cosim::getInputVariableNames("Solid", "Wall"), Database::NotFound);

  // An empty list is a valid answer, unlike the missing key above.
  tree.set(inputs, std::vector<std::string>{});
  EXPECT_TRUE(cosim::getInputVariableNames("Solid", "Wall").empty());

  // The order, the empty entry and the repeated name must all survive: nothing is sorted, filtered
  // or merged.
  const std::vector<std::string> stored{"Temp", "Force", "", "Force"};
  tree.set(inputs, stored);
  EXPECT_EQ(cosim::getInputVariableNames("Solid", "Wall"), stored);

  // A lone string is not taken for a list of one.
  tree.set(inputs, "Force");
  EXPECT_THROW(cosim::getInputVariableNames("Solid", "Wall"), Database::WrongType);
}

}  // namespace
