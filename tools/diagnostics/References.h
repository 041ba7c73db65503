#pragma once
// References between entities that no single query checks: sides to participants and their
// regions, transfers to variables, sides to the settings library, regions to variables.

#include <string>
#include <vector>

#include "diagnostics/Diagnostic.h"

namespace cosim::diagnostics {

/// A broken reference, as an error placed at the referencing value.
struct BrokenReference {
  Diagnostic diagnostic;
  /// The key that the reference leads to and that does not exist, so that the queries
  /// failing below it are told under this reference; empty for a name in the settings
  /// library, which queries do not follow.
  std::string referencedKey;
};

/// Every broken reference that the current tree stores, whether or not a query reads it. A
/// reference whose other end cannot be told (a side that names no declared participant, a
/// target side that is no side) is not followed further.
std::vector<BrokenReference> brokenReferences();

}  // namespace cosim::diagnostics
