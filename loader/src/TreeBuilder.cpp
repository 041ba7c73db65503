#include "TreeBuilder.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "Refusal.h"
#include "cosim/SettingsCatalogue.h"
#include "vorn/SettingsFile.h"
#include "vorn/SourceMap.h"

namespace vorn::settings {
namespace {

constexpr std::string_view kLinkKey = "$link";
// Editors' members, not settings: the schema a file follows, and comments.
constexpr std::string_view kSchemaKey = "$schema";
constexpr std::string_view kCommentKey = "$comment";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kNamesScanned = 16;

bool isLinkTarget(std::string_view key) {
  return key.size() > 1 && key.front() == '/' && key.back() != '/' &&
         key.find("//") == std::string_view::npos;
}

std::string pointerOf(std::string_view key) { return pointerOfKey(key); }

// How a member's number is stored: as its literal reads, or as the real or integer that the
// catalogue gives its key.
enum class NumberKind { AsWritten, Real, Integer };

NumberKind numberKindAt(std::string_view key) {
  const cosim::settings::SettingKey* known = cosim::settings::findSettingKey(key);
  if (known == nullptr) return NumberKind::AsWritten;
  if (known->kind == cosim::settings::ValueKind::Double) return NumberKind::Real;
  if (known->kind == cosim::settings::ValueKind::Int) return NumberKind::Integer;
  return NumberKind::AsWritten;
}

bool isInt(double value) {
  return std::trunc(value) == value && value >= std::numeric_limits<int>::min() &&
         value <= std::numeric_limits<int>::max();
}

// The simdjson reader refuses an exponent written with more than 19 digits, leading zeros
// included, even where the number would underflow to zero; so does every reader.
bool hasAbsurdExponent(std::string_view literal) {
  std::size_t at = literal.find_first_of("eE");
  if (at == std::string_view::npos) return false;
  ++at;
  if (at < literal.size() && (literal[at] == '+' || literal[at] == '-')) ++at;
  constexpr std::size_t kMaxExponentDigits = 19;
  return literal.size() - at > kMaxExponentDigits;
}

}  // namespace

std::string escapePointerToken(std::string_view name) {
  std::string token;
  token.reserve(name.size());
  for (const char c : name) {
    if (c == '~') {
      token += "~0";
    } else if (c == '/') {
      token += "~1";
    } else {
      token += c;
    }
  }
  return token;
}

bool isJsonNumber(std::string_view literal) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t first = i;
    while (i < literal.size() && literal[i] >= '0' && literal[i] <= '9') ++i;
    return i > first;
  };
  if (i < literal.size() && literal[i] == '-') ++i;
  if (i < literal.size() && literal[i] == '0') {
    ++i;
  } else if (!digits()) {
    return false;
  }
  if (i < literal.size() && literal[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < literal.size() && (literal[i] == 'e' || literal[i] == 'E')) {
    ++i;
    if (i < literal.size() && (literal[i] == '+' || literal[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == literal.size();
}

bool endsToken(std::string_view text, std::size_t end) {
  if (end >= text.size()) return true;
  switch (text[end]) {
    case ' ':
    case '\t':
    case '\n':
    case '\r':
    case ',':
    case ':':
    case '[':
    case ']':
    case '{':
    case '}':
      return true;
    default:
      return false;
  }
}

void buildTree(std::string_view text, TreeBuilder& builder, const std::function<void()>& read) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    throw Refusal(0, "", "a second byte order mark");
  }
  try {
    read();
  } catch (const Database::Exception& error) {
    // The checks leave the store nothing to refuse; should it still, keep its reason.
    const std::string message = error.what();
    throw Refusal(builder.lastOffset(), builder.pointer(), message.substr(0, message.find('\n')));
  }
}

std::string TreeBuilder::pointer() const { return pointerOf(_path); }

void TreeBuilder::refuse(std::size_t offset, std::string pointer, std::string reason) const {
  throw Refusal(offset, std::move(pointer), std::move(reason));
}

std::string TreeBuilder::memberPointer(std::string_view name) const {
  return pointerOf(_path) + "/" + escapePointerToken(name);
}

std::string TreeBuilder::elementPointer() const {
  return pointerOf(_path) + "/" + std::to_string(_frames.back().index);
}

void TreeBuilder::checkDepth(std::size_t offset) const {
  if (_frames.back().depth + 1 > kMaxSettingsDepth) {
    refuse(offset, pointerOf(_path),
           "nesting deeper than " + std::to_string(kMaxSettingsDepth) +
               " levels of objects and arrays");
  }
}

// Each directory is written through a handle of its own, so that its values are stored by
// their plain names rather than by keys walked from the root. The directory is made before
// its first member, so that an empty object still gives one.
void TreeBuilder::open(Frame& frame) {
  if (_frames.size() == 1) {
    _directories.emplace_back();
  } else {
    _directories.back().mkdir(frame.ownName);
    _directories.emplace_back(_path);
  }
  frame.isDirectory = true;
}

TreeBuilder::Frame* TreeBuilder::parentOfValue(std::size_t offset, bool isString) {
  _lastOffset = offset;
  if (_frames.empty()) {
    refuse(offset, "", "the document must be an object, the root of the settings tree");
  }
  Frame& parent = top();
  if (parent.awaitingLinkTarget && !isString) {
    refuse(offset, pointerOf(_path) + "/$link", "\"$link\" must be a string: the key it leads to");
  }
  if (parent.awaitingEditorValue && !isString) {
    refuse(offset, memberPointer(parent.editorMember),
           "\"" + parent.editorMember + "\" must be a string");
  }
  return &parent;
}

// A value is complete: the next one is the array's next element or the object's next member.
void TreeBuilder::endValue() {
  if (_frames.empty()) return;
  Frame& parent = top();
  if (parent.isArray) {
    ++parent.index;
  } else {
    _path.resize(parent.memberPathLength);
  }
}

void TreeBuilder::startObject(std::size_t offset) {
  if (_frames.empty()) {
    _lastOffset = offset;
    _frames.emplace_back();
    open(top());
    return;
  }
  const Frame& parent = *parentOfValue(offset, false);
  if (parent.isArray) refuse(offset, elementPointer(), "an object inside an array");
  checkDepth(offset);
  Frame frame;
  frame.depth = parent.depth + 1;
  frame.ownName = _leaf;
  _frames.push_back(std::move(frame));
}

void TreeBuilder::key(std::string_view name, std::size_t offset) {
  _lastOffset = offset;
  Frame& frame = top();
  if (frame.isLink)
    refuse(offset, memberPointer(name), "a link object holds \"$link\" and nothing else");
  if (!frame.isDirectory && name == kLinkKey) {
    frame.isLink = true;
    frame.awaitingLinkTarget = true;
    return;
  }
  if (isEditorMember(name)) {
    frame.editorMember.assign(name.data(), name.size());
    frame.awaitingEditorValue = true;
    return;
  }
  if (!frame.isDirectory) open(frame);
  checkName(name, offset);
  frame.memberPathLength = _path.size();
  _path += '/';
  _path += name;
  if (isDuplicate(frame, name)) {
    refuse(offset, pointerOf(_path), "duplicate key \"" + std::string(name) + "\" in one object");
  }
  _leaf.assign(name.data(), name.size());
}

void TreeBuilder::endObject() {
  Frame& frame = top();
  if (frame.isLink) {
    _directories.back().link(frame.ownName, frame.linkTarget);
  } else if (!frame.isDirectory) {
    open(frame);
  }
  if (frame.isDirectory) _directories.pop_back();
  _frames.pop_back();
  endValue();
}

// "$comment" anywhere, "$schema" in the root object.
bool TreeBuilder::isEditorMember(std::string_view name) const {
  return name == kCommentKey || (_frames.size() == 1 && name == kSchemaKey);
}

// Objects are mostly small: a scan of the names seen beats a lookup in the store's index.
bool TreeBuilder::isDuplicate(Frame& frame, std::string_view name) const {
  if (frame.names.size() < kNamesScanned) {
    for (const std::string& seen : frame.names) {
      if (seen == name) return true;
    }
    frame.names.emplace_back(name);
    return false;
  }
  return _directories.back().item(std::string(name)) != nullptr;
}

void TreeBuilder::checkName(std::string_view name, std::size_t offset) const {
  if (name.empty()) refuse(offset, memberPointer(name), "empty name");
  if (name.find('/') != std::string_view::npos) {
    refuse(offset, memberPointer(name), "the name \"" + std::string(name) + "\" contains \"/\"");
  }
  if (name == kLinkKey) {
    refuse(offset, memberPointer(name),
           _path.empty() ? "the root of the settings tree cannot be a link"
                         : "\"$link\" must be the only member of its object");
  }
}

void TreeBuilder::startArray(std::size_t offset) {
  const Frame& parent = *parentOfValue(offset, false);
  if (parent.isArray) refuse(offset, elementPointer(), "an array inside an array");
  checkDepth(offset);
  Frame frame;
  frame.isArray = true;
  frame.depth = parent.depth + 1;
  _frames.push_back(std::move(frame));
}

// Arrays hold strings alone or numbers alone; integers stay ints unless a number with a
// fraction or an exponent makes the whole array doubles.
void TreeBuilder::endArray() {
  Frame& frame = top();
  if (!frame.hasNumbers) {
    _directories.back().set(_leaf, frame.strings);
  } else if (frame.fractional) {
    _directories.back().set(_leaf, frame.doubles);
  } else {
    _directories.back().set(_leaf, frame.ints);
  }
  _frames.pop_back();
  endValue();
}

void TreeBuilder::string(std::string_view value, std::size_t offset) {
  Frame& parent = *parentOfValue(offset, true);
  if (parent.isArray) {
    if (parent.hasNumbers) refuse(offset, elementPointer(), "an array mixes numbers and strings");
    parent.hasStrings = true;
    parent.strings.emplace_back(value);
    ++parent.index;
    return;
  }
  if (parent.awaitingLinkTarget) {
    if (!isLinkTarget(value)) {
      refuse(offset, pointerOf(_path) + "/$link",
             "a link target must be an absolute key such as \"/Settings/Name\"");
    }
    parent.linkTarget.assign(value.data(), value.size());
    parent.awaitingLinkTarget = false;
    return;
  }
  if (parent.awaitingEditorValue) {
    parent.awaitingEditorValue = false;
    return;
  }
  _directories.back().set(_leaf, std::string(value));
  endValue();
}

void TreeBuilder::boolean(bool value, std::size_t offset) {
  if (parentOfValue(offset, false)->isArray) {
    refuse(offset, elementPointer(),
           "true or false inside an array: arrays hold strings or numbers");
  }
  _directories.back().set(_leaf, value);
  endValue();
}

void TreeBuilder::null(std::size_t offset) {
  const bool inArray = parentOfValue(offset, false)->isArray;
  refuse(offset, inArray ? elementPointer() : pointerOf(_path), "null is not a settings value");
}

void TreeBuilder::number(std::string_view literal, double value, bool inRange, std::size_t offset) {
  Frame& parent = *parentOfValue(offset, false);
  if (parent.isArray && parent.hasStrings) {
    refuse(offset, elementPointer(), "an array mixes strings and numbers");
  }
  const NumberKind kind = parent.isArray ? NumberKind::AsWritten : numberKindAt(_path);
  bool integer = literal.find_first_of(".eE") == std::string_view::npos;
  int intValue = 0;
  const char* end = literal.data() + literal.size();
  if (integer && kind == NumberKind::Real) {
    // Read here as the parser reads a fraction, to the nearest double.
    const auto [stop, error] = std::from_chars(literal.data(), end, value);
    inRange = error == std::errc() && stop == end;
    integer = false;
  }
  if (integer) {
    const auto [stop, error] = std::from_chars(literal.data(), end, intValue);
    if (error != std::errc() || stop != end) {
      refuse(offset, pointerOf(_path),
             "the integer " + std::string(literal) +
                 " is outside the 32-bit range; write a fraction to store a double");
    }
  } else if (!inRange || hasAbsurdExponent(literal)) {
    refuse(offset, pointerOf(_path),
           "the number " + std::string(literal) + " is outside the range of a double");
  } else if (kind == NumberKind::Integer && isInt(value)) {
    integer = true;
    intValue = static_cast<int>(value);
  }
  if (parent.isArray) {
    parent.hasNumbers = true;
    parent.doubles.push_back(integer ? intValue : value);
    if (integer) {
      parent.ints.push_back(intValue);
    } else {
      parent.fractional = true;
    }
    ++parent.index;
    return;
  }
  if (integer) {
    _directories.back().set(_leaf, intValue);
  } else {
    _directories.back().set(_leaf, value);
  }
  endValue();
}

}  // namespace vorn::settings
