#include "CursorContext.h"

#include <algorithm>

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

std::string CursorContext::objectKey() const {
  std::string key;
  for (const std::string& name : objectPath) key += "/" + name;
  return key;
}

std::string CursorContext::memberKey() const {
  const std::string name = atMemberName ? (string ? string->content : "") : member;
  return objectKey() + "/" + name;
}

CursorContext cursorContextAt(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  if (offset < text.size() && text[offset] == '"') {
    // On an opening quote: count it as inside, unless it closes a string begun before.
    ++offset;
  }
  std::vector<Container> stack;
  std::optional<StringToken> current;
  std::size_t i = 0;
  while (i < offset) {
    const char character = text[i];
    if (character == '"') {
      const std::size_t end = stringEnd(text, i + 1);
      StringToken token{std::string(text.substr(i + 1, end - i - 1)), i + 1, end};
      if (end >= offset) {
        current = std::move(token);
        break;
      }
      if (!stack.empty() && stack.back().isObject && !stack.back().inValue) {
        stack.back().member = std::move(token.content);
      }
      i = end + 1;
      continue;
    }
    switch (character) {
      case '{':
      case '[':
        stack.push_back({character == '{', "", false, 0});
        break;
      case '}':
      case ']':
        if (!stack.empty()) stack.pop_back();
        break;
      case ':':
        if (!stack.empty() && stack.back().isObject) stack.back().inValue = true;
        break;
      case ',':
        if (!stack.empty()) {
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
