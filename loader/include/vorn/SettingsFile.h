#pragma once
// Settings files: JSON documents whose top-level object is the root of the settings tree.

#include <cstddef>
#include <iosfwd>
#include <stdexcept>
#include <string>

namespace vorn {

/// The deepest nesting of objects and arrays that a settings file may have; the document's
/// top-level object is level 1. A deeper file is refused.
constexpr std::size_t kMaxSettingsDepth = 64;

/// A settings file that cannot be loaded. what() reads
/// "<file>:<line>:<column>: <JSON pointer>: <reason>"; line and column count from 1.
class SettingsFileError : public std::runtime_error {
 public:
  SettingsFileError(std::string file, std::size_t line, std::size_t column, std::string pointer,
                    std::string reason);

  const std::string& file() const { return _file; }
  std::size_t line() const { return _line; }
  std::size_t column() const { return _column; }
  const std::string& pointer() const { return _pointer; }
  const std::string& reason() const { return _reason; }

 private:
  std::string _file;
  std::size_t _line;
  std::size_t _column;
  std::string _pointer;
  std::string _reason;
};

/// Replaces the content of the settings tree with the file at "path" ("-" reads standard
/// input). Throws SettingsFileError, leaving the tree as it was, when the file cannot be
/// read or is refused.
void loadSettingsFile(const std::string& path);

/// As loadSettingsFile, from the text of a file; "sourceName" names it in errors.
void loadSettings(const std::string& text, const std::string& sourceName);

/// Writes the whole tree as a settings file: keys sorted, doubles written so that they read
/// back exactly. Loading the result gives the same tree.
void writeSettings(std::ostream& out);

}  // namespace vorn
