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

  /// Finds keys one after another, faster where they share their leading levels, as the keys
  /// of one entity do when a report places its answers: it keeps the members of the last
  /// key's levels and looks up only the levels after those. One finder serves one thread.
  class Finder {
   public:
    explicit Finder(const SourceMap& map) : _map(map) {}
    const SourceMap& map() const { return _map; }
    /// As SourceMap::find.
    const SourceEntry* find(std::string_view key);
    /// As SourceMap::position, looking first near the last place it gave.
    SourcePosition position(std::size_t offset);

   private:
    struct Level {
      std::uint32_t member;
      std::size_t hash;
      std::size_t end;  // the length of the pointer up to this level
    };
    const SourceMap& _map;
    std::string _pointer;  // the pointer of the deepest level found
    std::vector<Level> _levels;
    std::size_t _line = 0;  // of the last place, from 0
  };

 private:
  std::string _sourceName;
  std::string _text;
  LineIndex _lines;

  // Each value is kept in text order as its parent's number and its pointer token; a name
  // that needs no decoding is its token where it is written, the other tokens share one
  // string. A pointer is found one level at a time: the member of a token under a parent
  // among the parent's members in place, or, under a parent with many members below it,
  // through a table made once the scan is done, open addressing on the hash of the whole
  // pointer (made from the parent's hash and the token).
  struct Member {
    std::uint32_t parent;
    /// The number after its own members: those of a value are the numbers between.
    std::uint32_t next;
    std::uint32_t tokenOffset;
    /// The token's length, with kOwnToken set for a token in _tokens rather than the text.
    std::uint32_t tokenLength;
    SourceEntry entry;
  };
  /// A value with at most this many members below it is searched member by member: they lie
  /// side by side, so that the search reads no more than a few lines of memory, and the table
  /// holds only the members of larger values.
  static constexpr std::uint32_t kSearchedInPlace = 64;
  static constexpr std::uint32_t kOwnToken = 0x80000000U;
  static constexpr std::uint32_t kNoMember = 0xFFFFFFFFU;
  std::string_view tokenOf(const Member& member) const {
    const std::string_view in = (member.tokenLength & kOwnToken) != 0 ? _tokens : _text;
    return in.substr(member.tokenOffset, member.tokenLength & ~kOwnToken);
  }
  // The loader accepted the text, so that its members may be scanned.
  friend void loadSettingsWithSourceMap(const std::string& text, const std::string& sourceName,
                                        SourceMap& sourceMap, std::size_t maxBytes);
  class Scanner;
  bool _accepted = false;
  bool _writesLinks = false;
  // Notes every member's place, the first time any is looked for.
  void scanOnce() const;
  std::unique_ptr<std::once_flag> _scanned = std::make_unique<std::once_flag>();
  // Records a member under "parent" (kNoMember for the root); gives its number.
  std::uint32_t add(std::uint32_t parent, std::uint32_t tokenOffset, std::uint32_t tokenLength);
  // Makes the table of the scanned members. A name written twice in one object (an editor's
  // "$comment") is one pointer: its first number, with the place of the last.
  void index();
  // Whether the members of "member" are searched one after another rather than through the
  // table.
  bool searchedInPlace(std::uint32_t member) const;
  static std::size_t rootHash();
  // The member of "token" under "parent", or kNoMember where the file writes none. "hash" is
  // the parent's pointer's hash and becomes the member's, where the parent's members are many.
  std::uint32_t childOf(std::uint32_t parent, std::size_t& hash, std::string_view token) const;
  const SourceEntry* findPointer(std::string_view pointer) const;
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
  static std::uint32_t memberOf(std::uint64_t slot) {
    return static_cast<std::uint32_t>(slot & 0xFFFFFFFFU) - 1;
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
