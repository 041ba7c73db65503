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

#include "AtomicFile.h"
#include "Utf8Text.h"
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
  throw std::runtime_error("writeSettings: " + settings::shownText(key) + ": " + reason);
}

class Writer {
 public:
  explicit Writer(std::size_t maxBytes) : _maxBytes(maxBytes) {}

  std::string write() {
    writeDirectory("/", 0);
    _out += '\n';
    checkSize("/");
    return std::move(_out);
  }

 private:
  void indent(std::size_t level) { _out.append(2 * level, ' '); }

  // Checked at every item, so that a tree far too large stops early rather than at the end.
  void checkSize(const std::string& key) const {
    if (_out.size() > _maxBytes) {
      refuse(key, "the file would hold more than " + std::to_string(_maxBytes) +
                      " bytes, which loading refuses");
    }
  }

  // "level" is the nesting of the object or array about to be written, the document's
  // object being level 1, as the loader counts it.
  static void checkDepth(const std::string& key, std::size_t level) {
    if (level > kMaxSettingsDepth) {
      refuse(key, "nested deeper than " + std::to_string(kMaxSettingsDepth) +
                      " levels of objects and arrays, which loading refuses");
    }
  }

  void writeString(const std::string& key, const std::string& text) {
    if (!settings::isUtf8(text)) refuse(key, "a string or name that is not valid UTF-8");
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

  // "level" counts from 0 at the root; an object or array written here is at depth level + 1.
  void writeItem(const std::string& key, const Database::GenericData& item, std::size_t level) {
    const bool nests = item.indirection() != nullptr ||
                       std::strcmp(item.type(), "Directory") == 0 ||
                       holds<std::vector<std::string>>(item) || holds<std::vector<int>>(item) ||
                       holds<std::vector<double>>(item);
    if (nests) checkDepth(key, level + 1);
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
      checkSize(key);
    }
    _out += '\n';
    indent(level);
    _out += '}';
  }

  std::size_t _maxBytes;
  std::string _out;
};

}  // namespace

void writeSettings(std::ostream& out, std::size_t maxBytes) {
  // Composed in full first: a tree that cannot be written leaves "out" untouched.
  out << Writer(maxBytes).write();
}

void writeSettingsFile(const std::string& path, std::size_t maxBytes) {
  settings::replaceFileContent(path, Writer(maxBytes).write());
}

void writeTextFileAtomically(const std::string& path, std::string_view text) {
  settings::replaceFileContent(path, text);
}

}  // namespace vorn
