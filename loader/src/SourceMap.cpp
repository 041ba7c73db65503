// The position-recording pass: once the tree is loaded and a place is first asked for, a
// second, plain scan of the (then known to be valid) text notes where each member was
// written. The fast load path does not run it, nor does a tool that has nothing to point at. It
// reads the shared tokenizer of JsonText.h: simdjson is not in every build, and the nlohmann SAX
// parser takes several times as long.

#include "vorn/SourceMap.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "InputFile.h"
#include "TextPlaces.h"
#include "vorn/JsonText.h"
#include "vorn/SettingsFile.h"

namespace vorn {

// Walks a document that the loader has accepted, token by token; a text the loader did not
// see cannot make it read past the end.
class SourceMap::Scanner {
 public:
  explicit Scanner(SourceMap& map) : _text(map._text), _map(map) {}

  void scan() { value(_map.add(kNoMember, 0, 0), {}, next(0)); }

 private:
  JsonToken next(std::size_t at) const { return nextJsonToken(_text, at); }

  // Records the member of a name as written between its quotes: most names need neither
  // decoding nor escaping, and are their own token where they are written.
  std::uint32_t addName(std::uint32_t parent, const JsonToken& name) {
    const std::string_view written = name.content(_text);
    if (written.find_first_of("\\~/") == std::string_view::npos) {
      if (written == "$link") _map._writesLinks = true;
      return _map.add(parent, static_cast<std::uint32_t>(name.start + 1),
                      static_cast<std::uint32_t>(written.size()));
    }
    return addOwn(parent, jsonPointerToken(decodedJsonString(written)));
  }

  std::uint32_t addOwn(std::uint32_t parent, std::string_view token) {
    if (token == "$link") _map._writesLinks = true;
    const auto offset = static_cast<std::uint32_t>(_map._tokens.size());
    _map._tokens.append(token);
    return _map.add(parent, offset, static_cast<std::uint32_t>(token.size()) | kOwnToken);
  }

  // Places the value that begins with "first", and gives the byte after it.
  std::size_t value(std::uint32_t member, SourceSpan name, JsonToken first) {
    if (first.kind == JsonTokenKind::End) return first.end;
    std::size_t end = first.end;
    if (first.kind == JsonTokenKind::OpenObject) {
      JsonToken token = next(first.end);
      while (token.kind == JsonTokenKind::String) {
        const SourceSpan memberName{token.start, token.end - token.start};
        const JsonToken colon = next(token.end);
        const std::size_t after = value(addName(member, token), memberName, next(colon.end));
        token = next(after);
        if (token.kind == JsonTokenKind::Comma) token = next(token.end);
      }
      end = token.end;  // after "}"
    } else if (first.kind == JsonTokenKind::OpenArray) {
      JsonToken token = next(first.end);
      for (std::size_t index = 0;
           token.kind != JsonTokenKind::CloseArray && token.kind != JsonTokenKind::End; ++index) {
        token = next(value(addOwn(member, std::to_string(index)), {}, token));
        if (token.kind == JsonTokenKind::Comma) token = next(token.end);
      }
      end = token.end;  // after "]"
    }
    _map._members[member].entry = {name, {first.start, end - first.start}};
    _map._members[member].next = static_cast<std::uint32_t>(_map._members.size());
    return end;
  }

