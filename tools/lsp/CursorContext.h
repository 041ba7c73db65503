#pragma once
// Where the cursor stands in a settings file: which object, which member, a member name or a
// value, inside a string or not. Read from the text as it is, also while it does not parse,
// so that completion works in the middle of typing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cosim::lsp {

/// A string token of the text: its content as the loader reads it (escapes decoded) and the
/// bytes between its quotes.
struct StringToken {
  std::string name;
  std::size_t contentStart = 0;
  std::size_t contentEnd = 0;
};

struct CursorContext {
  /// The member names from the top-level object to the innermost object around the cursor.
  std::vector<std::string> objectPath;
  /// The cursor is where a member name goes (or in one); else in a member's value.
  bool atMemberName = true;
  /// The member whose value holds the cursor.
  std::string member;
  /// The element of that member's array that holds the cursor.
  std::optional<std::size_t> arrayElement;
  /// The string around the cursor, if it is in one.
  std::optional<StringToken> string;

  /// The tree key of the innermost object: "/Settings/CouplingInterface/FSI" ("" for the root).
  std::string objectKey() const;
  /// The tree key of the member whose value holds the cursor, or of the member name at it.
  std::string memberKey() const;
};

/// The context of byte "offset" of "text". A cursor on a string's opening quote counts as
/// inside the string. A cursor nested deeper than the loader reads has no context.
CursorContext cursorContextAt(std::string_view text, std::size_t offset);

}  // namespace cosim::lsp
