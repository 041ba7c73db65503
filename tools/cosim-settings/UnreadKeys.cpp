/*
 * Filters the unknown keys down to those without a suggestion and words them as a one-line note;
 * the note is built on the same list that unreadKeyPaths returns, so the two agree.
 */
#include "cosim-settings/UnreadKeys.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace cosim::tool {

namespace {

// The note stays one line; report --unread lists them all.
constexpr std::size_t kNamedInNote = 10;

}  // namespace

std::vector<std::string> unreadKeyPaths(const std::vector<settings::UnknownKey>& unknown) {
  std::vector<std::string> paths;
  for (const settings::UnknownKey& key : unknown) {
    if (!key.suggestion) paths.push_back(key.path);
  }
  return paths;
}

std::optional<std::string> unreadKeysNote(const std::vector<settings::UnknownKey>& unknown) {
  const std::vector<std::string> paths = unreadKeyPaths(unknown);
  if (paths.empty()) return std::nullopt;
  // The count covers all the paths, not just those named below.
  std::string note = "note: " + std::to_string(paths.size()) +
                     (paths.size() == 1 ? " key" : " keys") + " that no query reads: ";
  for (std::size_t i = 0; i < paths.size() && i < kNamedInNote; ++i) {
    if (i > 0) note += ", ";
    note += paths[i];
  }
  // With 12 paths, ten are named and the note ends in "and 2 more"; with exactly ten, nothing is
  // added.
  if (paths.size() > kNamedInNote) {
    note += " and " + std::to_string(paths.size() - kNamedInNote) +
            " more (report --unread lists them)";
  }
  return note;
}

}  // namespace cosim::tool
