// The analysis as a whole: its type, end-time driving, end time, steps and one-way coupling.

#include <climits>
#include <cmath>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cosim/Analysis.h"
#include "support/SettingsTest.h"
#include "support/TestNames.h"
#include "vorn/Database.h"

namespace {

using Analysis = cosim::testing::SettingsTest;
using vorn::AnalysisType;

// Fixes the numeric values, so that reordering the enumerators or inserting one before them is
// noticed.
TEST(AnalysisTypeEnum, KeepsItsNumbers) {
  EXPECT_EQ(static_cast<int>(AnalysisType::Steady), 0);
  EXPECT_EQ(static_cast<int>(AnalysisType::Transient), 1);
}

TEST_F(Analysis, ConvertsTheAnalysisType) {
  struct Case {
    const char* stored;
    AnalysisType type;
  };
  for (const Case& c :
       {Case{"Steady", AnalysisType::Steady}, Case{"Transient", AnalysisType::Transient}}) {
    tree.set("/Settings/AnalysisType", c.stored);
    EXPECT_EQ(cosim::getAnalysisType(), c.type) << c.stored;
    // Comparing with the result of == checks the false answer as well as the true one: for
    // "Steady", isSteady must be true and isTransient, on the next line, false.
    EXPECT_EQ(cosim::isSteady(), c.type == AnalysisType::Steady) << c.stored;
    EXPECT_EQ(cosim::isTransient(), c.type == AnalysisType::Transient) << c.stored;
  }
}

TEST_F(Analysis, RejectsAnyOtherAnalysisTypeString) {
  const std::function<void()> queries[] = {
      [] { cosim::getAnalysisType(); },
      [] { cosim::isSteady(); },
      [] { cosim::isTransient(); },
      [] { cosim::isEndTimeBased(); },
  };
  // Compared whole, byte for byte and case-sensitively; nothing is trimmed.
  for (const char* stored : {"steady", "STEADY", "transient", "Transient ", " Steady", "Stead",
                             "SteadyState", "Transient\t", "", "Steady\xE9"}) {
    tree.set("/Settings/AnalysisType", stored);
    // With a valid bool stored here, the type string is the only thing wrong, so isEndTimeBased
    // must fail on it too, with the same message as the other three queries.
    tree.set("/Settings/EndTimeBased", true);
    for (const auto& query : queries) {
      // The rejected string is appended to the message unchanged, so "Transient " keeps its
      // trailing space there.
      EXPECT_THROW_MESSAGE(
          query(), std::runtime_error,
          std::string("getAnalysisTypeEnum: unsupported analysis type: ") + stored);
    }
  }
}

TEST_F(Analysis, ReadsEndTimeBasedOnlyForATransientAnalysis) {
  tree.set("/Settings/AnalysisType", "Steady");
  // EndTimeBased is not stored yet. Reading it would raise NotFound, as the end of this test
  // shows, so a plain false proves that a steady analysis answers without it.
  EXPECT_FALSE(cosim::isEndTimeBased());
  tree.set("/Settings/EndTimeBased", true);
  EXPECT_FALSE(cosim::isEndTimeBased());
  // A steady analysis never looks at the key, whatever is stored there.
  tree.set("/Settings/EndTimeBased", "yes");
  EXPECT_FALSE(cosim::isEndTimeBased());

  tree.set("/Settings/AnalysisType", "Transient");
  tree.set("/Settings/EndTimeBased", true);
  EXPECT_TRUE(cosim::isEndTimeBased());
  tree.set("/Settings/EndTimeBased", false);
  EXPECT_FALSE(cosim::isEndTimeBased());
  // Once the analysis is transient the key is required: its absence is an error and does not count
  // as false.
  tree.remove("/Settings/EndTimeBased");
  EXPECT_THROW_MESSAGE(cosim::isEndTimeBased(), Database::NotFound,
                       "Exception: NotFound: find: EndTimeBased at /Settings");
}

TEST_F(Analysis, ReturnsTheStoredEndTimeUnchanged) {
  // Exact equality is intended. 0.1 + 0.2 is not the double 0.3, and 4.9e-324 is the smallest
  // subnormal, so rounding or flushing to zero would show. The value -3.5 shows that negative
  // times are not rejected.
  for (double endTime : {0.0, -0.0, 0.1 + 0.2, 1e-300, 4.9e-324, -3.5, 1e300}) {
    tree.set("/Settings/EndTime", endTime);
    EXPECT_EQ(cosim::getEndTime(), endTime);
    // -0.0 == 0.0 holds, so the comparison above cannot tell the two zeros apart; the sign bit
    // can.
    EXPECT_EQ(std::signbit(cosim::getEndTime()), std::signbit(endTime));
  }
}

TEST_F(Analysis, ReturnsTheNumberOfStepsBitForBit) {
  struct Case {
    int stored;
    unsigned int returned;
  };
  // The stored int is returned as unsigned, modulo 2^32, without a range check: -1 becomes
  // 4294967296 - 1 = 4294967295, and INT_MIN becomes 2147483648. Callers therefore see a negative
  // count as a very large one.
  for (const Case& c : {Case{0, 0u}, Case{1, 1u}, Case{250, 250u}, Case{INT_MAX, 2147483647u},
                        Case{-1, 4294967295u}, Case{INT_MIN, 2147483648u}}) {
    tree.set("/Settings/NumberOfSteps", c.stored);
    EXPECT_EQ(cosim::getNumberOfSteps(), c.returned) << c.stored;
  }
}

TEST_F(Analysis, ReturnsTheStoredFlags) {
  for (bool value : {true, false}) {
    tree.set("/Settings/IterationsOnly", value);
    // The two flags get opposite values, so a query that read the other one's key would fail on
    // both passes.
    tree.set("/Settings/IsOptimizedOneWay", !value);
    EXPECT_EQ(cosim::isIterationsOnly(), value);
    EXPECT_EQ(cosim::isOptimizedOneWay(), !value);
  }
}

// The second answer must follow the new value, so a result cached from the first query would fail.
TEST_F(Analysis, ReadsTheCurrentTreeOnEveryCall) {
  tree.set("/Settings/AnalysisType", "Steady");
  EXPECT_TRUE(cosim::isSteady());
  tree.set("/Settings/AnalysisType", "Transient");
  EXPECT_TRUE(cosim::isTransient());
}

TEST_F(Analysis, ReadsTheKeysDirectlyUnderSettings) {
  // The same names at the root or one level deeper must not answer.
  for (const char* elsewhere : {"/", "/Settings/AnalysisControl/"}) {
    const std::string prefix = elsewhere;
    tree.set(prefix + "AnalysisType", "Transient");
    tree.set(prefix + "EndTime", 9.0);
    tree.set(prefix + "NumberOfSteps", 9);
    tree.set(prefix + "IterationsOnly", true);
    tree.set(prefix + "IsOptimizedOneWay", true);
  }
  // These values all differ from the ones stored elsewhere, for example 2.0 against 9.0 for the
  // end time, so each answer shows which path was read.
  tree.set("/Settings/AnalysisType", "Steady");
  tree.set("/Settings/EndTime", 2.0);
  tree.set("/Settings/NumberOfSteps", 3);
  tree.set("/Settings/IterationsOnly", false);
  tree.set("/Settings/IsOptimizedOneWay", false);
  EXPECT_EQ(cosim::getAnalysisType(), AnalysisType::Steady);
  EXPECT_EQ(cosim::getEndTime(), 2.0);
  EXPECT_EQ(cosim::getNumberOfSteps(), 3u);
  EXPECT_FALSE(cosim::isIterationsOnly());
  EXPECT_FALSE(cosim::isOptimizedOneWay());
}

// Each query with the one key it reads and a value of another type for it. None has a
// default, and none converts a value of another type.
struct KeyCase {
  const char* query;
  std::function<void()> call;
  const char* key;
  // The type the query asks for, as it appears between the angle brackets of the WrongType
  // message; otherTypeName is the one printed after "found: ".
  const char* typeName;
  std::function<void(Database&, const std::string&)> storeOtherType;
  const char* otherTypeName;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter. Without
// it the struct, which has no stream operator, would be printed as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.query; }

// Several of the wrong values would be easy to convert: 0 is the number of Steady, 1 could pass
// for true, and 10 for 10.0. Raising WrongType for them shows that the stored type must match
// exactly.
const KeyCase kKeyCases[] = {
    {"getAnalysisType", [] { cosim::getAnalysisType(); }, "AnalysisType", "string",
     [](Database& tree, const std::string& key) { tree.set(key, 0); }, "int"},
    {"isEndTimeBased", [] { cosim::isEndTimeBased(); }, "EndTimeBased", "bool",
     [](Database& tree, const std::string& key) { tree.set(key, 1); }, "int"},
    {"getEndTime", [] { cosim::getEndTime(); }, "EndTime", "double",
     [](Database& tree, const std::string& key) { tree.set(key, 10); }, "int"},
    {"getNumberOfSteps", [] { cosim::getNumberOfSteps(); }, "NumberOfSteps", "int",
     [](Database& tree, const std::string& key) { tree.set(key, 10.0); }, "double"},
    {"isIterationsOnly", [] { cosim::isIterationsOnly(); }, "IterationsOnly", "bool",
     [](Database& tree, const std::string& key) { tree.set(key, "true"); }, "string"},
    {"isOptimizedOneWay", [] { cosim::isOptimizedOneWay(); }, "IsOptimizedOneWay", "bool",
     [](Database& tree, const std::string& key) {
       tree.set(key, std::vector<std::string>{"true"});
     },
     "vector<string>"},
};

// The base class is already a test fixture, so only WithParamInterface is added. TestWithParam
// would bring in a second ::testing::Test base.
class AnalysisKey : public Analysis, public ::testing::WithParamInterface<KeyCase> {
 protected:
  // A tree where every key of the analysis is present but the one under test; the analysis
  // is transient so that isEndTimeBased reaches its key.
  void fillAllBut(const std::string& missing) {
    if (missing != "AnalysisType") tree.set("/Settings/AnalysisType", "Transient");
    if (missing != "EndTimeBased") tree.set("/Settings/EndTimeBased", true);
    if (missing != "EndTime") tree.set("/Settings/EndTime", 1.0);
    if (missing != "NumberOfSteps") tree.set("/Settings/NumberOfSteps", 5);
    if (missing != "IterationsOnly") tree.set("/Settings/IterationsOnly", false);
    if (missing != "IsOptimizedOneWay") tree.set("/Settings/IsOptimizedOneWay", false);
  }
};

// Since every other key is present, the error can only come from the key under test. For
// getEndTime the text is "Exception: NotFound: find: EndTime at /Settings".
TEST_P(AnalysisKey, RaisesNotFoundForAMissingKey) {
  const KeyCase& c = GetParam();
  fillAllBut(c.key);
  EXPECT_THROW_MESSAGE(c.call(), Database::NotFound,
                       std::string("Exception: NotFound: find: ") + c.key + " at /Settings");
}

TEST_P(AnalysisKey, RaisesWrongTypeForAValueOfAnotherType) {
  const KeyCase& c = GetParam();
  fillAllBut(c.key);
  // The key was left out by fillAllBut and is now written with the wrong type. For getEndTime the
  // int 10 gives "find<double>: EndTime, found: int at /Settings" after the exception's prefix.
  c.storeOtherType(tree, std::string("/Settings/") + c.key);
  EXPECT_THROW_MESSAGE(c.call(), Database::WrongType,
                       std::string("Exception: WrongType: find<") + c.typeName + ">: " + c.key +
                           ", found: " + c.otherTypeName + " at /Settings");
}

// fillAllBut is not called, so the parent directory is absent as well. Only the exception type is
// checked: isEndTimeBased needs the analysis type first and so fails before it reaches its own
// key.
TEST_P(AnalysisKey, RaisesNotFoundWithoutASettingsDirectory) {
  EXPECT_THROW(GetParam().call(), Database::NotFound);
}

// The three parameterized tests each run once for each of the six rows, which makes 18 tests. A
// new row is picked up without further changes.
INSTANTIATE_TEST_SUITE_P(Analysis, AnalysisKey, ::testing::ValuesIn(kKeyCases),
                         cosim::testing::NameFromPrint());

}  // namespace
