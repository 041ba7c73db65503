#pragma once
// The starting points that new writes, one for each kind of coupling.

#include <string_view>
#include <vector>

namespace cosim::tool {

struct StartingPoint {
  /// "fsi", "cht", "server", "one-way": the word that new --kind takes.
  std::string_view kind;
  /// What the set-up couples, in a few words, for the help.
  std::string_view description;
  /// The settings file, commented.
  std::string_view text;
};

/// Every kind, the default (fsi) first.
const std::vector<StartingPoint>& startingPoints();

/// The starting point of "kind", or null.
const StartingPoint* findStartingPoint(std::string_view kind);

}  // namespace cosim::tool
