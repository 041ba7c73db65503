#pragma once
// References between entities that no single query checks: sides to participants and their
// regions, transfers to variables, sides to the settings library, regions to variables.

#include <string>
#include <vector>

#include "Diagnostic.h"
#include "SetupWalk.h"

namespace cosim::diagnostics {

/// A broken reference, as an error placed at the referencing value.
struct BrokenReference {
  Diagnostic diagnostic;
  /// The key that the reference leads to and that does not exist, so that the queries
  /// failing below it are told under this reference; empty for a name in the settings
  /// library, which queries do not follow.
  std::string referencedKey;
};

/// Every broken reference of the walked set-up. A reference whose ends could not be read
/// (their query failed) is left to that query's own diagnostic.
std::vector<BrokenReference> brokenReferences(const catalog::SetupRecords& setup);

}  // namespace cosim::diagnostics
