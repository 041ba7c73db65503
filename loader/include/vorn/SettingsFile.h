#pragma once
// Settings files: JSON documents whose top-level object is the root of the settings tree.

#include <cstddef>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vorn {

/// The deepest nesting of objects and arrays that a settings file may have; the document's
/// top-level object is level 1. A deeper file is refused.
constexpr std::size_t kMaxSettingsDepth = 64;

/// The default size limit of a settings file, 256 MiB. The largest coupled set-ups come to a
/// few megabytes, and a file of a million values (a thousand coupled participant pairs) to
/// about 50 MB; loading takes about ten times a file's size in memory, so the default keeps
/// a mistaken input (a device, a log, a core file) from taking more than a few gigabytes.
constexpr std::size_t kDefaultMaxSettingsFileBytes = std::size_t{256} << 20;

/// The name that errors and source maps give standard input, read for the path "-".
constexpr const char* kStandardInputName = "<stdin>";

/// A settings file that cannot be loaded. what() reads
/// "<file>:<line>:<column>: <JSON pointer>: <reason>"; line and column count from 1. A file
/// that cannot be opened or read, or is larger than the limit, is refused as a whole:
/// wholeFile() is true and what() reads "<file>: <reason>" (line and column are 1). So that
/// a message stays one line of readable length, each part of what() and reason() has bytes
/// that are not UTF-8 and control characters written as escapes ("\xFF", "\n"), and a part
/// longer than a few hundred bytes cut to its start and end; file() and pointer() are exact.
class SettingsFileError : public std::runtime_error {
 public:
  SettingsFileError(std::string file, std::size_t line, std::size_t column, std::string pointer,
                    const std::string& reason);

  /// The refusal of the file as a whole, which no line or column names; "systemError" is the
  /// errno of a file that cannot be opened or read.
  static SettingsFileError aboutWholeFile(std::string file, const std::string& reason,
                                          int systemError = 0);

  const std::string& file() const { return _file; }
  std::size_t line() const { return _line; }
  std::size_t column() const { return _column; }
  const std::string& pointer() const { return _pointer; }
  const std::string& reason() const { return _reason; }
  bool wholeFile() const { return _wholeFile; }
  /// The errno of a file that cannot be opened or read; 0 for a refusal of what it holds.
  int systemError() const { return _systemError; }

 private:
  SettingsFileError(std::string file, const std::string& reason);

  std::string _file;
  std::size_t _line;
  std::size_t _column;
  std::string _pointer;
  std::string _reason;
  bool _wholeFile = false;
  int _systemError = 0;
};

/// Replaces the content of the settings tree with the file at "path" ("-" reads standard
/// input). Throws SettingsFileError, leaving the tree as it was, when the file cannot be
/// read or is refused, and when it is larger than "maxBytes": a regular file is refused
/// before it is read, a stream as soon as more than "maxBytes" have come.
void loadSettingsFile(const std::string& path, std::size_t maxBytes = kDefaultMaxSettingsFileBytes);

/// As loadSettingsFile, from the text of a file; "sourceName" names it in errors.
void loadSettings(const std::string& text, const std::string& sourceName,
                  std::size_t maxBytes = kDefaultMaxSettingsFileBytes);

/// Writes the whole tree as a settings file: keys sorted, doubles written so that they read
/// back exactly. Loading the result gives the same tree. Throws std::runtime_error naming
/// the key, and writes nothing, for a tree that loading would refuse: one nested deeper than
/// kMaxSettingsDepth, a text that is not UTF-8, a value JSON cannot hold, or a file larger
/// than "maxBytes".
void writeSettings(std::ostream& out, std::size_t maxBytes = kDefaultMaxSettingsFileBytes);

/// As writeSettings, to the file at "path", which is replaced at once or not at all: the
/// text goes to a new file in the same directory, is flushed to the disk, and then takes the
/// place of "path". On any failure "path" is left as it was, the new file is removed, and
/// std::system_error (for the file system) or std::runtime_error (for the tree) is thrown.
void writeSettingsFile(const std::string& path,
                       std::size_t maxBytes = kDefaultMaxSettingsFileBytes);

/// "name" as one reference token of a JSON pointer, as errors name a place: "~" written as
/// "~0" and "/" as "~1".
std::string jsonPointerToken(std::string_view name);

/// Replaces the content of the file at "path" with "text" as writeSettingsFile does: a new
/// file in the same directory, flushed to the disk, takes its place, or "path" is left as it
/// was and std::system_error names the failed step. For a settings file's text composed by
/// the caller, such as one with a "$schema" member.
void writeTextFileAtomically(const std::string& path, std::string_view text);

}  // namespace vorn
