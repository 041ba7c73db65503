// Concrete paths matched against the catalogue's places, and the names known at a place.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "PlaceMatches.h"
#include "cosim/Resemblance.h"
#include "cosim/SettingsCatalogue.h"

namespace cosim::settings {

namespace {

constexpr std::string_view kSidePlaceholder = "{Side}";
constexpr std::string_view kSideNames[] = {"One", "Two"};

bool levelFits(std::string_view level, std::string_view name) {
  if (isEntityLevel(level)) return !name.empty();
  if (level.find(kSidePlaceholder) == std::string_view::npos) return level == name;
  for (const std::string& candidate : levelNames(level)) {
    if (candidate == name) return true;
  }
  return false;
}

// One level of a key's place, sorted out once, so that the loader's lookup of every number
// it reads compares names and allocates nothing.
struct Level {
  enum class Kind { Literal, Entity, Side } kind;
  std::string_view text;    // a literal level
  std::string_view before;  // a Side level: the text around "{Side}"
  std::string_view after;

  explicit Level(std::string_view level) : kind(Kind::Literal), text(level) {
    const std::size_t side = level.find(kSidePlaceholder);
    if (isEntityLevel(level)) {
      kind = Kind::Entity;
    } else if (side != std::string_view::npos) {
      kind = Kind::Side;
      before = level.substr(0, side);
      after = level.substr(side + kSidePlaceholder.size());
    }
  }

  bool fits(std::string_view name) const {
    switch (kind) {
      case Kind::Literal:
        return name == text;
      case Kind::Entity:
        return !name.empty();
      case Kind::Side:
        break;
    }
    if (name.size() <= before.size() + after.size()) return false;
    if (name.substr(0, before.size()) != before) return false;
    if (name.substr(name.size() - after.size()) != after) return false;
    const std::string_view side =
        name.substr(before.size(), name.size() - before.size() - after.size());
    return side == kSideNames[0] || side == kSideNames[1];
  }
};

// The levels of "directory" (a path that starts with "/") fit "levels" one for one.
bool directoryFits(const std::vector<Level>& levels, std::string_view directory) {
  std::size_t start = 1;
  for (const Level& level : levels) {
    if (start > directory.size()) return false;
    const std::size_t end = std::min(directory.find('/', start), directory.size());
    if (!level.fits(directory.substr(start, end - start))) return false;
    start = end + 1;
  }
  return start > directory.size();
}

struct Place {
  std::vector<std::string_view> levels;
  const SettingKey* key;  // null for a directory that only leads to keys
};

// A key's place without its last level, which the lookup by name has matched already.
struct KeyDirectory {
  std::vector<Level> levels;
  const SettingKey* key;
  std::size_t pattern;  // of Places::patterns, the same levels
};

// The place of a directory as the place of the directory that holds it and its own last
// level; the top of the tree has neither.
struct Pattern {
  std::size_t depth;
  std::size_t parent;  // of Places::patterns
  std::optional<Level> last;
};

// A described directory as the place of the directory that holds it and its own last level.
struct DescribedDirectory {
  std::size_t parent;  // of Places::patterns
  Level last;
};

// Every key split into levels, and indexed by its last name so that the loader's lookup of a
// number compares few places; and every directory on the way to a key.
struct Places {
  std::vector<Place> keys;
  std::deque<std::string> leafNames;  // the spelt-out names that keysByLeaf's keys view
  std::unordered_map<std::string_view, std::vector<KeyDirectory>> keysByLeaf;
  std::vector<Place> directories;
  // The same directories sorted out level by level, for the search for unknown keys, which
  // asks of every directory of the tree whether it is one of them.
  std::vector<std::vector<Level>> directoryLevels;
  // Each distinct place of a directory that holds a key or a described directory, and every
  // place on the way to one, once: a search that goes down the tree matches each against a
  // directory from its match against the directory above (PlaceMatches).
  std::vector<std::vector<std::string_view>> patternNames;
  std::vector<Pattern> patterns;
  // The described directories by the depth of the directory that holds them.
  std::vector<std::vector<DescribedDirectory>> describedByDepth;

  Places() {
    for (const SettingKey& key : settingKeys()) {
      std::vector<std::string_view> levels = patternLevels(key.pattern);
      const std::vector<Level> directory(levels.begin(), levels.end() - 1);
      const std::size_t pattern = patternOf({levels.begin(), levels.end() - 1});
      for (const std::string& leaf : levelNames(levels.back())) {
        leafNames.push_back(leaf);
        keysByLeaf[leafNames.back()].push_back({directory, &key, pattern});
      }
      for (std::size_t depth = 1; depth < levels.size(); ++depth) {
        addDirectory({levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(depth)});
      }
      if (key.kind == ValueKind::Listing) {
        // The children of a listing are the entities that the caller names.
        addDirectory(levels);
        std::vector<std::string_view> entity = levels;
        entity.push_back("{name}");
        addDirectory(entity);
      }
      keys.push_back({std::move(levels), &key});
    }
    for (const Place& directory : directories) {
      directoryLevels.emplace_back(directory.levels.begin(), directory.levels.end());
      const std::size_t depth = directory.levels.size() - 1;
      if (describedByDepth.size() <= depth) describedByDepth.resize(depth + 1);
      describedByDepth[depth].push_back(
          {patternOf({directory.levels.begin(), directory.levels.end() - 1}),
           Level(directory.levels.back())});
    }
  }

