/*
 * Builds the settings tree in the Database from a stream of JSON events and refuses, with an
 * offset and a JSON pointer, whatever the tree cannot hold. buildTree runs the callback that reads
 * the text; each open object or array has a frame on _frames, and _path holds the key of the
 * member being read. key() extends _path, the value events check their place through parentOfValue
 * and store the value, and endValue cuts _path back. An object's directory stays unmade until its
 * first ordinary member, because until then the object may still turn out to be a link.
 */
#include "TreeBuilder.h"

#include <charconv>
#include <iterator>
#include <optional>
#include <utility>

#include "Refusal.h"
#include "SyntaxLocator.h"
#include "TextPlaces.h"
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

// Checks the form alone, not whether the target exists: "/a/b" passes, while "/", "a/b", "/a/" and
// "/a//b" do not.
bool isLinkTarget(std::string_view key) {
  return key.size() > 1 && key.front() == '/' && key.back() != '/' &&
         key.find("//") == std::string_view::npos;
}

// Enough for _path, whose names cannot hold "/" because checkName refuses it; only "~" needs
// escaping, so "/a~b" becomes "/a~0b".
std::string pointerOf(std::string_view key) { return pointerOfKey(key); }

// The simdjson reader refuses an exponent written with more than 19 digits, leading zeros
// included, even where the number would underflow to zero; so does every reader.
bool hasAbsurdExponent(std::string_view literal) {
  std::size_t at = literal.find_first_of("eE");
  if (at == std::string_view::npos) return false;
  ++at;
  if (at < literal.size() && (literal[at] == '+' || literal[at] == '-')) ++at;
  constexpr std::size_t kMaxExponentDigits = 19;
  // Whatever follows the sign is counted as digits, so the literal must already be a well-formed
  // number.
  return literal.size() - at > kMaxExponentDigits;
}

}  // namespace

// Follows the JSON grammar from left to right and accepts only if nothing is left over. For "01"
// the zero is taken alone, i stops at 1 of 2, and the result is false; "-", "1." and "1e+" fail
// for want of a digit.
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

// Tells whether a literal may stop at "end": in "12,3" offset 2 is a comma and ends the number, in
// "12x" it does not. The end of the text counts as an end too.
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
    // The store knows no offsets, so the fault is placed at the last key or value begun. Only the
    // first line of its message is kept; without a line break, find gives npos and substr keeps it
    // whole.
    throw Refusal(builder.lastOffset(), builder.pointer(), message.substr(0, message.find('\n')));
  }
}

std::string TreeBuilder::pointer() const { return pointerOf(_path); }

// Always throws. Callers rely on it not returning: the code after a refused check assumes that the
// check held.
void TreeBuilder::refuse(std::size_t offset, std::string pointer, std::string reason) const {
  throw Refusal(offset, std::move(pointer), std::move(reason));
}

// The name may be one that is being refused for its "/", which pointerOf would leave unescaped, so
// it is escaped as a single token.
std::string TreeBuilder::memberPointer(std::string_view name) const {
  return pointerOf(_path) + "/" + jsonPointerToken(name);
}

// Needs the array on top of the stack and its index not yet advanced past the element in question.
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

// Each directory is filled by the plain names of its members, so that no key is walked from
// the root. The directory is made before its first member, so that an empty object still
// gives one.
void TreeBuilder::open(Frame& frame) {
  if (_frames.size() == 1) {
    frame.directory = Database::Filler::root();
  } else {
    Frame& parent = parentOfTop();
    frame.directory = Database::Filler::addDirectory(*parent.directory, memberName(parent));
  }
}

template <class T>
void TreeBuilder::add(T value) {
  // T decides the stored type, so callers pass exactly int, double, bool, std::string or a vector.
  Frame& object = holder();
  Database::Filler::addValue(*object.directory, memberName(object), std::move(value));
}

