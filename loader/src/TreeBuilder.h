#pragma once
// The settings mapping: builds the settings tree from the events of a JSON parser and refuses
// what a settings file cannot hold. Every parse front-end feeds it the same events.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vorn/Database.h"

namespace vorn::settings {

/// Receives a document's tokens in order, each with the offset of its first byte in the text,
/// and fills the (empty) settings tree. Throws Refusal at the first token that breaks the
/// mapping. A front-end passes a token only once it has checked the token's own syntax.
class TreeBuilder {
 public:
  /// "text" is the document, for places that a refusal names besides its own.
  explicit TreeBuilder(std::string_view text) : _text(text) {}

  void startObject(std::size_t offset);
  void key(std::string_view name, std::size_t offset);
  void endObject();
  void startArray(std::size_t offset);
  void endArray();
  void string(std::string_view value, std::size_t offset);
  void boolean(bool value, std::size_t offset);
  void null(std::size_t offset);
  /// A number as written. "value" is what a literal with a fraction or an exponent reads as;
  /// "inRange" is false when it lies beyond a double. Integer literals are read here. A
  /// member's number is stored as the catalogue types its key: a real number as a double, an
  /// integer written with a fraction or an exponent as an int; elsewhere the literal decides.
  void number(std::string_view literal, double value, bool inRange, std::size_t offset);

  /// The pointer of the place being read, and the offset of the last token passed.
  std::string pointer() const;
  std::size_t lastOffset() const { return _lastOffset; }

 private:
  // An object or an array being read. Its name is the part of the key after its parent's
  // "memberPathLength".
  struct Frame {
    bool isArray = false;
    std::size_t depth = 1;   // the root object is level 1
    std::size_t offset = 0;  // of its "{" or "["
    // Objects: the directory once made, before the first member or at the end; or a link,
    // when "$link" is the only member.
    Database::Directory* directory = nullptr;
    bool isLink = false;
    bool awaitingLinkTarget = false;
    // An editor's member ("$schema", "$comment") whose string value is due, and skipped.
    bool awaitingEditorValue = false;
    std::size_t memberPathLength = 0;  // the length of the key before the member being read
    // Arrays: strings alone or numbers alone.
    bool hasStrings = false;
    bool hasNumbers = false;
    bool fractional = false;
    std::size_t index = 0;
  };

  Frame& top() { return _frames.back(); }
  // The object that holds the innermost object or array being read.
  Frame& parentOfTop() { return _frames[_frames.size() - 2]; }
  // The object that holds the value being read, and the value's name in it.
  Frame& holder() { return top().isArray ? parentOfTop() : top(); }
  std::string_view memberName(const Frame& object) const {
    return std::string_view(_path).substr(object.memberPathLength + 1);
  }
  void open(Frame& frame);
  [[noreturn]] void refuse(std::size_t offset, std::string pointer, std::string reason) const;
  void checkDepth(std::size_t offset) const;
  void checkName(std::string_view name, std::size_t offset) const;
  std::string memberPointer(std::string_view name) const;
  std::string elementPointer() const;
  bool isEditorMember(std::string_view name) const;
  // Where a value may begin: refuses a value at the root, or one that is not a string where a
  // link target or an editor's member is due.
  Frame* parentOfValue(std::size_t offset, bool isString);
  // Adds the value being read to the directory of the object that holds it.
  template <class T>
  void add(T value);
  void endValue();

  std::string_view _text;
  std::vector<Frame> _frames;  // the objects and arrays being read, innermost last
  std::string _path;           // the key of the item being read; empty at the root
  // What only one object or array at a time can be reading: a link's target, an editor's
  // member, and the elements of an array (arrays hold no arrays).
  std::string _linkTarget;
  std::string _editorMember;
  std::vector<std::string> _strings;
  std::vector<int> _ints;
  std::vector<double> _doubles;
  std::size_t _lastOffset = 0;
};

/// Runs "read", which feeds "builder": a store error becomes a Refusal at the builder's place,
/// and a text that starts with a byte order mark, the file's own one already skipped, is
/// refused before it is read.
void buildTree(std::string_view text, TreeBuilder& builder, const std::function<void()>& read);

/// True when "literal" follows the JSON number grammar.
bool isJsonNumber(std::string_view literal);

/// True when a number or true, false, null that ends before "end" is not run on into another
/// token: "end" is the end of the text, whitespace or a structural character.
bool endsToken(std::string_view text, std::size_t end);

}  // namespace vorn::settings
