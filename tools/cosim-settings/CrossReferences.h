#pragma once
// References between entities that no single query checks: sides to participants and their
// regions, transfers to variables, sides to the settings library, regions to variables.

#include <string>
#include <vector>

#include "SetupWalk.h"

namespace cosim::tool {

struct Warning {
  /// The entity that holds the reference: "interface FSI side Two".
  std::string place;
  std::string message;
};

/// Every broken reference of the walked set-up. A reference whose ends could not be read
/// (their query failed) is left to that query's own error.
std::vector<Warning> crossReferenceWarnings(const catalog::SetupRecords& setup);

}  // namespace cosim::tool
