#pragma once
// Where each member of a settings file was written: the place of its name and of its value,
// for tools that point at a setting in the user's file. Recorded only by the load entry
// point below, and only once a place is first asked for: a file with nothing to point at is
// never scanned; loadSettingsFile records nothing and stays as fast.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "vorn/LineIndex.h"
#include "vorn/SettingsFile.h"

namespace vorn {

/// Bytes of the text (after a byte order mark) from "offset", "length" long.
struct SourceSpan {
  std::size_t offset = 0;
  std::size_t length = 0;
};

/// An object member or an array element. "name" is empty for the root object and for array
/// elements; "value" covers the whole value, an object from "{" to "}", a string with quotes.
struct SourceEntry {
  SourceSpan name;
  SourceSpan value;
};

/// Line and column from 1; the column counts characters, as an editor shows them.
struct SourcePosition {
  std::size_t line = 1;
  std::size_t column = 1;
};

class SourceMap {
 public:
  /// The file as named to the loader; "<stdin>" for standard input.
  const std::string& sourceName() const { return _sourceName; }
  /// The text as read, without a leading byte order mark.
  const std::string& text() const { return _text; }

  /// The entry of a tree key ("/Settings/EndTime"; "" for the root), or null when the file
  /// did not write it. The first look-up notes the place of every member of a text that the
  /// loader accepted (of another text, none); look-ups may run on several threads at once.
  const SourceEntry* find(std::string_view key) const;
  /// The entry of element "index" of the array at "key", or null.
  const SourceEntry* findElement(std::string_view key, std::size_t index) const;
  /// Whether the file writes a member named "$link" anywhere: where it does not, a key that
  /// find does not know is written behind no link either.
  bool writesLinks() const;

  /// The line and column of byte "offset", in time independent of the length of its line.
  SourcePosition position(std::size_t offset) const;
  /// The byte where "position" lies: the inverse of position, kept within its line (the end
  /// of the line for a column past it; the end of the text for a line past it).
  std::size_t offsetOf(SourcePosition position) const;
  /// Line "line" (from 1) without its line break; empty past the end.
  std::string_view lineText(std::size_t line) const;

  /// Replaces the text and forgets every entry.
  void reset(std::string sourceName, std::string text);
  /// The number that stands for the root value: the parent of the top-level members.
  static constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);
  /// Records a member or element: "token" is its JSON pointer token ("EndTime", "0"), under
  /// the value numbered "parent" (kNoParent for the root). Gives its number, the number of
  /// the earlier one where the same pointer was recorded already.
  std::size_t add(std::size_t parent, std::string_view token);
  /// Sets the entry of the value numbered "member".
  void place(std::size_t member, SourceEntry entry) { _members[member].entry = entry; }

 private:
  std::string _sourceName;
  std::string _text;
  LineIndex _lines;

  // Each value is kept as its parent's number and its token, and the tokens of all values
  // share one string: no string per member. A table of member numbers, open addressing on
  // the hash of the whole pointer, finds a pointer by comparing its tokens up the parents.
  struct Member {
    std::size_t parent;
    std::size_t tokenOffset;
    std::size_t tokenLength;
    std::size_t hash;
    SourceEntry entry;
  };
  std::string_view tokenOf(const Member& member) const {
    return std::string_view(_tokens).substr(member.tokenOffset, member.tokenLength);
  }
  // The loader accepted the text, so that its members may be scanned.
  friend void loadSettingsWithSourceMap(const std::string& text, const std::string& sourceName,
                                        SourceMap& sourceMap, std::size_t maxBytes);
  bool _accepted = false;
  bool _writesLinks = false;
  // Notes every member's place, the first time any is looked for.
  void scanOnce() const;
  std::unique_ptr<std::once_flag> _scanned = std::make_unique<std::once_flag>();
  bool isPointer(std::size_t member, std::string_view pointer) const;
  const SourceEntry* findPointer(std::string_view pointer) const;
  void growSlots();
  std::vector<Member> _members;
  std::string _tokens;
  /// Member number + 1 in the low 32 bits, 0 for a free slot, and the high 32 bits of the
  /// member's hash above, so that a probe passes over other members without reading them; a
  /// power of two long, at most half full.
  std::vector<std::uint64_t> _slots;
  static std::uint64_t slotOf(std::size_t member, std::size_t hash) {
    return (static_cast<std::uint64_t>(hash) >> 32 << 32) | (member + 1);
  }
  static bool slotHolds(std::uint64_t slot, std::size_t hash) {
    return slot >> 32 == static_cast<std::uint64_t>(hash) >> 32;
  }
  static std::size_t memberOf(std::uint64_t slot) {
    return static_cast<std::size_t>(slot & 0xFFFFFFFFU) - 1;
  }
};

/// The JSON pointer of a tree key: names never hold "/", so only "~" is escaped ("~0").
std::string pointerOfKey(std::string_view key);

/// As loadSettingsFile, and fills "sourceMap" with the file's text and the place of every
/// member. The text is kept even when the load throws, so that the error can be shown in
/// its line.
void loadSettingsFileWithSourceMap(const std::string& path, SourceMap& sourceMap,
                                   std::size_t maxBytes = kDefaultMaxSettingsFileBytes);

/// As loadSettings, with the source map of "text".
void loadSettingsWithSourceMap(const std::string& text, const std::string& sourceName,
                               SourceMap& sourceMap,
                               std::size_t maxBytes = kDefaultMaxSettingsFileBytes);

}  // namespace vorn
