// The items of the settings tree that no query reads, found by walking the whole tree. The walk
// reads each directory's children from the store's own listing and each item through the
// node it already holds, so that no key is looked up by its path; a caller that judges every
// item too (check's first pass) rides along instead of walking again.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PlaceMatches.h"
#include "cosim/SettingsCatalogue.h"
#include "vorn/Database.h"

namespace cosim::settings {

namespace {

using Child = Database::Child;

constexpr std::string_view kDirectoryType = "Directory";
constexpr std::string_view kLinkType = "link";

class TreeWalk {
 public:
  explicit TreeWalk(TreeVisitor* visitor) : _visitor(visitor) {}

  std::vector<UnknownKey> run() {
    const Database root;
    walk([&](std::vector<Child>& children) { root.listChildren(children); }, 0, true, false);
    // What a link at a known place leads to is read through it.
    if (!_linkTargets.empty()) {
      _unknown.erase(std::remove_if(_unknown.begin(), _unknown.end(),
                                    [this](const UnknownKey& key) { return isLinkedTo(key.path); }),
                     _unknown.end());
    }
    return std::move(_unknown);
  }

 private:
  // The children that "list" gives, in ascending byte order of their names; a directory's
  // are listed through the node the walk holds, a link's through a handle on where it leads.
  template <class List>
  void walk(const List& list, std::size_t depth, bool searched, bool throughLink) {
    if (_listings.size() == depth) _listings.emplace_back();
    std::vector<Child>& children = _listings[depth];
    list(children);
    for (const Child& child : children) visit(child, depth, searched, throughLink);
  }

  void visit(const Child& child, std::size_t depth, bool searched, bool throughLink) {
    const std::size_t parentLength = _path.size();
    _path += '/';
    _path += child.name;
    const bool isLink = child.item->indirection() != nullptr;
    const Database::Directory* directory = isLink ? nullptr : child.item->asDirectory();
    const std::optional<Database> linked = isLink ? linkedDirectory() : std::nullopt;
    const bool isDirectory = directory != nullptr || linked.has_value();
    TreeItem item{_path,
                  child.item,
                  isDirectory ? kDirectoryType
                  : isLink    ? kLinkType
                              : std::string_view(child.item->type()),
                  searched,
                  nullptr,
                  false,
                  throughLink || isLink};
    bool searchInside = false;
    if (searched) {
      const PlaceMatches& matches = _matches[depth];
      item.known = matches.keyOf(child.name);
      item.described = isDirectory && matches.describes(child.name);
      if (isLink && (item.known != nullptr || item.described)) {
        _linkTargets.push_back(*child.item->indirection());
      }
      // A known key is read whatever it holds; what lies below it is its own business.
      searchInside = item.described;
      if (!item.described && item.known == nullptr) {
        _unknown.push_back({_path, closestKnownName(_path)});
      }
    }
    const bool asked = _visitor != nullptr && _visitor->visit(item);
    if (isDirectory && (searchInside || asked)) {
      if (_matches.size() == depth + 1) _matches.emplace_back();
      _matches[depth + 1].enter(_matches[depth], child.name);
      if (linked) {
        walk([&](std::vector<Child>& children) { linked->listChildren(children); }, depth + 1,
             searchInside, item.throughLink);
      } else {
        walk([&](std::vector<Child>& children) { Database::listChildren(*directory, children); },
             depth + 1, searchInside, item.throughLink);
      }
    }
    _path.resize(parentLength);
  }

  // A handle on the directory that the link at the current path leads to, or none.
  std::optional<Database> linkedDirectory() const {
    try {
      return Database(_path);
    } catch (const Database::NotFound&) {
      return std::nullopt;
    }
  }

  // Whether "path" is the target of a link at a known place, or lies below one.
  bool isLinkedTo(std::string_view path) const {
    return std::any_of(_linkTargets.begin(), _linkTargets.end(), [path](const std::string& target) {
      return path.compare(0, target.size(), target) == 0 &&
             (path.size() == target.size() || path[target.size()] == '/');
    });
  }

  TreeVisitor* _visitor;
  // The targets of the links at known places, as the links hold them.
  std::vector<std::string> _linkTargets;
  std::string _path;
  // The listing of each level on the way down, kept for the next directory of that level.
  std::deque<std::vector<Child>> _listings;
  // The catalogue's places matched against the directory of each level on the way down, the
  // top's first.
  std::deque<PlaceMatches> _matches{PlaceMatches()};
  std::vector<UnknownKey> _unknown;
};

}  // namespace

std::vector<UnknownKey> findUnknownKeys() { return TreeWalk(nullptr).run(); }

std::vector<UnknownKey> findUnknownKeys(TreeVisitor& visitor) { return TreeWalk(&visitor).run(); }

}  // namespace cosim::settings
