/*
 * Finds the cursor's place by reading JSON tokens from the start of the text up to the cursor,
 * with a stack of the objects and arrays still open. The context is then read off that stack: the
 * members being read in the outer objects form the path, and the innermost object gives the member
 * and whether its colon has come.
 */
#include "lsp/CursorContext.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "vorn/JsonText.h"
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

}  // namespace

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
  using vorn::JsonTokenKind;
  for (std::size_t at = 0;;) {
    const vorn::JsonToken token = vorn::nextJsonToken(text, at);
    if (token.start >= offset) break;
    at = token.end;
    // False while nesting is past kMaxSettingsDepth: depth then runs ahead of the stack, and
    // tokens down there must not change the last container recorded.
    const bool inInnermost = depth == stack.size() && !stack.empty();
    if (token.kind == JsonTokenKind::String) {
      const std::string_view written = token.content(text);
      const std::size_t contentStart = token.start + 1;
      const std::size_t contentEnd = contentStart + written.size();
      if (contentEnd >= offset) {
        current = StringToken{vorn::decodedJsonString(written), contentStart, contentEnd};
        break;
      }
      if (inInnermost && stack.back().isObject && !stack.back().inValue) {
        stack.back().member = vorn::decodedJsonString(written);
      }
      continue;
    }
    switch (token.kind) {
      case JsonTokenKind::OpenObject:
      case JsonTokenKind::OpenArray:
        if (depth < vorn::kMaxSettingsDepth) {
          stack.push_back({token.kind == JsonTokenKind::OpenObject, "", false, 0});
        }
        ++depth;
        break;
      case JsonTokenKind::CloseObject:
      case JsonTokenKind::CloseArray:
        // Judged by the depth before it is lowered. With a limit of 2 and a depth of 3, the first
        // closing bracket only lowers the depth to 2, and the second pops the stack.
        if (inInnermost) stack.pop_back();
        if (depth > 0) --depth;
        break;
      case JsonTokenKind::Colon:
        if (inInnermost && stack.back().isObject) stack.back().inValue = true;
        break;
      case JsonTokenKind::Comma:
        if (inInnermost) {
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
  }

  CursorContext context;
  if (depth > stack.size()) return context;
  context.string = std::move(current);
  // The innermost object, and the array element when the cursor is in an array of it.
  std::size_t innermostObject = stack.size();
  // Searches from the inside out. For {"A": {"B": [1, with the cursor at the end, the stack is
  // object, object, array: level 1 is found, the path is A, the member B and the element 1.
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
  // What lies inside the innermost object can only be arrays. Of nested ones the outermost counts:
  // in "M": [[1, 2], [3, 4, the element is 1, not 2.
  if (innermostObject + 1 < stack.size()) {
    context.atMemberName = false;
    context.arrayElement = stack[innermostObject + 1].element;
  }
  return context;
}

}  // namespace cosim::lsp