  std::string_view _text;
  SourceMap& _map;
};

std::string pointerOfKey(std::string_view key) {
  std::string pointer;
  pointer.reserve(key.size());
  for (const char c : key) {
    if (c == '~') {
      pointer += "~0";
    } else {
      pointer += c;
    }
  }
  return pointer;
}

namespace {

// The hash of a pointer, token by token from the root, so that a member's is made from its
// parent's.
std::size_t tokenHash(std::size_t parentHash, std::string_view token) {
  return (parentHash ^ std::hash<std::string_view>()(token)) * 0x100000001b3ULL + 1;
}

// The pointer token that begins at byte "at" of "pointer", after its "/".
std::string_view tokenAt(std::string_view pointer, std::size_t at) {
  const std::size_t end = std::min(pointer.find('/', at + 1), pointer.size());
  return pointer.substr(at + 1, end - at - 1);
}

}  // namespace

std::size_t SourceMap::rootHash() { return tokenHash(0, ""); }

void SourceMap::scanOnce() const {
  std::call_once(*_scanned, [this] {
    // The one write to the table, before any look-up reads it.
    auto& map = const_cast<SourceMap&>(*this);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    // Member numbers and offsets are 32-bit: a text of 4 GiB or more is not placed.
    if (!_accepted || _text.size() >= kOwnToken) return;
    Scanner(map).scan();
    map.index();
  });
}

std::uint32_t SourceMap::add(std::uint32_t parent, std::uint32_t tokenOffset,
                             std::uint32_t tokenLength) {
  _members.push_back({parent, 0, tokenOffset, tokenLength, {}});
  return static_cast<std::uint32_t>(_members.size() - 1);
}

bool SourceMap::searchedInPlace(std::uint32_t member) const {
  return _members[member].next - member <= kSearchedInPlace;
}

void SourceMap::index() {
  // Only the members of a value with many below it are found through the table.
  std::size_t tabled = 0;
  for (const Member& member : _members) {
    if (member.parent != kNoMember && !searchedInPlace(member.parent)) ++tabled;
  }
  std::size_t size = 16;
  while (size < 2 * tabled) size *= 2;
  _slots.assign(size, 0);
  const std::size_t mask = size - 1;
  // Parents come before their members: each hash is made from its parent's. A name written
  // twice in one object (only an editor's "$comment" or "$schema", a string) is found where it
  // was first written, with the place where it was last.
  std::vector<std::size_t> hashes(_members.size());
  hashes[0] = rootHash();
  for (std::uint32_t member = 1; member < _members.size(); ++member) {
    const Member& at = _members[member];
    const std::string_view token = tokenOf(at);
    if (searchedInPlace(at.parent)) {
      if (token.empty() || token.front() != '$') continue;
      for (std::uint32_t earlier = at.parent + 1; earlier < member;
           earlier = _members[earlier].next) {
        if (tokenOf(_members[earlier]) == token) {
          _members[earlier].entry = at.entry;
          break;
        }
      }
      continue;
    }
    const std::size_t hash = tokenHash(hashes[at.parent], token);
    hashes[member] = hash;
    std::size_t slot = hash & mask;
    for (; _slots[slot] != 0; slot = (slot + 1) & mask) {
      if (!slotHolds(_slots[slot], hash)) continue;
      Member& earlier = _members[memberOf(_slots[slot])];
      if (earlier.parent == at.parent && tokenOf(earlier) == token) {
        earlier.entry = at.entry;
        break;
      }
    }
    if (_slots[slot] == 0) _slots[slot] = slotOf(member, hash);
  }
}

std::uint32_t SourceMap::childOf(std::uint32_t parent, std::size_t& hash,
                                 std::string_view token) const {
  if (searchedInPlace(parent)) {
    // Its members one after another, passing over theirs; below them the hash is not needed.
    for (std::uint32_t member = parent + 1; member < _members[parent].next;
         member = _members[member].next) {
      if (tokenOf(_members[member]) == token) return member;
    }
    return kNoMember;
  }
  hash = tokenHash(hash, token);
  const std::size_t mask = _slots.size() - 1;
  for (std::size_t slot = hash & mask; _slots[slot] != 0; slot = (slot + 1) & mask) {
    if (!slotHolds(_slots[slot], hash)) continue;
    const std::uint32_t member = memberOf(_slots[slot]);
    if (_members[member].parent == parent && tokenOf(_members[member]) == token) return member;
  }
  return kNoMember;
}

const SourceEntry* SourceMap::findPointer(std::string_view pointer) const {
  scanOnce();
  if (_members.empty()) return nullptr;
  std::uint32_t member = 0;
  std::size_t hash = rootHash();
  for (std::size_t at = 0; at < pointer.size(); at += 1 + tokenAt(pointer, at).size()) {
    if (pointer[at] != '/') return nullptr;
    member = childOf(member, hash, tokenAt(pointer, at));
    if (member == kNoMember) return nullptr;
  }
  return &_members[member].entry;
}

const SourceEntry* SourceMap::find(std::string_view key) const {
  // A key is its own pointer unless a name holds "~".
  if (key.find('~') == std::string_view::npos) return findPointer(key);
  return findPointer(pointerOfKey(key));
}

const SourceEntry* SourceMap::findElement(std::string_view key, std::size_t index) const {
  return findPointer(pointerOfKey(key) + "/" + std::to_string(index));
}

bool SourceMap::writesLinks() const {
  scanOnce();
  return _writesLinks;
}

const SourceEntry* SourceMap::Finder::find(std::string_view key) {
  _map.scanOnce();
  if (_map._members.empty()) return nullptr;
  std::string escaped;
  if (key.find('~') != std::string_view::npos) escaped = pointerOfKey(key);
  const std::string_view pointer = escaped.empty() ? key : std::string_view(escaped);
  // The deepest level that this pointer shares with the last one found: most often the last
  // one's own or its parent's.
  if (_levels.empty()) _levels.push_back({0, rootHash(), 0});
  while (_levels.size() > 1) {
    const std::size_t end = _levels.back().end;
    if (end <= pointer.size() && (end == pointer.size() || pointer[end] == '/') &&
        pointer.compare(0, end, _pointer, 0, end) == 0) {
      break;
    }
    _levels.pop_back();
  }
  Level level = _levels.back();
  for (std::size_t at = level.end; at < pointer.size();) {
    if (pointer[at] != '/') break;
    const std::string_view token = tokenAt(pointer, at);
    level.member = _map.childOf(level.member, level.hash, token);
    if (level.member == kNoMember) break;
    at += 1 + token.size();
    level.end = at;
    _levels.push_back(level);
  }
  _pointer.assign(pointer.substr(0, _levels.back().end));
  if (_levels.back().end != pointer.size()) return nullptr;
  return &_map._members[_levels.back().member].entry;
}

SourcePosition SourceMap::position(std::size_t offset) const {
  const LinePlace place = _lines.placeOf(_text, offset);
  return {place.line, place.column};
}

SourcePosition SourceMap::Finder::position(std::size_t offset) {
  const LinePlace place = _map._lines.placeNear(_map._text, offset, _line);
  return {place.line, place.column};
}

std::size_t SourceMap::offsetOf(SourcePosition position) const {
  return _lines.offsetOf(_text, {position.line, position.column});
}

std::string_view SourceMap::lineText(std::size_t line) const {
  if (line == 0) return {};
  const std::size_t start = _lines.lineStart(_text, line - 1);
  std::size_t end = _lines.lineEnd(_text, line - 1);
  if (end > start && _text[end - 1] == '\r') --end;
  return std::string_view(_text).substr(start, end - start);
}

void SourceMap::reset(std::string sourceName, std::string text) {
  _sourceName = std::move(sourceName);
  _text = std::move(text);
  _accepted = false;
  _writesLinks = false;
  _scanned = std::make_unique<std::once_flag>();
  _members.clear();
  _tokens.clear();
  _slots.clear();
  _lines = LineIndex(_text);
}

void loadSettingsWithSourceMap(const std::string& text, const std::string& sourceName,
                               SourceMap& sourceMap, std::size_t maxBytes) {
  sourceMap.reset(sourceName, std::string(settings::withoutByteOrderMark(text)));
  loadSettings(text, sourceName, maxBytes);
  sourceMap._accepted = true;
}

void loadSettingsFileWithSourceMap(const std::string& path, SourceMap& sourceMap,
                                   std::size_t maxBytes) {
  const std::string sourceName = settings::sourceNameOf(path);
  sourceMap.reset(sourceName, "");
  const std::string text = settings::readInputFile(path, maxBytes);
  loadSettingsWithSourceMap(text, sourceName, sourceMap, maxBytes);
}

}  // namespace vorn
