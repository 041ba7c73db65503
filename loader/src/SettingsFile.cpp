/*
 * Loads settings text into the store and reports refusals with a readable place. The text is
 * checked against the size limit, stripped of its byte order mark and read into a tree inside a
 * rebuild of the database. A refusal thrown on the way carries only a byte offset, which is turned
 * into line and column here, once reading has failed.
 */
#include "vorn/SettingsFile.h"

#include <string>
#include <string_view>
#include <utility>

#include "InputFile.h"
#include "Refusal.h"
#include "TextPlaces.h"
#include "TreeReader.h"
#include "Utf8Text.h"
#include "vorn/Database.h"
#include "vorn/LineIndex.h"

namespace vorn {
namespace settings {

// Removes one mark at most. Offsets into the result are three bytes lower than in the original
// text when a mark was there.
std::string_view withoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  return text;
}

std::pair<std::size_t, std::size_t> placeOf(std::string_view text, std::size_t offset) {
  // Indexes the whole text on each call, so this suits a single error rather than a loop over many
  // offsets.
  const LinePlace place = LineIndex(text).placeOf(text, offset);
  return {place.line, place.column};
}

std::string placeText(std::string_view text, std::size_t offset) {
  const auto [line, column] = placeOf(text, offset);
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace settings

// Escapes in a single pass, so the "~" of a fresh "~1" is not escaped again: "a/b~c" becomes
// "a~1b~0c".
std::string jsonPointerToken(std::string_view name) {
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

// The base class is initialised first, so the message is composed before "file" and "pointer" are
// moved from. The members keep those two as given, while the message holds their shown form.
SettingsFileError::SettingsFileError(std::string file, std::size_t line, std::size_t column,
                                     std::string pointer, const std::string& reason)
    : std::runtime_error(settings::shownText(file) + ":" + std::to_string(line) + ":" +
                         std::to_string(column) + ": " + settings::shownText(pointer) + ": " +
                         settings::shownText(reason)),
      _file(std::move(file)),
      _line(line),
      _column(column),
      _pointer(std::move(pointer)),
      _reason(settings::shownText(reason)) {}

SettingsFileError::SettingsFileError(std::string file, const std::string& reason)
    : std::runtime_error(settings::shownText(file) + ": " + settings::shownText(reason)),
      _file(std::move(file)),
      _line(1),
      _column(1),
      _reason(settings::shownText(reason)),
      _wholeFile(true) {}

SettingsFileError SettingsFileError::aboutWholeFile(std::string file, const std::string& reason,
                                                    int systemError) {
  SettingsFileError error(std::move(file), reason);
  error._systemError = systemError;
  return error;
}

void loadSettings(const std::string& text, const std::string& sourceName, std::size_t maxBytes) {
  // The limit counts the byte order mark too, as it is tested before the mark is removed.
  if (text.size() > maxBytes) settings::refuseOversizedInput(sourceName, text.size(), maxBytes);
  const std::string_view body = settings::withoutByteOrderMark(text);
  try {
    Database::rebuild([&] {
      // Room in the index for the items that a text of this size holds, at one item in
      // about 48 bytes, so that a first load does not grow it step by step.
      constexpr std::size_t kBytesPerItem = 48;
      Database::Filler::expect(body.size() / kBytesPerItem);
      settings::readTree(body);
    });
  } catch (const settings::Refusal& refusal) {
    // The offset counts from the start of "body", so it must be placed there: in "text" a mark
    // would shift it by three bytes.
    const auto [line, column] = settings::placeOf(body, refusal.offset);
    throw SettingsFileError(sourceName, line, column, refusal.pointer, refusal.reason);
  }
}

void loadSettingsFile(const std::string& path, std::size_t maxBytes) {
  loadSettings(settings::readInputFile(path, maxBytes), settings::sourceNameOf(path), maxBytes);
}

}  // namespace vorn
