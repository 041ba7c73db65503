#include "vorn/TextEdit.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "vorn/JsonText.h"

namespace vorn {
namespace {

// The blanks that open the line holding byte "at".
std::string_view indentOfLine(std::string_view text, std::size_t at) {
  const std::size_t newline = text.rfind('\n', at);
  const std::size_t lineStart = newline == std::string_view::npos ? 0 : newline + 1;
  std::size_t end = lineStart;
  while (end < at && (text[end] == ' ' || text[end] == '\t')) ++end;
  return text.substr(lineStart, end - lineStart);
}

bool sameLine(std::string_view text, std::size_t first, std::size_t second) {
  return text.substr(first, second - first).find('\n') == std::string_view::npos;
}

// The members of the object that opens at "open", as far as a new last member needs them.
struct ObjectShape {
  std::size_t close = std::string_view::npos;
  std::size_t lastNameStart = std::string_view::npos;
  std::size_t lastValueEnd = std::string_view::npos;
};

ObjectShape shapeOf(std::string_view text, std::size_t open) {
  ObjectShape shape;
  std::size_t depth = 0;
  bool afterColon = false;
  for (std::size_t at = open + 1;;) {
    const JsonToken token = nextJsonToken(text, at);
    at = token.end;
    switch (token.kind) {
      case JsonTokenKind::End:
        return {};
      case JsonTokenKind::OpenObject:
      case JsonTokenKind::OpenArray:
        ++depth;
        break;
      case JsonTokenKind::CloseObject:
      case JsonTokenKind::CloseArray:
        if (depth == 0) {
          shape.close = token.start;
          return shape;
        }
        if (--depth == 0) shape.lastValueEnd = token.end;
        break;
      case JsonTokenKind::Colon:
        afterColon = depth == 0;
        continue;
      case JsonTokenKind::String:
      case JsonTokenKind::Atom:
        if (depth == 0 && afterColon) {
          shape.lastValueEnd = token.end;
        } else if (depth == 0) {
          shape.lastNameStart = token.start;
        }
        break;
      case JsonTokenKind::Comma:
        break;
    }
    afterColon = false;
  }
}

// The target of the link object that the value at "entry" is, if it is one.
std::optional<std::string> linkTarget(std::string_view text, const SourceEntry& entry) {
  const std::string_view value = text.substr(entry.value.offset, entry.value.length);
  const JsonToken open = nextJsonToken(value, 0);
  if (open.kind != JsonTokenKind::OpenObject) return std::nullopt;
  const JsonToken name = nextJsonToken(value, open.end);
  if (name.kind != JsonTokenKind::String || decodedJsonString(name.content(value)) != "$link") {
    return std::nullopt;
  }
  const JsonToken colon = nextJsonToken(value, name.end);
  const JsonToken target = nextJsonToken(value, colon.end);
  if (colon.kind != JsonTokenKind::Colon || target.kind != JsonTokenKind::String) {
    return std::nullopt;
  }
  return decodedJsonString(target.content(value));
}

std::string_view parentOf(std::string_view key) {
  const std::size_t slash = key.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : key.substr(0, slash);
}

// "Name": value for the last of "levels", wrapped in an object for each level before it; a
// member written at "indent" puts each object's member on a line of its own, "step" deeper
// (with no line end and no step, all on one line).
std::string memberText(const std::vector<std::string_view>& levels, std::string_view valueText,
                       std::string indent, std::string_view step, std::string_view lineEnd) {
  std::string text;
  for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
    indent += step;
    text += nlohmann::json(std::string(levels[i])).dump() + ": {";
    text.append(lineEnd).append(indent);
  }
  text += nlohmann::json(std::string(levels.back())).dump() + ": ";
  text.append(valueText);
  for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
    indent.erase(indent.size() - step.size());
    text.append(lineEnd).append(indent) += '}';
  }
  return text;
}

}  // namespace

std::string applyTextEdit(std::string_view text, const TextEdit& edit) {
  std::string edited;
  edited.reserve(text.size() - edit.length + edit.replacement.size());
  edited.append(text.substr(0, edit.offset));
  edited.append(edit.replacement);
  edited.append(text.substr(edit.offset + edit.length));
  return edited;
}

std::optional<TextEdit> settingValueEdit(const SourceMap& source, std::string_view key,
                                         std::string_view valueText, MissingObjects missing) {
  if (const SourceEntry* entry = source.find(key)) {
    return TextEdit{entry->value.offset, entry->value.length, std::string(valueText)};
  }
  if (key.empty()) return std::nullopt;
  // The names from the nearest object the file writes down to the key, outermost first.
  std::vector<std::string_view> levels;
  std::string_view presentKey = key;
  const SourceEntry* present = nullptr;
  while (present == nullptr && !presentKey.empty()) {
    const std::string_view parentKey = parentOf(presentKey);
    levels.insert(levels.begin(), presentKey.substr(parentKey.size() + 1));
    presentKey = parentKey;
    present = source.find(presentKey);
    if (missing == MissingObjects::Refused) break;
  }
  const std::string_view text = source.text();
  if (present == nullptr || present->value.length == 0 || text[present->value.offset] != '{') {
    return std::nullopt;
  }
  const std::size_t open = present->value.offset;
  const ObjectShape shape = shapeOf(text, open);
  if (shape.close == std::string_view::npos) return std::nullopt;
  const std::string lineEnd = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  const std::string braceIndent(indentOfLine(text, open));
  if (shape.lastValueEnd == std::string_view::npos) {
    // An empty object: the member alone between the braces, one step deeper than the brace.
    const std::string indent = braceIndent + "  ";
    return TextEdit{open + 1, shape.close - open - 1,
                    lineEnd + indent + memberText(levels, valueText, indent, "  ", lineEnd) +
                        lineEnd + braceIndent};
  }
  if (sameLine(text, open, shape.lastNameStart)) {
    // An object written on one line stays on one.
    return TextEdit{shape.lastValueEnd, 0, ", " + memberText(levels, valueText, "", "", "")};
  }
  const std::string indent(indentOfLine(text, shape.lastNameStart));
  const std::string step =
      indent.size() > braceIndent.size() ? indent.substr(braceIndent.size()) : "  ";
  return TextEdit{shape.lastValueEnd, 0,
                  "," + lineEnd + indent + memberText(levels, valueText, indent, step, lineEnd)};
}

std::optional<LinkOnTheWay> linkOnTheWay(const SourceMap& source, std::string_view key) {
  for (std::string_view at = key; !at.empty(); at = parentOf(at)) {
    const SourceEntry* entry = source.find(at);
    if (entry == nullptr) continue;
    if (std::optional<std::string> target = linkTarget(source.text(), *entry)) {
      return LinkOnTheWay{std::string(at), std::move(*target)};
    }
  }
  return std::nullopt;
}

}  // namespace vorn