TreeBuilder::Frame* TreeBuilder::parentOfValue(std::size_t offset, bool isString) {
  // Kept up to date for buildTree, which places a refusal by the store here.
  _lastOffset = offset;
  if (_frames.empty()) {
    refuse(offset, "", "the document must be an object, the root of the settings tree");
  }
  Frame& parent = top();
  if (parent.awaitingLinkTarget && !isString) {
    refuse(offset, pointerOf(_path) + "/$link", "\"$link\" must be a string: the key it leads to");
  }
  if (parent.awaitingEditorValue && !isString) {
    refuse(offset, memberPointer(_editorMember), "\"" + _editorMember + "\" must be a string");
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
    // Drops the finished member's name: with "/a/b" and a memberPathLength of 2, _path is "/a"
    // again, ready for the next key.
    _path.resize(parent.memberPathLength);
  }
}

void TreeBuilder::startObject(std::size_t offset) {
  // The root has no parent to check and cannot be a link, so its directory is opened at once.
  if (_frames.empty()) {
    _lastOffset = offset;
    _frames.emplace_back();
    top().offset = offset;
    open(top());
    return;
  }
  const Frame& parent = *parentOfValue(offset, false);
  if (parent.isArray) refuse(offset, elementPointer(), "an object inside an array");
  checkDepth(offset);
  Frame frame;
  frame.depth = parent.depth + 1;
  frame.offset = offset;
  _frames.push_back(frame);
}

void TreeBuilder::key(std::string_view name, std::size_t offset) {
  _lastOffset = offset;
  Frame& frame = top();
  if (frame.isLink)
    refuse(offset, memberPointer(name), "a link object holds \"$link\" and nothing else");
  // A directory already made means that an ordinary member came first, or that this is the root;
  // "$link" then falls through to checkName, which refuses it. A "$comment" before "$link" makes
  // no directory and so is allowed.
  if (frame.directory == nullptr && name == kLinkKey) {
    frame.isLink = true;
    frame.awaitingLinkTarget = true;
    return;
  }
  // Leaves before the duplicate check and without touching _path, so an object may hold several
  // "$comment" members.
  if (isEditorMember(name)) {
    _editorMember.assign(name.data(), name.size());
    frame.awaitingEditorValue = true;
    return;
  }
  if (frame.directory == nullptr) open(frame);
  checkName(name, offset);
  // Earlier members are in the store by now, so it can answer for duplicates without a separate
  // set of names. The refusal waits until _path includes the name, so that its pointer leads to
  // the member.
  const bool duplicate = Database::Filler::holds(*frame.directory, name);
  frame.memberPathLength = _path.size();
  _path += '/';
  _path += name;
  if (duplicate) {
    refuse(offset, pointerOf(_path),
           "duplicate key \"" + std::string(name) + "\" in one object; the first is at " +
               placeText(_text, firstMemberOffset(_text, frame.offset, name)));
  }
}

void TreeBuilder::endObject() {
  Frame& frame = top();
  // The link or the empty directory is entered under the parent's current member, so this must
  // come before endValue ends that member.
  if (frame.isLink) {
    Frame& parent = parentOfTop();
    Database::Filler::addLink(*parent.directory, memberName(parent), _linkTarget);
  } else if (frame.directory == nullptr) {
    open(frame);
  }
  _frames.pop_back();
  endValue();
}

// "$comment" anywhere, "$schema" in the root object.
bool TreeBuilder::isEditorMember(std::string_view name) const {
  return name == kCommentKey || (_frames.size() == 1 && name == kSchemaKey);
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
  frame.offset = offset;
  _frames.push_back(frame);
  // One set of buffers serves all arrays, since arrays cannot nest. Clearing here also discards
  // the moved-from strings of the array before.
  _strings.clear();
  _ints.clear();
  _doubles.clear();
}

