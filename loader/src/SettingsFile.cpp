#include "vorn/SettingsFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "FileInput.h"
#include "Refusal.h"
#include "TreeReader.h"
#include "vorn/Database.h"

namespace vorn {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Line and column of the byte at "offset", both from 1; the column counts characters, so
// that a name in another script is placed as an editor shows it.
std::pair<std::size_t, std::size_t> placeOf(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      ++line;
      column = 1;
    } else if ((byte & 0xC0) != 0x80) {
      ++column;
    }
  }
  return {line, column};
}

std::string readWhole(std::FILE* file) {
  std::string text;
  char buffer[1 << 16];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
  return text;
}

}  // namespace

SettingsFileError::SettingsFileError(std::string file, std::size_t line, std::size_t column,
                                     std::string pointer, std::string reason)
    : std::runtime_error(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                         pointer + ": " + reason),
      _file(std::move(file)),
      _line(line),
      _column(column),
      _pointer(std::move(pointer)),
      _reason(std::move(reason)) {}

void loadSettings(const std::string& text, const std::string& sourceName) {
  std::string_view body = text;
  // Editors on Windows may start a file with a byte order mark; columns count without it.
  if (body.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    body.remove_prefix(kByteOrderMark.size());
  }
  try {
    Database::rebuild([&] { settings::readTree(body); });
  } catch (const settings::Refusal& refusal) {
    const auto [line, column] = placeOf(body, refusal.offset);
    throw SettingsFileError(sourceName, line, column, refusal.pointer, refusal.reason);
  }
}

void loadSettingsFile(const std::string& path) {
  if (path == "-") {
    loadSettings(readWhole(settings::binaryStandardInput()), "<stdin>");
    return;
  }
  std::FILE* file = settings::openForReading(path);
  if (file == nullptr) {
    throw SettingsFileError(path, 1, 1, "", std::string("cannot open: ") + std::strerror(errno));
  }
  std::string text = readWhole(file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) throw SettingsFileError(path, 1, 1, "", "cannot read the file");
  loadSettings(text, path);
}

}  // namespace vorn
