// The links of the tree, each followed one step at a time as the store follows it, so that a
// link it would refuse is told apart from one that leads nowhere without catching its refusal.

#include "diagnostics/LinkProblems.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostics/Suggestions.h"
#include "query-table/SetupWalk.h"
#include "vorn/Database.h"

namespace cosim::diagnostics {

namespace {

using querytable::kDirectoryType;

// The type name that a listing gives a link that leads to no directory.
constexpr char kLinkType[] = "link";

// The store follows at most this many links for one key.
constexpr std::size_t kMostLinks = 32;

std::string childKey(const std::string& directory, const std::string& name) {
  return (directory == "/" ? "" : directory) + "/" + name;
}

bool holds(const std::string& directory, const std::string& key) {
  return directory == "/" ||
         (key.size() > directory.size() && key.compare(0, directory.size(), directory) == 0 &&
          key[directory.size()] == '/');
}

// Where following a link ends.
struct Followed {
  enum class End { Value, Directory, Nowhere, Cycle, TooLong };
  End end = End::Value;
  /// For a value or a directory, its own key, with no link on the way.
  std::string key;
  /// The links followed, the first one first; for a cycle, the links of the cycle.
  std::vector<std::string> links;
  /// Whether a link at the end of the first target was followed: beyond it, a key that is
  /// missing is the fault of a later link.
  bool beyondTarget = false;
};

Followed follow(const std::string& link, const std::string& target) {
  const Database root;
  Followed followed;
  followed.links.push_back(link);
  std::string key = target;
  for (;;) {
    // The first link on the way, or the end of the way. Every component before it is a
    // directory of its own, so the store reads each prefix without following anything.
    const Database::GenericData* item = nullptr;
    std::size_t end = 0;
    do {
      end = key.find('/', end + 1);
      item = root.item(key.substr(0, end));
    } while (item != nullptr && item->indirection() == nullptr && end != std::string::npos);
    if (item == nullptr) {
      followed.end = Followed::End::Nowhere;
      return followed;
    }
    if (item->indirection() == nullptr) {
      followed.end = std::string_view(item->type()) == kDirectoryType ? Followed::End::Directory
                                                                      : Followed::End::Value;
      followed.key = std::move(key);
      return followed;
    }
    std::string at = key.substr(0, end);
    const auto seen = std::find(followed.links.begin(), followed.links.end(), at);
    if (seen != followed.links.end()) {
      followed.links.erase(followed.links.begin(), seen);
      followed.end = Followed::End::Cycle;
      return followed;
    }
    if (followed.links.size() == kMostLinks) {
      followed.end = Followed::End::TooLong;
      return followed;
    }
    if (end == std::string::npos) followed.beyondTarget = true;
    key = *item->indirection() + (end == std::string::npos ? "" : key.substr(end));
    followed.links.push_back(std::move(at));
  }
}

// A walk of the directories, depth first, that enters the directory a link leads to as well
// as the directories below: a link that leads to a directory still being walked closes a
// cycle. Each directory is walked once, so the walk ends however the links go.
class LinkWalk {
 public:
  std::vector<Diagnostic> run() {
    enter("/", "");
    while (!_frames.empty()) {
      Frame& frame = _frames.back();
      if (frame.next == frame.names.size()) {
        _open[frame.directory] = false;
        _frames.pop_back();
        continue;
      }
      // Visiting may push a frame: the key is made before.
      visit(childKey(frame.directory, frame.names[frame.next++]));
    }
    return std::move(_found);
  }

 private:
  struct Frame {
    std::string directory;
    // The link through which the walk entered the directory, or "" for its parent.
    std::string enteredBy;
    std::vector<std::string> names;
    std::size_t next = 0;
  };

  void enter(const std::string& directory, const std::string& link) {
    _open[directory] = true;
    Frame frame{directory, link, {}, 0};
    // A value has no link to follow and no directory below: only directories and links are
    // visited.
    for (const auto& [name, type] : Database(directory).getEntries()) {
      if (type == kDirectoryType || type == kLinkType) frame.names.push_back(name);
    }
    _frames.push_back(std::move(frame));
  }