// Arrays hold strings alone or numbers alone; integers stay ints unless a number with a
// fraction or an exponent makes the whole array doubles.
void TreeBuilder::endArray() {
  // The stored vector is made to size; the strings move into it.
  const Frame& frame = top();
  // An empty array has no numbers either, and is stored as an empty vector of strings.
  if (!frame.hasNumbers) {
    add(std::vector<std::string>(std::make_move_iterator(_strings.begin()),
                                 std::make_move_iterator(_strings.end())));
  } else if (frame.fractional) {
    add(std::vector<double>(_doubles));
  } else {
    add(std::vector<int>(_ints));
  }
  _frames.pop_back();
  endValue();
}

void TreeBuilder::string(std::string_view value, std::size_t offset) {
  Frame& parent = *parentOfValue(offset, true);
  if (parent.isArray) {
    if (parent.hasNumbers) refuse(offset, elementPointer(), "an array mixes numbers and strings");
    parent.hasStrings = true;
    _strings.emplace_back(value);
    ++parent.index;
    return;
  }
  if (parent.awaitingLinkTarget) {
    if (!isLinkTarget(value)) {
      refuse(offset, pointerOf(_path) + "/$link",
             "a link target must be an absolute key such as \"/Settings/Name\"");
    }
    // Held until endObject makes the link; no other link can overwrite it, as key() refuses
    // further members here.
    _linkTarget.assign(value.data(), value.size());
    parent.awaitingLinkTarget = false;
    return;
  }
  if (parent.awaitingEditorValue) {
    // The text is dropped. endValue must not run, because key() set no memberPathLength for this
    // member and _path would be cut to a stale length.
    parent.awaitingEditorValue = false;
    return;
  }
  add(std::string(value));
  endValue();
}

void TreeBuilder::boolean(bool value, std::size_t offset) {
  if (parentOfValue(offset, false)->isArray) {
    refuse(offset, elementPointer(),
           "true or false inside an array: arrays hold strings or numbers");
  }
  add(value);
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
  // Array items are stored as written; a member as the catalogue's number rule says.
  using cosim::settings::NumberKind;
  const NumberKind kind =
      parent.isArray ? NumberKind::AsGiven : cosim::settings::numberKindAt(_path);
  bool integer = literal.find_first_of(".eE") == std::string_view::npos;
  int intValue = 0;
  const char* end = literal.data() + literal.size();
  // A whole number at a Real member becomes a double, so 3000000000 is accepted there although it
  // does not fit an int.
  if (integer && kind == NumberKind::Real) {
    // Read here as the parser reads a fraction, to the nearest double.
    const auto [stop, error] = std::from_chars(literal.data(), end, value);
    inRange = error == std::errc() && stop == end;
    integer = false;
  }
  if (integer) {
    // from_chars reports overflow instead of wrapping: 2147483647 is stored, 2147483648 is
    // refused.
    const auto [stop, error] = std::from_chars(literal.data(), end, intValue);
    if (error != std::errc() || stop != end) {
      refuse(offset, pointerOf(_path),
             "the integer " + std::string(literal) +
                 " is outside the 32-bit range; write a fraction to store a double");
    }
  } else if (!inRange || hasAbsurdExponent(literal)) {
    refuse(offset, pointerOf(_path),
           "the number " + std::string(literal) + " is outside the range of a double");
  } else if (kind == NumberKind::Integer) {
    // The literal has a fraction or an exponent here; if integralInt gives no int for it, it stays
    // a double.
    if (const std::optional<int> integral = cosim::settings::integralInt(value)) {
      integer = true;
      intValue = *integral;
    }
  }
  if (parent.isArray) {
    parent.hasNumbers = true;
    // Every number goes into _doubles, but only integers into _ints. For [1, 2.5] they end as {1,
    // 2.5} and {1}, and fractional makes endArray take the complete one.
    _doubles.push_back(integer ? intValue : value);
    if (integer) {
      _ints.push_back(intValue);
    } else {
      parent.fractional = true;
    }
    ++parent.index;
    return;
  }
  if (integer) {
    add(intValue);
  } else {
    add(value);
  }
  endValue();
}

}  // namespace vorn::settings
