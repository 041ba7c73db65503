#include "cosim/OutputControl.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "access/SettingStrings.h"
#include "access/Settings.h"

namespace cosim {

namespace {

constexpr char kResultsOptionKey[] = "/Settings/OutputControl/Results/Option";
constexpr char kAsciiOptionKey[] = "/Settings/OutputControl/AsciiOutput/Option";
constexpr char kAsciiFormatKey[] = "/Settings/OutputControl/AsciiOutput/Format";
// The ASCII option's message names getResultsOption too; callers match on that text.
constexpr char kUnsupportedOption[] = "getResultsOption: unsupported option ";

}  // namespace

ResultsOption getResultsOption() {
  const std::optional<std::string> value =
      findSetting<std::string>(kNoDirectory, kResultsOptionKey);
  if (!value) return ResultsOption::ProgramControlled;
  return fromSettingString(kResultsOptionSettings, *value, kUnsupportedOption);
}

ResultsOption getAsciiOutputOption() {
  const std::optional<std::string> value = findSetting<std::string>(kNoDirectory, kAsciiOptionKey);
  if (!value) return ResultsOption::Off;
  const ResultsOption option =
      fromSettingString(kResultsOptionSettings, *value, kUnsupportedOption);
  // ASCII output is written per step or per iteration, or not at all.
  if (option != ResultsOption::Off && option != ResultsOption::EveryStep &&
      option != ResultsOption::EveryIteration) {
    throw std::runtime_error(kUnsupportedOption + *value);
  }
  return option;
}

std::string getAsciiOutputFormat() {
  return readSettingOr<std::string>(kNoDirectory, kAsciiFormatKey, "Orkt");
}

}  // namespace cosim
