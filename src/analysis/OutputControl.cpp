#include "cosim/OutputControl.h"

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
  Database handle;
  if (!handle.exists(kResultsOptionKey)) return ResultsOption::ProgramControlled;
  return fromSettingString(kResultsOptionSettings, handle.find<std::string>(kResultsOptionKey),
                           kUnsupportedOption);
}

ResultsOption getAsciiOutputOption() {
  Database handle;
  if (!handle.exists(kAsciiOptionKey)) return ResultsOption::Off;
  const std::string& value = handle.find<std::string>(kAsciiOptionKey);
  const ResultsOption option = fromSettingString(kResultsOptionSettings, value, kUnsupportedOption);
  // ASCII output is written per step or per iteration, or not at all.
  if (option != ResultsOption::Off && option != ResultsOption::EveryStep &&
      option != ResultsOption::EveryIteration) {
    throw std::runtime_error(kUnsupportedOption + value);
  }
  return option;
}

std::string getAsciiOutputFormat() {
  return readSettingOr<std::string>(kNoDirectory, kAsciiFormatKey, "Orkt");
}

}  // namespace cosim
