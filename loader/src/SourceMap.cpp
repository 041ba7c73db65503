// The position-recording pass: after the tree is loaded, a second, plain scan of the (then
// known to be valid) text notes where each member was written. The fast load path does not
// run it.

#include "vorn/SourceMap.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "InputFile.h"
#include "TextPlaces.h"
#include "vorn/SettingsFile.h"

namespace vorn {
namespace {

void appendUtf8(std::string& out, unsigned long code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Walks a document that the loader has accepted; every bound is still checked, so that a
// text the loader did not see cannot make it read past the end.
class PositionScanner {
 public:
  PositionScanner(std::string_view text, SourceMap& map) : _text(text), _map(map) {}

  void scan() {
    skipSpace();
    value(_map.add(SourceMap::kNoParent, ""), {});
  }

 private:
  void skipSpace() {
    while (_at < _text.size() &&
           (_text[_at] == ' ' || _text[_at] == '\t' || _text[_at] == '\n' || _text[_at] == '\r')) {
      ++_at;
    }
  }

  unsigned long hex4() {
    unsigned long code = 0;
    for (int i = 0; i < 4 && _at < _text.size(); ++i, ++_at) {
      const char c = _text[_at];
      code = code * 16 + static_cast<unsigned long>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return code;
  }

  // The string starting at the quote under "_at", unescaped.
  std::string string() {
    std::string out;
    ++_at;
    while (_at < _text.size() && _text[_at] != '"') {
      const char c = _text[_at++];
      if (c != '\\' || _at >= _text.size()) {
        out += c;
        continue;
      }
      const char escaped = _text[_at++];
      switch (escaped) {
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned long code = hex4();
          if (code >= 0xD800 && code < 0xDC00 && _text.substr(_at, 2) == "\\u") {
            _at += 2;
            code = 0x10000 + ((code - 0xD800) << 10) + (hex4() - 0xDC00);
          }
          appendUtf8(out, code);
          break;
        }
        default:
          out += escaped;
      }
    }
    ++_at;
    return out;
  }

  void value(std::size_t member, SourceSpan name) {
    const std::size_t start = _at;
    if (_at >= _text.size()) return;
    const char c = _text[_at];
    if (c == '{') {
      ++_at;
      skipSpace();
      while (_at < _text.size() && _text[_at] == '"') {
        const std::size_t nameStart = _at;
        const std::string memberText = string();
        const SourceSpan memberName{nameStart, _at - nameStart};
        skipSpace();
        ++_at;  // ':'
        skipSpace();
        value(_map.add(member, jsonPointerToken(memberText)), memberName);
        skipSpace();
        if (_at < _text.size() && _text[_at] == ',') {
          ++_at;
          skipSpace();
        }
      }
      ++_at;  // '}'
    } else if (c == '[') {
      ++_at;
      skipSpace();
      for (std::size_t index = 0; _at < _text.size() && _text[_at] != ']'; ++index) {
        value(_map.add(member, std::to_string(index)), {});
        skipSpace();
        if (_at < _text.size() && _text[_at] == ',') {
          ++_at;
          skipSpace();
        }
      }
      ++_at;  // ']'
    } else if (c == '"') {
      string();
    } else {
      while (_at < _text.size() && _text[_at] != ',' && _text[_at] != '}' && _text[_at] != ']' &&
             _text[_at] != ' ' && _text[_at] != '\n' && _text[_at] != '\r' && _text[_at] != '\t') {
        ++_at;
      }
    }
    if (_at > _text.size()) _at = _text.size();
    _map.place(member, {name, {start, _at - start}});
  }

  std::string_view _text;
  SourceMap& _map;
  std::size_t _at = 0;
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

const SourceEntry* SourceMap::findPointer(std::string_view pointer) const {
  if (_slots.empty()) return nullptr;
  std::size_t hash = tokenHash(0, "");
  for (std::size_t at = 0; at < pointer.size();) {
    const std::size_t end = std::min(pointer.find('/', at + 1), pointer.size());
    hash = tokenHash(hash, pointer.substr(at + 1, end - at - 1));
    at = end;
  }
  const std::size_t mask = _slots.size() - 1;
  for (std::size_t slot = hash & mask; _slots[slot] != 0; slot = (slot + 1) & mask) {
    const std::size_t member = _slots[slot] - 1;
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

std::size_t SourceMap::add(std::size_t parent, std::string_view token) {
  const std::size_t hash =
      tokenHash(parent == kNoParent ? 0 : _members[parent].hash, token);
  if (2 * (_members.size() + 1) > _slots.size()) growSlots();
  const std::size_t mask = _slots.size() - 1;
  std::size_t slot = hash & mask;
  for (; _slots[slot] != 0; slot = (slot + 1) & mask) {
    const std::size_t member = _slots[slot] - 1;
    // A name written twice: the same pointer, recorded where it was first.
    if (_members[member].hash == hash && _members[member].parent == parent &&
        tokenOf(_members[member]) == token) {
      return member;
    }
  }
  _members.push_back({parent, _tokens.size(), token.size(), hash, {}});
  _tokens.append(token);
  _slots[slot] = _members.size();
  return _members.size() - 1;
}

void SourceMap::growSlots() {
  std::vector<std::size_t> slots(std::max<std::size_t>(16, 2 * _slots.size()), 0);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t member = 0; member < _members.size(); ++member) {
    std::size_t slot = _members[member].hash & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = member + 1;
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
  _members.clear();
  _tokens.clear();
  _slots.clear();
  _lines = LineIndex(_text);
}

void loadSettingsWithSourceMap(const std::string& text, const std::string& sourceName,
                               SourceMap& sourceMap, std::size_t maxBytes) {
  sourceMap.reset(sourceName, std::string(settings::withoutByteOrderMark(text)));
  loadSettings(text, sourceName, maxBytes);
  PositionScanner(sourceMap.text(), sourceMap).scan();
}

void loadSettingsFileWithSourceMap(const std::string& path, SourceMap& sourceMap,
                                   std::size_t maxBytes) {
  const std::string sourceName = settings::sourceNameOf(path);
  sourceMap.reset(sourceName, "");
  const std::string text = settings::readInputFile(path, maxBytes);
  loadSettingsWithSourceMap(text, sourceName, sourceMap, maxBytes);
}

}  // namespace vorn
