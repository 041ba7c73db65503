#pragma once
// Changes to a settings file's text that keep the rest of it byte for byte: its layout, its
// key order and its "$comment" members. For the command's set, and for quick fixes, which
// place a setting through the file's source map.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "vorn/SourceMap.h"

namespace vorn {

/// "length" bytes of a text from "offset" become "replacement".
struct TextEdit {
  std::size_t offset = 0;
  std::size_t length = 0;
  std::string replacement;
};

/// "text" with "edit" made. REQUIRES: the edit lies within the text.
std::string applyTextEdit(std::string_view text, const TextEdit& edit);

/// Whether an edit that writes a key may also write the objects of the directories above it
/// that the file lacks.
enum class MissingObjects { Refused, Written };

/// The edit of the text of "source" that writes "valueText" (JSON) as the value of tree key
/// "key": in place of the value the file writes there, or, where the file writes the key's
/// object but not the key, as that object's last member, on a line of its own with the
/// indentation of the members before it (the file's line ends too). With "Written", a key
/// whose object the file lacks goes, wrapped in the objects missing on the way, into the
/// nearest object the file writes, each object's member one step deeper. Null where no
/// object is written to hold it.
std::optional<TextEdit> settingValueEdit(const SourceMap& source, std::string_view key,
                                         std::string_view valueText, MissingObjects missing);

/// Where the file writes a link ({"$link": "/Settings/..."}) at "key" or at a directory above
/// it, the key of that link and the key it leads to, as written.
struct LinkOnTheWay {
  std::string at;
  std::string target;
};
std::optional<LinkOnTheWay> linkOnTheWay(const SourceMap& source, std::string_view key);

}  // namespace vorn
