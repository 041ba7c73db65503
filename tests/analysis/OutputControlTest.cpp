// The results option and the ASCII output option and format.

#include <stdexcept>
#include <string>
#include <vector>

#include "cosim/OutputControl.h"
#include "support/SettingsTest.h"

namespace {

using cosim::ResultsOption;
using OutputControl = cosim::testing::SettingsTest;

constexpr char kResultsOption[] = "/Settings/OutputControl/Results/Option";
constexpr char kAsciiOption[] = "/Settings/OutputControl/AsciiOutput/Option";
constexpr char kAsciiFormat[] = "/Settings/OutputControl/AsciiOutput/Format";

// Nothing is stored, not even the OutputControl directory, and each query must still answer. The
// two options share an enum but not a default: ProgramControlled for results, Off for ASCII
// output.
TEST_F(OutputControl, DefaultsWithoutOutputControl) {
  EXPECT_EQ(cosim::getResultsOption(), ResultsOption::ProgramControlled);
  EXPECT_EQ(cosim::getAsciiOutputOption(), ResultsOption::Off);
  EXPECT_EQ(cosim::getAsciiOutputFormat(), "Orkt");
}

TEST_F(OutputControl, ResultsOptionAcceptsEverySettingString) {
  struct Case {
    const char* stored;
    int expected;
  };
  // The expected values are written as numbers to fix the enum's numbering from 0 to 7 along with
  // the accepted strings.
  const Case cases[] = {{"ProgramControlled", 0}, {"Off", 1},
                        {"LastStep", 2},          {"EveryStep", 3},
                        {"StepInterval", 4},      {"LastIteration", 5},
                        {"EveryIteration", 6},    {"IterationInterval", 7}};
  for (const Case& c : cases) {
    tree.set(kResultsOption, c.stored);
    EXPECT_EQ(static_cast<int>(cosim::getResultsOption()), c.expected) << c.stored;
  }
  // The match is exact: a change of case, an inner space, a trailing space or a hyphen makes the
  // string unsupported.
  for (const char* stored : {"off", "Every Step", "EveryStep ", "Every-Step", ""}) {
    tree.set(kResultsOption, stored);
    EXPECT_THROW_MESSAGE(cosim::getResultsOption(), std::runtime_error,
                         std::string("getResultsOption: unsupported option ") + stored);
  }
}

TEST_F(OutputControl, AsciiOutputIsOffPerStepOrPerIteration) {
  struct Case {
    const char* stored;
    int expected;
  };
  // Only three of the eight result options are accepted here, and they keep their numbers from the
  // shared enum: 1, 3 and 6.
  for (const Case& c : {Case{"Off", 1}, Case{"EveryStep", 3}, Case{"EveryIteration", 6}}) {
    tree.set(kAsciiOption, c.stored);
    EXPECT_EQ(static_cast<int>(cosim::getAsciiOutputOption()), c.expected) << c.stored;
  }
  // Callers match on the text, which names getResultsOption here too.
  for (const char* stored : {"ProgramControlled", "LastStep", "StepInterval", "LastIteration",
                             "IterationInterval", "off", "Every Iteration", ""}) {
    tree.set(kAsciiOption, stored);
    EXPECT_THROW_MESSAGE(cosim::getAsciiOutputOption(), std::runtime_error,
                         std::string("getResultsOption: unsupported option ") + stored);
  }
}

// The format comes back as stored, so an unknown name such as "CSV" or the lower-case "orkt"
// raises no error here and reaches the caller.
TEST_F(OutputControl, AsciiOutputFormatIsUnchecked) {
  for (const char* stored : {"", "CSV", "orkt"}) {
    tree.set(kAsciiFormat, stored);
    EXPECT_EQ(cosim::getAsciiOutputFormat(), stored);
  }
}

// A default replaces an absent key only. A key of another type raises WrongType, even the int 3,
// which is the number of EveryStep, or a list whose single entry is the default format.
TEST_F(OutputControl, OptionsOfAnotherTypeAreNoDefault) {
  tree.set(kResultsOption, 3);
  tree.set(kAsciiOption, false);
  tree.set(kAsciiFormat, std::vector<std::string>{"Orkt"});
  EXPECT_THROW(cosim::getResultsOption(), Database::WrongType);
  EXPECT_THROW(cosim::getAsciiOutputOption(), Database::WrongType);
  EXPECT_THROW(cosim::getAsciiOutputFormat(), Database::WrongType);
}

}  // namespace
