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
namespace {

// Walks a document that the loader has accepted, token by token; a text the loader did not
// see cannot make it read past the end.
class PositionScanner {
 public:
  PositionScanner(std::string_view text, SourceMap& map) : _text(text), _map(map) {}

  void scan() { value(_map.add(SourceMap::kNoParent, ""), {}, next(0)); }

 private:
  JsonToken next(std::size_t at) const { return nextJsonToken(_text, at); }

  // The pointer token of a name as written between its quotes: most names need neither
  // decoding nor escaping, and are read in place rather than copied twice.
  std::string_view pointerToken(std::string_view written) {
    if (written.find_first_of("\\~/") == std::string_view::npos) return written;
    _token = jsonPointerToken(decodedJsonString(written));
    return _token;
  }

  // Places the value that begins with "first", and gives the byte after it.
  std::size_t value(std::size_t member, SourceSpan name, JsonToken first) {
    if (first.kind == JsonTokenKind::End) return first.end;
    std::size_t end = first.end;
    if (first.kind == JsonTokenKind::OpenObject) {
      JsonToken token = next(first.end);
      while (token.kind == JsonTokenKind::String) {
        const SourceSpan memberName{token.start, token.end - token.start};
        const JsonToken colon = next(token.end);
        const std::size_t after = value(_map.add(member, pointerToken(token.content(_text))),
                                        memberName, next(colon.end));
        token = next(after);
        if (token.kind == JsonTokenKind::Comma) token = next(token.end);
      }
      end = token.end;  // after "}"
    } else if (first.kind == JsonTokenKind::OpenArray) {
      JsonToken token = next(first.end);
      for (std::size_t index = 0;
           token.kind != JsonTokenKind::CloseArray && token.kind != JsonTokenKind::End; ++index) {
        token = next(value(_map.add(member, std::to_string(index)), {}, token));
        if (token.kind == JsonTokenKind::Comma) token = next(token.end);
      }
      end = token.end;  // after "]"
    }
    _map.place(member, {name, {first.start, end - first.start}});
    return end;
  }

  std::string_view _text;
  SourceMap& _map;
  std::string _token;
};

}  // namespace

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

}  // namespace

bool SourceMap::isPointer(std::size_t member, std::string_view pointer) const {
  // From the member up to the root, each token must end what is left of the pointer.
  for (;;) {
    const Member& at = _members[member];
    if (at.parent == kNoParent) return pointer.empty();
    const std::string_view token = tokenOf(at);
    if (pointer.size() < token.size() + 1) return false;
    const std::size_t slash = pointer.size() - token.size() - 1;
    if (pointer[slash] != '/' || pointer.substr(slash + 1) != token) return false;
    pointer = pointer.substr(0, slash);
    member = at.parent;
  }
}

void SourceMap::scanOnce() const {
  std::call_once(*_scanned, [this] {
    // The one write to the table, before any look-up reads it.
    auto& map = const_cast<SourceMap&>(*this);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    if (_accepted) PositionScanner(map.text(), map).scan();
  });
}

const SourceEntry* SourceMap::findPointer(std::string_view pointer) const {
  scanOnce();
  if (_slots.empty()) return nullptr;
  std::size_t hash = tokenHash(0, "");
  for (std::size_t at = 0; at < pointer.size();) {
    const std::size_t end = std::min(pointer.find('/', at + 1), pointer.size());
    hash = tokenHash(hash, pointer.substr(at + 1, end - at - 1));
    at = end;
  }
  const std::size_t mask = _slots.size() - 1;
  for (std::size_t slot = hash & mask; _slots[slot] != 0; slot = (slot + 1) & mask) {
    if (!slotHolds(_slots[slot], hash)) continue;
    const std::size_t member = memberOf(_slots[slot]);
    if (_members[member].hash == hash && isPointer(member, pointer)) {
      return &_members[member].entry;
    }
  }
  return nullptr;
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

std::size_t SourceMap::add(std::size_t parent, std::string_view token) {
  if (token == "$link") _writesLinks = true;
  const std::size_t hash = tokenHash(parent == kNoParent ? 0 : _members[parent].hash, token);
  if (2 * (_members.size() + 1) > _slots.size()) growSlots();
  const std::size_t mask = _slots.size() - 1;
  std::size_t slot = hash & mask;
  for (; _slots[slot] != 0; slot = (slot + 1) & mask) {
    if (!slotHolds(_slots[slot], hash)) continue;
    const std::size_t member = memberOf(_slots[slot]);
    // A name written twice: the same pointer, recorded where it was first.
    if (_members[member].hash == hash && _members[member].parent == parent &&
        tokenOf(_members[member]) == token) {
      return member;
    }
  }
  _members.push_back({parent, _tokens.size(), token.size(), hash, {}});
  _tokens.append(token);
  _slots[slot] = slotOf(_members.size() - 1, hash);
  return _members.size() - 1;
}

void SourceMap::growSlots() {
  std::vector<std::uint64_t> slots(std::max<std::size_t>(16, 2 * _slots.size()), 0);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t member = 0; member < _members.size(); ++member) {
    const std::size_t hash = _members[member].hash;
    std::size_t slot = hash & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = slotOf(member, hash);
  }
  _slots = std::move(slots);
}

SourcePosition SourceMap::position(std::size_t offset) const {
  const LinePlace place = _lines.placeOf(_text, offset);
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
