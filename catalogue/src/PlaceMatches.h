#pragma once
// The catalogue's places matched against a directory of the tree from their match against the
// directory above it: the search for unknown keys asks about every item of the tree on its way
// down, and the items of one directory share their directory's match.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cosim/SettingsCatalogue.h"

namespace cosim::settings {

/// One directory of the tree on the way down from the top: the items below it are looked up
/// by their names, without matching their directory's path again.
class PlaceMatches {
 public:
  /// The top of the tree, whose items are "/Settings" and its siblings.
  PlaceMatches() = default;

  /// Becomes the directory "name" of "parent"'s directory; "parent" stays as long as this.
  void enter(const PlaceMatches& parent, std::string_view name);

  /// The same as findSettingKey of the item "name" of this directory.
  const SettingKey* keyOf(std::string_view name) const;
  /// The same as isDescribedDirectory of the item "name" of this directory.
  bool describes(std::string_view name) const;

 private:
  static constexpr std::int8_t kUnmatched = -1;

  // Whether this directory fits the place of that index of the catalogue's places.
  bool fits(std::size_t index) const;

  const PlaceMatches* _parent = nullptr;
  std::string _name;
  std::size_t _depth = 0;
  // By place: 1 fits, 0 does not, kUnmatched not matched yet.
  mutable std::vector<std::int8_t> _fits;
};

}  // namespace cosim::settings
