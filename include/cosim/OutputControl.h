#pragma once
// When results are written, and whether, when and how ASCII output is written.

#include <array>
#include <string>

#include "cosim/Export.h"
#include "cosim/SettingString.h"

namespace cosim {

enum class ResultsOption : int {
  ProgramControlled = 0,
  Off = 1,
  LastStep = 2,
  EveryStep = 3,
  StepInterval = 4,
  LastIteration = 5,
  EveryIteration = 6,
  IterationInterval = 7,
};

inline constexpr std::array<SettingString<ResultsOption>, 8> kResultsOptionSettings{{
    {ResultsOption::ProgramControlled, "ProgramControlled"},
    {ResultsOption::Off, "Off"},
    {ResultsOption::LastStep, "LastStep"},
    {ResultsOption::EveryStep, "EveryStep"},
    {ResultsOption::StepInterval, "StepInterval"},
    {ResultsOption::LastIteration, "LastIteration"},
    {ResultsOption::EveryIteration, "EveryIteration"},
    {ResultsOption::IterationInterval, "IterationInterval"},
}};

/// The results option; ProgramControlled when "/Settings/OutputControl/Results/Option" is
/// absent. Throws std::runtime_error for an unknown string.
VORN_COSIM_EXPORT ResultsOption getResultsOption();

/// The ASCII output option: Off, EveryStep or EveryIteration; Off when not set. Any other
/// string throws std::runtime_error.
VORN_COSIM_EXPORT ResultsOption getAsciiOutputOption();

/// The ASCII output format name, unchecked; "Orkt" when not set.
VORN_COSIM_EXPORT std::string getAsciiOutputFormat();

}  // namespace cosim