  std::size_t patternOf(const std::vector<std::string_view>& levels) {
    for (std::size_t i = 0; i < patternNames.size(); ++i) {
      if (patternNames[i] == levels) return i;
    }
    Pattern pattern{levels.size(), 0, std::nullopt};
    if (!levels.empty()) {
      pattern.parent = patternOf({levels.begin(), levels.end() - 1});
      pattern.last = Level(levels.back());
    }
    patternNames.push_back(levels);
    patterns.push_back(pattern);
    return patterns.size() - 1;
  }

  void addDirectory(const std::vector<std::string_view>& levels) {
    for (const Place& known : directories) {
      if (known.levels == levels) return;
    }
    directories.push_back({levels, nullptr});
  }
};

const Places& places() {
  static const Places instance;
  return instance;
}

// Short names resemble each other by chance; they must match but for case and punctuation.
std::size_t allowedKeyEdits(std::size_t foldedLength) {
  if (foldedLength < 4) return 0;
  return foldedLength < 8 ? 1 : 2;
}

}  // namespace

std::vector<std::string_view> patternLevels(std::string_view pattern) {
  std::vector<std::string_view> levels;
  if (pattern.empty() || pattern.front() != '/') return levels;
  std::size_t start = 1;
  while (start <= pattern.size()) {
    const std::size_t end = std::min(pattern.find('/', start), pattern.size());
    levels.push_back(pattern.substr(start, end - start));
    start = end + 1;
  }
  return levels;
}

bool isEntityLevel(std::string_view level) {
  return level.size() > 2 && level.front() == '{' && level.back() == '}' &&
         level != kSidePlaceholder;
}

std::vector<std::string> levelNames(std::string_view level) {
  const std::size_t side = level.find(kSidePlaceholder);
  if (side == std::string_view::npos) return {std::string(level)};
  std::vector<std::string> names;
  for (const std::string_view sideName : kSideNames) {
    std::string name(level.substr(0, side));
    name += sideName;
    name += level.substr(side + kSidePlaceholder.size());
    names.push_back(name);
  }
  return names;
}

const SettingKey* findSettingKey(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return nullptr;
  const Places& all = places();
  const auto candidates = all.keysByLeaf.find(path.substr(slash + 1));
  if (candidates == all.keysByLeaf.end() || path.front() != '/') return nullptr;
  const std::string_view directory = path.substr(0, slash);
  for (const KeyDirectory& candidate : candidates->second) {
    if (directoryFits(candidate.levels, directory)) return candidate.key;
  }
  return nullptr;
}

bool isDescribedDirectory(std::string_view path) {
  // Every described directory has a level at least, and each level follows a "/".
  if (path.empty() || path.front() != '/') return false;
  const auto depth = static_cast<std::size_t>(std::count(path.begin(), path.end(), '/'));
  for (const std::vector<Level>& directory : places().directoryLevels) {
    if (directory.size() == depth && directoryFits(directory, path)) return true;
  }
  return false;
}

void PlaceMatches::enter(const PlaceMatches& parent, std::string_view name) {
  _parent = &parent;
  _name = std::string(name);
  _depth = parent._depth + 1;
  _fits.assign(places().patterns.size(), kUnmatched);
}

bool PlaceMatches::fits(std::size_t index) const {
  if (_fits.empty()) _fits.assign(places().patterns.size(), kUnmatched);
  std::int8_t& fits = _fits[index];
  if (fits == kUnmatched) {
    // As directoryFits, a level at a time: the levels above were matched for the directory
    // above.
    const Pattern& pattern = places().patterns[index];
    bool found = pattern.depth == _depth;
    if (found && _parent != nullptr) {
      found = pattern.last->fits(_name) && _parent->fits(pattern.parent);
    }
    fits = found ? 1 : 0;
  }
  return fits == 1;
}

const SettingKey* PlaceMatches::keyOf(std::string_view name) const {
  const Places& all = places();
  const auto candidates = all.keysByLeaf.find(name);
  if (candidates == all.keysByLeaf.end()) return nullptr;
  for (const KeyDirectory& candidate : candidates->second) {
    if (fits(candidate.pattern)) return candidate.key;
  }
  return nullptr;
}

bool PlaceMatches::describes(std::string_view name) const {
  const Places& all = places();
  if (_depth >= all.describedByDepth.size()) return false;
  for (const DescribedDirectory& described : all.describedByDepth[_depth]) {
    if (described.last.fits(name) && fits(described.parent)) return true;
  }
  return false;
}

std::vector<std::string> knownNames(std::string_view directoryPath) {
  const std::vector<std::string_view> names = patternLevels(directoryPath);
  std::vector<std::string> known;
  const auto add = [&](const std::vector<std::string_view>& levels) {
    if (levels.size() <= names.size()) return;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!levelFits(levels[i], names[i])) return;
    }
    if (isEntityLevel(levels[names.size()])) return;
    for (const std::string& name : levelNames(levels[names.size()])) {
      if (std::find(known.begin(), known.end(), name) == known.end()) known.push_back(name);
    }
  };
  for (const Place& key : places().keys) add(key.levels);
  for (const Place& directory : places().directories) add(directory.levels);
  return known;
}

std::optional<std::string> closestKnownName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  // A value where a known directory belongs is no misspelling of it: the search passes over
  // the name itself.
  const std::vector<std::string> closest =
      closestNames(path.substr(slash + 1), knownNames(path.substr(0, slash)),
                   {/*foldPunctuation=*/true, /*swapsAreOneEdit=*/true, allowedKeyEdits});
  if (closest.empty()) return std::nullopt;
  return closest.front();
}

}  // namespace cosim::settings
