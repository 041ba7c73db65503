#pragma once
// Links that cannot serve: those that lead to no key, and those that lead round without end.

#include <string>
#include <vector>

#include "diagnostics/Diagnostic.h"

namespace cosim::diagnostics {

/// A warning for each link that leads to no key, and an error for each link that leads into
/// itself or round in a cycle of links, through more links than the store follows, or back
/// into a directory that holds it (a tree below it that never ends). Each directory is walked
/// once, at its own path, so that no cycle is walked round.
std::vector<Diagnostic> linkProblems();

/// "the link at A", "the links at A and B", "the links at A, B and C".
std::string linksAt(const std::vector<std::string>& keys);

}  // namespace cosim::diagnostics
