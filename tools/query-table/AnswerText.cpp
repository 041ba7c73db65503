// Answers and errors as text.

#include <algorithm>
#include <charconv>
#include <exception>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "cosim/SettingString.h"
#include "query-table/QueryTable.h"
#include "vorn/Database.h"

namespace cosim::querytable {

namespace {

// Without a line break find() gives npos, and substr() then keeps the whole text.
std::string firstLine(const char* text) {
  const std::string all = text;
  return all.substr(0, all.find('\n'));
}

// Shortest text that reads back as the same double.
std::string doubleText(double value) {
  // The shortest form of a double needs at most 24 characters, so the buffer suffices and the
  // error code is not looked at.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // 3.0 prints as "3" and gets ".0" added. "1e+30" is left alone for its "e", and "inf" and "nan"
  // for their "n".
  std::string text(buffer, result.ptr);
  // A whole number keeps a decimal point, so that it reads as the double it is.
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  return text;
}

// Control characters and bytes that are not UTF-8 as the store's messages write them, so that
// a name reads the same in an answer as in a message.
std::string quoted(const std::string& text) {
  // Most names and texts are printable ASCII, which neither rule changes.
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return c >= ' ' && c <= '~' && c != '"' && c != '\\';
  });
  if (plain) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
  }
  std::string out;
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return "\"" + Database::escaped(out) + "\"";
}

// The full key of a store error: "key" as the caller wrote it, absolute or relative to
// "directory"; empty for an error about no one key.
std::string storeKey(const std::string& directory, const std::string& key) {
  if (key.empty() || key.front() == '/') return key;
  // The root already is the slash, so it is dropped before joining: "/" and "a" give "/a", "/a"
  // and "b" give "/a/b".
  return (directory == "/" ? "" : directory) + "/" + key;
}

std::string enumerationText(const Enumeration& value) {
  return std::string(value.name) + " (" + std::to_string(value.value) + ")";
}

}  // namespace

// Rethrows the error to sort it by type; the pointer must not be null. Handlers are tried in
// order, so a type has to stand above its bases: with std::exception first, no later typed handler
// for a standard error would be reached. The strings are, by position, type name, message, key,
// expected type, found type and value.
QueryError describeError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Database::NotFound& e) {
    return {
        "Database::NotFound", firstLine(e.what()), storeKey(e.directory(), e.key()), "", "", ""};
  } catch (const Database::WrongType& e) {
    return {"Database::WrongType", firstLine(e.what()), storeKey(e.directory(), e.key()),
            e.expected(),          e.found(),           ""};
  } catch (const Database::Exception& e) {
    return {"Database::Exception", firstLine(e.what()), "", "", "", ""};
  } catch (const ArgumentError& e) {
    return {"ArgumentError", firstLine(e.what()), "", "", "", ""};
  } catch (const vorn::UnsupportedSettingString& e) {
    // Reported under the standard type's name, but with the key and value that a plain runtime
    // error lacks.
    return {"std::runtime_error", firstLine(e.what()), e.key(), "", "", e.value()};
  } catch (const std::runtime_error& e) {
    return {"std::runtime_error", firstLine(e.what()), "", "", "", ""};
  } catch (const std::exception& e) {
    return {"std::exception", firstLine(e.what()), "", "", "", ""};
  } catch (...) {
    return {"unknown", "unknown exception", "", "", "", ""};
  }
}

std::string answerText(const Answer& answer) {
  return std::visit(
      [](const auto& value) -> std::string {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool>) {
          return value ? "true" : "false";
        } else if constexpr (std::is_same_v<T, double>) {
          return doubleText(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return quoted(value);
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
          std::string text = "[";
          for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) text += ", ";
            text += quoted(value[i]);
          }
          return text + "]";
        } else if constexpr (std::is_same_v<T, Enumeration>) {
          return std::string(value.name);
        } else {
          return std::to_string(value);
        }
      },
      answer);
}

std::string plainAnswerText(const Answer& answer) {
  if (const auto* text = std::get_if<std::string>(&answer)) return Database::escaped(*text);
  if (const auto* list = std::get_if<std::vector<std::string>>(&answer)) {
    std::string lines;
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (i > 0) lines += "\n";
      lines += Database::escaped((*list)[i]);
    }
    return lines;
  }
  if (const auto* value = std::get_if<Enumeration>(&answer)) return enumerationText(*value);
  return answerText(answer);
}

}  // namespace cosim::querytable
