// The fast load, with simdjson on-demand: no other reader here builds the tree as fast.

#include "TreeReader.h"

#include <simdjson.h>

#include <new>
#include <string>
#include <utility>

#include "SyntaxLocator.h"
#include "TreeBuilder.h"

namespace vorn::settings {
namespace {

namespace od = simdjson::ondemand;

// Malformed JSON as the fast parser saw it; the precise pass places it.
struct Malformed {
  simdjson::error_code code;
  std::size_t offset;
};

// Walks the document with the on-demand parser and hands each token, once read and checked,
// to the tree builder.
class SimdjsonReader {
 public:
  SimdjsonReader(const simdjson::padded_string& text, TreeBuilder& builder)
      : _text(text), _builder(builder) {}

  void read() {
    od::document document;
    if (const auto error = _parser.iterate(_text).get(document)) throw Malformed{error, 0};
    readValue(document);
    const char* rest = nullptr;
    if (!document.current_location().get(rest)) {
      throw Malformed{simdjson::TRAILING_CONTENT, offsetOf(rest)};
    }
  }

 private:
  template <class T>
  T take(simdjson::simdjson_result<T> result) {
    T value;
    if (const auto error = std::move(result).get(value)) {
      throw Malformed{error, _builder.lastOffset()};
    }
    return value;
  }

  // A value's raw token comes plain, the document's as a result.
  static std::string_view take(std::string_view token) { return token; }

  std::size_t offsetOf(const char* position) const {
    return static_cast<std::size_t>(position - _text.data());
  }

  // "Value" is the document itself, for the root, or a value inside it.
  template <class Value>
  void readValue(Value& value) {
    const char* start = take(value.raw_json_token()).data();
    const std::size_t offset = offsetOf(start);
    switch (take(value.type())) {
      case od::json_type::object: {
        _builder.startObject(offset);
        od::object object = take(value.get_object());
        readMembers(object);
        _builder.endObject();
        break;
      }
      case od::json_type::array: {
        _builder.startArray(offset);
        od::array array = take(value.get_array());
        for (auto item : array) {
          od::value element = take(item);
          readValue(element);
        }
        _builder.endArray();
        break;
      }
      case od::json_type::string:
        _builder.string(take(value.get_string()), offset);
        break;
      case od::json_type::boolean: {
        const bool isTrue = *start == 't';
        checkAtom(offset, isTrue ? "true" : "false", simdjson::T_ATOM_ERROR);
        _builder.boolean(isTrue, offset);
        break;
      }
      case od::json_type::number:
        readNumber(value, start);
        break;
      case od::json_type::null:
        checkAtom(offset, "null", simdjson::N_ATOM_ERROR);
        _builder.null(offset);
        break;
    }
  }

  void readMembers(od::object& object) {
    for (auto member : object) {
      od::field field = take(std::move(member));
      // The raw key goes once it is unescaped: take its place first.
      const std::size_t keyOffset = offsetOf(field.key().raw()) - 1;
      _builder.key(take(field.unescaped_key()), keyOffset);
      readValue(field.value());
    }
  }

  // The atom is checked here rather than by the parser, which for the whole document also
  // refuses what follows it: a document that is not an object is refused at its first token.
  void checkAtom(std::size_t offset, std::string_view atom, simdjson::error_code error) const {
    const std::string_view text(_text.data(), _text.size());
    if (text.substr(offset, atom.size()) != atom || !endsToken(text, offset + atom.size())) {
      throw Malformed{error, offset};
    }
  }

  // The builder reads integers from their literal, and refuses any number that is the whole
  // document; the parser reads the others.
  template <class Value>
  void readNumber(Value& value, const char* start) {
    const std::size_t offset = offsetOf(start);
    std::size_t length = 0;
    bool integer = true;
    const std::size_t available = _text.size() - offset;
    for (; length < available; ++length) {
      const char c = start[length];
      if (c == '.' || c == 'e' || c == 'E') {
        integer = false;
      } else if (!(c == '-' || c == '+' || (c >= '0' && c <= '9'))) {
        break;
      }
    }
    const std::string_view literal(start, length);
    const std::string_view text(_text.data(), _text.size());
    if (!isJsonNumber(literal) || !endsToken(text, offset + length)) {
      throw Malformed{simdjson::NUMBER_ERROR, offset};
    }
    double number = 0.0;
    constexpr bool isDocument = std::is_same_v<Value, od::document>;
    const bool inRange = integer || isDocument || !value.get_double().get(number);
    _builder.number(literal, number, inRange, offset);
  }

  const simdjson::padded_string& _text;
  TreeBuilder& _builder;
  od::parser _parser;
};

}  // namespace

void readTree(std::string_view text) {
  const simdjson::padded_string padded(text.data(), text.size());
  // Memory that the parser cannot have is no fault of the file.
  if (padded.data() == nullptr) throw std::bad_alloc();
  TreeBuilder builder(text);
  try {
    buildTree(text, builder, [&] { SimdjsonReader(padded, builder).read(); });
  } catch (const Malformed& malformed) {
    if (malformed.code == simdjson::MEMALLOC) throw std::bad_alloc();
    throw locateSyntaxError(text, malformed.offset, builder.pointer(),
                            simdjson::error_message(malformed.code));
  }
}

}  // namespace vorn::settings
