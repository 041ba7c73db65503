#include "vorn/SettingsFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string_view>
#include <utility>

#include "Refusal.h"
#include "SettingsText.h"
#include "TreeReader.h"
#include "vorn/Database.h"

namespace vorn {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string readWhole(std::FILE* file) {
  std::string text;
  char buffer[1 << 16];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
  return text;
}

}  // namespace

namespace settings {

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

std::string_view withoutByteOrderMark(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  return text;
}

std::string readSettingsText(const std::string& path, std::string& sourceName) {
  if (path == "-") {
    sourceName = "<stdin>";
    return std::string{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  }
  sourceName = path;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    throw SettingsFileError(path, 1, 1, "", std::string("cannot open: ") + std::strerror(errno));
  }
  std::string text = readWhole(file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) throw SettingsFileError(path, 1, 1, "", "cannot read the file");
  return text;
}

}  // namespace settings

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
  const std::string_view body = settings::withoutByteOrderMark(text);
  try {
    Database::rebuild([&] { settings::readTree(body); });
  } catch (const settings::Refusal& refusal) {
    const auto [line, column] = settings::placeOf(body, refusal.offset);
    throw SettingsFileError(sourceName, line, column, refusal.pointer, refusal.reason);
  }
}

void loadSettingsFile(const std::string& path) {
  std::string sourceName;
  const std::string text = settings::readSettingsText(path, sourceName);
  loadSettings(text, sourceName);
}

}  // namespace vorn
