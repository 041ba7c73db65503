/*
 * Reads the output options, giving each a default when its setting is absent, so a settings tree
 * without them is valid. A stored option that is not supported is an error and does not fall back
 * to the default. Results and ASCII output share one table of option strings, which ASCII output
 * then narrows to fewer values.
 */
#include "cosim/OutputControl.h"

#include <optional>
#include <string>

#include "access/SettingStrings.h"
#include "access/Settings.h"

namespace cosim {

namespace {

constexpr FixedSetting kResultsOption{"", "/Settings/OutputControl/Results/Option"};
constexpr FixedSetting kAsciiOption{"", "/Settings/OutputControl/AsciiOutput/Option"};
constexpr FixedSetting kAsciiFormat{"", "/Settings/OutputControl/AsciiOutput/Format"};
// The ASCII option's message names getResultsOption too; callers match on that text.
constexpr char kUnsupportedOption[] = "getResultsOption: unsupported option ";

}  // namespace

ResultsOption getResultsOption() {
  const std::optional<std::string> value = findSetting<std::string>(kResultsOption);
  // Returning here keeps the dereference below from meeting an empty optional.
  if (!value) return ResultsOption::ProgramControlled;
  return fromSettingString(kResultsOptionSettings, *value, kUnsupportedOption, kNoDirectory,
                           "/Settings/OutputControl/Results/Option");
}

ResultsOption getAsciiOutputOption() {
  const std::optional<std::string> value = findSetting<std::string>(kAsciiOption);
  if (!value) return ResultsOption::Off;
  constexpr char kAsciiKey[] = "/Settings/OutputControl/AsciiOutput/Option";
  // Refusal has two stages: a string outside the table throws in this call, while one that the
  // table knows but ASCII output does not support passes it and is tested next.
  const ResultsOption option = fromSettingString(kResultsOptionSettings, *value, kUnsupportedOption,
                                                 kNoDirectory, kAsciiKey);
  // ASCII output is written per step or per iteration, or not at all.
  if (option != ResultsOption::Off && option != ResultsOption::EveryStep &&
      option != ResultsOption::EveryIteration) {
    // A stored string that converts to ProgramControlled ends here, although getResultsOption
    // accepts it.
    refuseSettingString(kUnsupportedOption, *value, kAsciiKey);
  }
  return option;
}

// The stored format is returned as it stands, with no table to check it against.
std::string getAsciiOutputFormat() { return readSettingOr<std::string>(kAsciiFormat, "Orkt"); }

}  // namespace cosim
