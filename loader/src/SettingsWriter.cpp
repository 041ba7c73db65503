#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "vorn/Database.h"
#include "vorn/SettingsFile.h"

namespace vorn {
namespace {

// The type name that the store gives a value of type T.
template <class T>
const char* storedType() {
  static const Database::Data<T> probe{T()};
  return probe.type();
}

template <class T>
bool holds(const Database::GenericData& item) {
  return std::strcmp(item.type(), storedType<T>()) == 0;
}

template <class T>
const T& valueOf(const Database::GenericData& item) {
  return static_cast<const Database::Data<T>&>(item).value();
}

[[noreturn]] void refuse(const std::string& key, const std::string& reason) {
  throw std::runtime_error("writeSettings: " + key + ": " + reason);
}

// Lengths of valid UTF-8 sequences; the loader refuses anything else.
bool isUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned int codePoint = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      codePoint = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      codePoint = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      codePoint = lead & 0x07u;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    const unsigned int smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

class Writer {
 public:
  std::string write() {
    writeDirectory("/", 0);
    _out += '\n';
    return std::move(_out);
  }

 private:
  void indent(std::size_t level) { _out.append(2 * level, ' '); }

  void writeString(const std::string& key, const std::string& text) {
    if (!isUtf8(text)) refuse(key, "a string or name that is not valid UTF-8");
    _out += '"';
    for (const char c : text) {
      switch (c) {
        case '"':
          _out += "\\\"";
          break;
        case '\\':
          _out += "\\\\";
          break;
        case '\b':
          _out += "\\b";
          break;
        case '\f':
          _out += "\\f";
          break;
        case '\n':
          _out += "\\n";
          break;
        case '\r':
          _out += "\\r";
          break;
        case '\t':
          _out += "\\t";
          break;
        default:
          if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned int>(c));
            _out += escape;
          } else {
            _out += c;
          }
      }
    }
    _out += '"';
  }

  void writeInt(int value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    _out.append(digits, end);
  }

  // The shortest text that reads back to the same double, always with a fraction or an
  // exponent so that it loads as a double again.
  void writeDouble(const std::string& key, double value) {
    if (!std::isfinite(value))
      refuse(key,
             "JSON cannot hold " + std::string(std::isnan(value) ? "NaN" : "an infinite number"));
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    _out.append(digits, end);
    if (std::find_if(digits, end, [](char c) { return c == '.' || c == 'e'; }) == end) _out += ".0";
  }

  template <class T, class Write>
  void writeArray(const std::vector<T>& values, Write writeElement) {
    _out += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) _out += ", ";
      writeElement(values[i]);
    }
    _out += ']';
  }

  void writeItem(const std::string& key, const Database::GenericData& item, std::size_t level) {
    if (const Database::Key* target = item.indirection()) {
      _out += "{\"$link\": ";
      writeString(key, *target);
      _out += '}';
    } else if (std::strcmp(item.type(), "Directory") == 0) {
      writeDirectory(key + "/", level);
    } else if (holds<std::string>(item)) {
      writeString(key, valueOf<std::string>(item));
    } else if (holds<bool>(item)) {
      _out += valueOf<bool>(item) ? "true" : "false";
    } else if (holds<int>(item)) {
      writeInt(valueOf<int>(item));
    } else if (holds<double>(item)) {
      writeDouble(key, valueOf<double>(item));
    } else if (holds<std::vector<std::string>>(item)) {
      writeArray(valueOf<std::vector<std::string>>(item),
                 [&](const std::string& text) { writeString(key, text); });
    } else if (holds<std::vector<int>>(item)) {
      const auto& values = valueOf<std::vector<int>>(item);
      // An empty array loads as an empty vector<string>.
      if (values.empty()) refuse(key, "an empty vector<int> reads back as a vector<string>");
      writeArray(values, [&](int value) { writeInt(value); });
    } else if (holds<std::vector<double>>(item)) {
      const auto& values = valueOf<std::vector<double>>(item);
      if (values.empty()) refuse(key, "an empty vector<double> reads back as a vector<string>");
      writeArray(values, [&](double value) { writeDouble(key, value); });
    } else {
      refuse(key, std::string("a settings file cannot hold the type ") + item.type());
    }
  }

  // "path" ends in "/". Children come in ascending byte order, as the store keeps them.
  void writeDirectory(const std::string& path, std::size_t level) {
    const Database directory(path.size() == 1 ? path : path.substr(0, path.size() - 1));
    const std::map<std::string, std::string> entries = directory.getEntries();
    if (entries.empty()) {
      _out += "{}";
      return;
    }
    _out += "{\n";
    bool first = true;
    for (const auto& entry : entries) {
      const std::string key = path + entry.first;
      // A member named "$link" would turn its directory into a link when read back.
      if (entry.first == "$link") refuse(key, "the name \"$link\" is kept for links");
      if (!first) _out += ",\n";
      first = false;
      indent(level + 1);
      writeString(key, entry.first);
      _out += ": ";
      writeItem(key, *Database().item(key), level + 1);
    }
    _out += '\n';
    indent(level);
    _out += '}';
  }

  std::string _out;
};

}  // namespace

void writeSettings(std::ostream& out) {
  // Composed in full first: a tree that cannot be written leaves "out" untouched.
  out << Writer().write();
}

}  // namespace vorn
