#include "TreeReader.h"

#include <simdjson.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Refusal.h"
#include "SyntaxLocator.h"
#include "cosim/SettingsCatalogue.h"
#include "vorn/Database.h"
#include "vorn/SettingsFile.h"
#include "vorn/SourceMap.h"

namespace vorn::settings {
namespace {

namespace od = simdjson::ondemand;

constexpr std::string_view kLinkKey = "$link";
// Editors' members, not settings: the schema a file follows, and comments.
constexpr std::string_view kSchemaKey = "$schema";
constexpr std::string_view kCommentKey = "$comment";
constexpr std::size_t kNamesScanned = 16;

// Malformed JSON as the fast parser saw it; the precise pass places it.
struct Malformed {
  simdjson::error_code code;
  std::size_t offset;
};

// A number token: an integer literal (no fraction, no exponent) or any other number.
struct Number {
  bool integer;
  int intValue;
  double doubleValue;
};

// How a number is stored: as its literal reads, or as the real or integer that its key holds.
enum class NumberKind { AsWritten, Real, Integer };

// The JSON number grammar, checked on the literal alone.
bool isJsonNumber(std::string_view literal, bool integerOnly) {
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
  if (!integerOnly && i < literal.size() && literal[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (!integerOnly && i < literal.size() && (literal[i] == 'e' || literal[i] == 'E')) {
    ++i;
    if (i < literal.size() && (literal[i] == '+' || literal[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == literal.size();
}

bool isLinkTarget(std::string_view key) {
  return key.size() > 1 && key.front() == '/' && key.back() != '/' &&
         key.find("//") == std::string_view::npos;
}

class TreeReader {
 public:
  explicit TreeReader(const simdjson::padded_string& text) : _text(text) {}

  void read() {
    od::document document;
    if (const auto error = _parser.iterate(_text).get(document)) throw Malformed{error, 0};
    const od::json_type type = take(document.type());
    if (type != od::json_type::object) {
      throw Refusal(offsetOf(take(document.raw_json_token()).data()), "",
                    "the document must be an object, the root of the settings tree");
    }
    od::object root = take(document.get_object());
    readObject(root, 1, true);
    const char* rest = nullptr;
    if (!document.current_location().get(rest)) {
      throw Malformed{simdjson::TRAILING_CONTENT, offsetOf(rest)};
    }
  }

  // The pointer of the place being read when the fast parser gave up.
  std::string pointer() const { return pointerOf(_path); }
  std::size_t lastOffset() const { return _lastOffset; }

 private:
  template <class T>
  T take(simdjson::simdjson_result<T> result) {
    T value;
    if (const auto error = std::move(result).get(value)) throw Malformed{error, _lastOffset};
    return value;
  }

  std::size_t offsetOf(const char* position) const {
    return static_cast<std::size_t>(position - _text.data());
  }

  static std::string pointerOf(std::string_view key) { return pointerOfKey(key); }

  std::string memberPointer(std::string_view name) const {
    return pointerOf(_path) + "/" + escapePointerToken(name);
  }

  void checkDepth(std::size_t depth, const char* start) const {
    if (depth > kMaxSettingsDepth) {
      throw Refusal(offsetOf(start), pointerOf(_path),
                    "nesting deeper than " + std::to_string(kMaxSettingsDepth) +
                        " levels of objects and arrays");
    }
  }

  // An object is a directory, or a link when its only member is "$link". The directory is
  // made before its first member, so that an empty object still gives one.
  void readObject(od::object& object, std::size_t depth, bool isRoot) {
    const std::string ownName = _leaf;
    bool isDirectory = false;
    // Each directory is written through a handle of its own, so that its values are stored
    // by their plain names rather than by keys walked from the root.
    const auto open = [&] {
      if (isRoot) {
        _directories.emplace_back();
      } else {
        _directories.back().mkdir(ownName);
        _directories.emplace_back(_path);
      }
      isDirectory = true;
    };
    if (isRoot) open();
    bool isLink = false;
    std::vector<std::string_view> names;  // views into the parser's buffer, alive till the end
    std::string linkTarget;
    for (auto member : object) {
      od::field field = take(std::move(member));
      // The raw key goes once it is unescaped: take its place first.
      const std::size_t keyOffset = offsetOf(field.key().raw()) - 1;
      const std::string_view name = take(field.unescaped_key());
      _lastOffset = keyOffset;
      if (isLink) {
        throw Refusal(keyOffset, memberPointer(name),
                      "a link object holds \"$link\" and nothing else");
      }
      if (!isDirectory && name == kLinkKey) {
        isLink = true;
        linkTarget = readLinkTarget(field.value());
        continue;
      }
      if (isEditorMember(name, isRoot)) {
        skipEditorMember(field.value(), name);
        continue;
      }
      if (!isDirectory) open();
      checkName(name, keyOffset);
      const std::size_t parentLength = _path.size();
      _path += '/';
      _path += name;
      if (isDuplicate(names, name)) {
        throw Refusal(keyOffset, pointerOf(_path),
                      "duplicate key \"" + std::string(name) + "\" in one object");
      }
      _leaf.assign(name.data(), name.size());
      readValue(field.value(), depth);
      _path.resize(parentLength);
    }
    if (isLink) {
      _directories.back().link(ownName, linkTarget);
    } else if (!isDirectory) {
      open();
    }
    if (isDirectory) _directories.pop_back();
  }

  // Objects are mostly small: a scan of the names seen beats a lookup in the store's index.
  bool isDuplicate(std::vector<std::string_view>& names, std::string_view name) const {
    if (names.size() < kNamesScanned) {
      for (const std::string_view seen : names) {
        if (seen == name) return true;
      }
      names.push_back(name);
      return false;
    }
    return _directories.back().item(std::string(name)) != nullptr;
  }

  void checkName(std::string_view name, std::size_t keyOffset) const {
    if (name.empty()) throw Refusal(keyOffset, memberPointer(name), "empty name");
    if (name.find('/') != std::string_view::npos) {
      throw Refusal(keyOffset, memberPointer(name),
                    "the name \"" + std::string(name) + "\" contains \"/\"");
    }
    if (name == kLinkKey) {
      throw Refusal(keyOffset, memberPointer(name),
                    _path.empty() ? "the root of the settings tree cannot be a link"
                                  : "\"$link\" must be the only member of its object");
    }
  }

  static bool isEditorMember(std::string_view name, bool isRoot) {
    return name == kCommentKey || (isRoot && name == kSchemaKey);
  }

  void skipEditorMember(od::value value, std::string_view name) {
    const char* start = value.raw_json_token().data();
    _lastOffset = offsetOf(start);
    if (take(value.type()) != od::json_type::string) {
      throw Refusal(offsetOf(start), memberPointer(name),
                    "\"" + std::string(name) + "\" must be a string");
    }
    take(value.get_string());
  }

  std::string readLinkTarget(od::value& value) {
    const char* start = value.raw_json_token().data();
    _lastOffset = offsetOf(start);
    const std::string pointer = pointerOf(_path) + "/$link";
    if (take(value.type()) != od::json_type::string) {
      throw Refusal(offsetOf(start), pointer, "\"$link\" must be a string: the key it leads to");
    }
    const std::string_view target = take(value.get_string());
    if (!isLinkTarget(target)) {
      throw Refusal(offsetOf(start), pointer,
                    "a link target must be an absolute key such as \"/Settings/Name\"");
    }
    return std::string(target);
  }

  void readValue(od::value& value, std::size_t depth) {
    const char* start = value.raw_json_token().data();
    _lastOffset = offsetOf(start);
    switch (take(value.type())) {
      case od::json_type::object: {
        checkDepth(depth + 1, start);
        od::object object = take(value.get_object());
        readObject(object, depth + 1, false);
        break;
      }
      case od::json_type::array: {
        checkDepth(depth + 1, start);
        od::array array = take(value.get_array());
        readArray(array);
        break;
      }
      case od::json_type::string:
        _directories.back().set(_leaf, std::string(take(value.get_string())));
        break;
      case od::json_type::boolean:
        _directories.back().set(_leaf, take(value.get_bool()));
        break;
      case od::json_type::number: {
        const Number number = readNumber(value, start, numberKindAt(_path));
        if (number.integer) {
          _directories.back().set(_leaf, number.intValue);
        } else {
          _directories.back().set(_leaf, number.doubleValue);
        }
        break;
      }
      case od::json_type::null:
        refuseNull(value, start, pointerOf(_path));
    }
  }

  [[noreturn]] void refuseNull(od::value& value, const char* start, std::string pointer) {
    if (!take(value.is_null())) throw Malformed{simdjson::N_ATOM_ERROR, offsetOf(start)};
    throw Refusal(offsetOf(start), std::move(pointer), "null is not a settings value");
  }

  // The number rule: where the catalogue types a key as a real number, any number is stored
  // as a double; where it types one as an integer, an integral number written with a
  // fraction or an exponent is stored as an int. Elsewhere the literal decides.
  static NumberKind numberKindAt(const std::string& key) {
    const cosim::settings::SettingKey* known = cosim::settings::findSettingKey(key);
    if (known == nullptr) return NumberKind::AsWritten;
    if (known->kind == cosim::settings::ValueKind::Double) return NumberKind::Real;
    if (known->kind == cosim::settings::ValueKind::Int) return NumberKind::Integer;
    return NumberKind::AsWritten;
  }

  Number readNumber(od::value& value, const char* start, NumberKind kind) {
    std::size_t length = 0;
    bool integer = true;
    const std::size_t available = _text.size() - offsetOf(start);
    for (; length < available; ++length) {
      const char c = start[length];
      if (c == '.' || c == 'e' || c == 'E') {
        integer = false;
      } else if (!(c == '-' || c == '+' || (c >= '0' && c <= '9'))) {
        break;
      }
    }
    const std::string_view literal(start, length);
    if (!isJsonNumber(literal, integer)) throw Malformed{simdjson::NUMBER_ERROR, offsetOf(start)};
    if (integer && kind != NumberKind::Real) {
      std::int64_t wide = 0;
      const bool fits = !value.get_int64().get(wide) && wide >= std::numeric_limits<int>::min() &&
                        wide <= std::numeric_limits<int>::max();
      if (!fits) {
        throw Refusal(offsetOf(start), pointerOf(_path),
                      "the integer " + std::string(literal) +
                          " is outside the 32-bit range; write a fraction to store a double");
      }
      return {true, static_cast<int>(wide), 0.0};
    }
    double number = 0.0;
    if (value.get_double().get(number)) {
      throw Refusal(offsetOf(start), pointerOf(_path),
                    "the number " + std::string(literal) + " is outside the range of a double");
    }
    if (kind == NumberKind::Integer && std::trunc(number) == number &&
        number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
      return {true, static_cast<int>(number), 0.0};
    }
    return {false, 0, number};
  }

  // Arrays hold strings alone or numbers alone; integers stay ints unless a number with a
  // fraction or an exponent makes the whole array doubles.
  void readArray(od::array& array) {
    std::vector<std::string> strings;
    std::vector<int> ints;
    std::vector<double> doubles;
    bool hasStrings = false;
    bool hasNumbers = false;
    bool fractional = false;
    std::size_t index = 0;
    for (auto item : array) {
      od::value element = take(item);
      const char* start = element.raw_json_token().data();
      _lastOffset = offsetOf(start);
      const auto elementPointer = [&] { return pointerOf(_path) + "/" + std::to_string(index); };
      switch (take(element.type())) {
        case od::json_type::string:
          if (hasNumbers) {
            throw Refusal(offsetOf(start), elementPointer(), "an array mixes numbers and strings");
          }
          hasStrings = true;
          strings.emplace_back(take(element.get_string()));
          break;
        case od::json_type::number: {
          if (hasStrings) {
            throw Refusal(offsetOf(start), elementPointer(), "an array mixes strings and numbers");
          }
          hasNumbers = true;
          const Number number = readNumber(element, start, NumberKind::AsWritten);
          if (number.integer) {
            ints.push_back(number.intValue);
            doubles.push_back(number.intValue);
          } else {
            doubles.push_back(number.doubleValue);
            fractional = true;
          }
          break;
        }
        case od::json_type::array:
          throw Refusal(offsetOf(start), elementPointer(), "an array inside an array");
        case od::json_type::object:
          throw Refusal(offsetOf(start), elementPointer(), "an object inside an array");
        case od::json_type::boolean:
          take(element.get_bool());
          throw Refusal(offsetOf(start), elementPointer(),
                        "true or false inside an array: arrays hold strings or numbers");
        case od::json_type::null:
          refuseNull(element, start, elementPointer());
      }
      ++index;
    }
    if (!hasNumbers) {
      _directories.back().set(_leaf, strings);
    } else if (fractional) {
      _directories.back().set(_leaf, doubles);
    } else {
      _directories.back().set(_leaf, ints);
    }
  }

  const simdjson::padded_string& _text;
  od::parser _parser;
  std::vector<Database> _directories;  // handles on the directories being read, innermost last
  std::string _path;                   // the key of the item being read; empty at the root
  std::string _leaf;                   // the name of the item being read
  std::size_t _lastOffset = 0;
};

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

void readTree(std::string_view text) {
  const simdjson::padded_string padded(text.data(), text.size());
  TreeReader reader(padded);
  try {
    reader.read();
  } catch (const Malformed& malformed) {
    throw locateSyntaxError(text, malformed.offset, reader.pointer(),
                            simdjson::error_message(malformed.code));
  } catch (const Database::Exception& error) {
    // The checks above leave the store nothing to refuse; should it still, keep its reason.
    const std::string message = error.what();
    throw Refusal(reader.lastOffset(), reader.pointer(), message.substr(0, message.find('\n')));
  }
}

}  // namespace vorn::settings
