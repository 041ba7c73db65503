#include "lsp/CursorContext.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "vorn/SettingsFile.h"

namespace cosim::lsp {

namespace {

struct Container {
  bool isObject = true;
  // The member name read last, and whether its ":" has come.
  std::string member;
  bool inValue = false;
  std::size_t element = 0;
};

// From the byte after an opening quote to the closing quote (or the end); the content
// with escapes as written.
std::size_t stringEnd(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"' || text[i] == '\n') {
      return i;
    }
  }
  return text.size();
}

}  // namespace

std::string decodedName(std::string_view written) {
  if (written.find('\\') == std::string_view::npos) return std::string(written);
  const auto decoded =
      nlohmann::json::parse("\"" + std::string(written) + "\"", nullptr, false);
  return decoded.is_string() ? decoded.get<std::string>() : std::string(written);
}

std::string CursorContext::objectKey() const {
  std::string key;
  for (const std::string& name : objectPath) key += "/" + name;
  return key;
}

std::string CursorContext::memberKey() const {
  const std::string name = atMemberName ? (string ? string->name : "") : member;
  return objectKey() + "/" + name;
}

CursorContext cursorContextAt(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  if (offset < text.size() && text[offset] == '"') {
    // On an opening quote: count it as inside, unless it closes a string begun before.
    ++offset;
  }
  // Deeper than the loader reads, a text has no context: nesting past it is only counted.
  std::vector<Container> stack;
  std::size_t depth = 0;
  std::optional<StringToken> current;
  std::size_t i = 0;
  while (i < offset) {
    const char character = text[i];
    if (character == '"') {
      const std::size_t end = stringEnd(text, i + 1);
      const std::string_view written = text.substr(i + 1, end - i - 1);
      if (end >= offset) {
        current = StringToken{decodedName(written), i + 1, end};
        break;
      }
      if (depth == stack.size() && !stack.empty() && stack.back().isObject &&
          !stack.back().inValue) {
        stack.back().member = decodedName(written);
      }
      i = end + 1;
      continue;
    }
    switch (character) {
      case '{':
      case '[':
        if (depth < vorn::kMaxSettingsDepth) stack.push_back({character == '{', "", false, 0});
        ++depth;
        break;
      case '}':
      case ']':
        if (depth == stack.size() && !stack.empty()) stack.pop_back();
        if (depth > 0) --depth;
        break;
      case ':':
        if (depth == stack.size() && !stack.empty() && stack.back().isObject) {
          stack.back().inValue = true;
        }
        break;
      case ',':
        if (depth == stack.size() && !stack.empty()) {
          if (stack.back().isObject) {
            stack.back().member.clear();
            stack.back().inValue = false;
          } else {
            ++stack.back().element;
          }
        }
        break;
      default:
        break;
    }
    ++i;
  }

  CursorContext context;
  if (depth > stack.size()) return context;
  context.string = std::move(current);
  // The innermost object, and the array element when the cursor is in an array of it.
  std::size_t innermostObject = stack.size();
  for (std::size_t level = stack.size(); level-- > 0;) {
    if (stack[level].isObject) {
      innermostObject = level;
      break;
    }
  }
  if (innermostObject == stack.size()) return context;
  for (std::size_t level = 0; level < innermostObject; ++level) {
    if (stack[level].isObject) context.objectPath.push_back(stack[level].member);
  }
  const Container& object = stack[innermostObject];
  context.atMemberName = !object.inValue;
  context.member = object.member;
  if (innermostObject + 1 < stack.size()) {
    context.atMemberName = false;
    context.arrayElement = stack[innermostObject + 1].element;
  }
  return context;
}

}  // namespace cosim::lsp
