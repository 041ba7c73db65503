// The items of the settings tree that no query reads, found by walking the whole tree. The walk
// reads each directory's children from the store's own listing and each item through the
// node it already holds, so that no key is looked up by its path; a caller that judges every
// item too (check's first pass) rides along instead of walking again.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cosim/SettingsCatalogue.h"
#include "vorn/Database.h"
#include "vorn/kernel/StoreAccess.h"
#include "vorn/kernel/StoreDirectory.h"
#include "vorn/kernel/StoreIndex.h"

namespace cosim::settings {

namespace {

using Directory = Database::Directory;

constexpr std::string_view kDirectoryType = "Directory";
constexpr std::string_view kLinkType = "link";

struct Child {
  std::string_view name;
  Database::GenericData* item;

  bool operator<(const Child& other) const { return name < other.name; }
};

class TreeWalk {
 public:
  explicit TreeWalk(TreeVisitor* visitor) : _visitor(visitor) {}

  std::vector<UnknownKey> run() {
    walk(*vorn::kernel::StoreAccess::directory(Database()), 0, true, false);
    return std::move(_unknown);
  }

 private:
  // The children of "directory" in ascending byte order of their names, as a listing gives
  // them; the store keeps them in the order they were made.
  void walk(const Directory& directory, std::size_t depth, bool searched, bool throughLink) {
    if (_listings.size() == depth) _listings.emplace_back();
    std::vector<Child>& children = _listings[depth];
    children.clear();
    // The children's entries are fetched first and their items next, so that their waits for
    // memory overlap rather than come one after the other.
    for (const auto* entry : directory.children()) vorn::kernel::Index::fetchSoon(entry);
    // A child's index key is its directory's path, which ends in "/", and its name.
    const std::size_t skip = directory.path().size();
    for (const auto* entry : directory.children()) {
      vorn::kernel::Index::prefetchNode(*entry);
      children.push_back({{entry->keyData() + skip, entry->keyLength - skip}, entry->item});
    }
    if (!std::is_sorted(children.begin(), children.end())) {
      std::sort(children.begin(), children.end());
    }
    for (const Child& child : children) visit(child, depth, searched, throughLink);
  }

  void visit(const Child& child, std::size_t depth, bool searched, bool throughLink) {
    const std::size_t parentLength = _path.size();
    _path += '/';
    _path += child.name;
    const bool isLink = child.item->indirection() != nullptr;
    const Directory* directory = isLink ? linkedDirectory() : child.item->asDirectory();
    TreeItem item{_path,
                  child.item,
                  directory != nullptr ? kDirectoryType
                  : isLink             ? kLinkType
                                       : std::string_view(child.item->type()),
                  searched,
                  nullptr,
                  false,
                  throughLink || isLink};
    bool searchInside = false;
    if (searched) {
      item.known = findSettingKey(_path);
      item.described = directory != nullptr && isDescribedDirectory(_path);
      // A known key is read whatever it holds; what lies below it is its own business.
      searchInside = item.described;
      if (!item.described && item.known == nullptr) {
        _unknown.push_back({_path, closestKnownName(_path)});
      }
    }
    const bool asked = _visitor != nullptr && _visitor->visit(item);
    if (directory != nullptr && (searchInside || asked)) {
      walk(*directory, depth + 1, searchInside, item.throughLink);
    }
    _path.resize(parentLength);
  }

  // The directory that the link at the current path leads to, or null.
  const Directory* linkedDirectory() const {
    try {
      return vorn::kernel::StoreAccess::directory(Database(_path));
    } catch (const Database::NotFound&) {
      return nullptr;
    }
  }

  TreeVisitor* _visitor;
  std::string _path;
  // The listing of each level on the way down, kept for the next directory of that level.
  std::deque<std::vector<Child>> _listings;
  std::vector<UnknownKey> _unknown;
};

}  // namespace

std::vector<UnknownKey> findUnknownKeys() { return TreeWalk(nullptr).run(); }

std::vector<UnknownKey> findUnknownKeys(TreeVisitor& visitor) { return TreeWalk(&visitor).run(); }

}  // namespace cosim::settings