  // An edge of the walk to "directory", a child or through "link": entered when new, a
  // cycle when still being walked.
  void reach(const std::string& directory, const std::string& link) {
    const auto found = _open.find(directory);
    if (found == _open.end()) return enter(directory, link);
    if (found->second) closeCycle(directory, link);
  }

  void visit(const std::string& key) {
    const Database::GenericData* item = Database().item(key);
    if (item == nullptr) return;
    const Database::Key* target = item->indirection();
    if (target == nullptr) {
      if (std::string_view(item->type()) == kDirectoryType) reach(key, "");
      return;
    }
    const Followed followed = follow(key, *target);
    switch (followed.end) {
      case Followed::End::Directory:
        reach(followed.key, key);
        break;
      case Followed::End::Nowhere:
        if (!followed.beyondTarget) {
          add(Severity::Warning, Rule::DanglingLink, key,
              "the link to " + quoted(*target) + " leads to no key");
        }
        break;
      case Followed::End::Cycle:
        // Told once, at the cycle's first key; a link that leads into the cycle of others
        // is fixed with it.
        if (followed.links.front() == key &&
            *std::min_element(followed.links.begin(), followed.links.end()) == key) {
          add(Severity::Error, Rule::LinkCycle, key, cycleMessage(followed.links));
        }
        break;
      case Followed::End::TooLong:
        add(Severity::Error, Rule::LinkCycle, key,
            "the link at " + key + " leads through more than " + std::to_string(kMostLinks) +
                " links");
        break;
      case Followed::End::Value:
        break;
    }
  }

  // The walk came back to "directory", which it is still walking, through "link" or, for
  // "", as the parent of a directory entered through a link.
  void closeCycle(const std::string& directory, const std::string& link) {
    std::vector<std::string> links;
    auto frame = std::find_if(_frames.begin(), _frames.end(),
                              [&](const Frame& each) { return each.directory == directory; });
    for (++frame; frame != _frames.end(); ++frame) {
      if (!frame->enteredBy.empty()) links.push_back(frame->enteredBy);
    }
    if (!link.empty()) links.push_back(link);
    // Told at the link that closes it: the last one the walk followed.
    std::rotate(links.begin(), links.end() - 1, links.end());
    const std::string& at = links.front();
    if (links.size() == 1 && holds(directory, at)) {
      add(Severity::Error, Rule::LinkCycle, at,
          "the link at " + at + " leads to " + directory + ", which holds it");
    } else {
      add(Severity::Error, Rule::LinkCycle, at, cycleMessage(links));
    }
  }

  static std::string cycleMessage(const std::vector<std::string>& links) {
    if (links.size() == 1) return "the link at " + links.front() + " leads into itself";
    return "the link at " + links.front() + " leads round in a cycle, through " +
           linksAt({links.begin() + 1, links.end()});
  }

  void add(Severity severity, Rule rule, const std::string& key, std::string message) {
    Diagnostic diagnostic;
    diagnostic.severity = severity;
    diagnostic.rule = rule;
    diagnostic.place = {key};
    diagnostic.message = std::move(message);
    _found.push_back(std::move(diagnostic));
  }

  std::vector<Frame> _frames;
  // Each directory reached: true while it is being walked.
  std::map<std::string, bool> _open;
  std::vector<Diagnostic> _found;
};

}  // namespace

std::vector<Diagnostic> linkProblems() { return LinkWalk().run(); }

// "the link at A", "the links at A and B", "the links at A, B and C".
std::string linksAt(const std::vector<std::string>& keys) {
  std::string text = keys.size() == 1 ? "the link at " : "the links at ";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) text += i + 1 == keys.size() ? " and " : ", ";
    text += keys[i];
  }
  return text;
}

}  // namespace cosim::diagnostics
