// The JSON Schema of a settings file, built from the catalogue's places: fixed directories
// become properties, the entities a caller names become additionalProperties. Every object
// names its type, so that a validator in strict mode knows where each keyword applies. A
// value that may also be a link is "anyOf" the value's own schema and the link's, so that an
// editor's JSON language server offers its accepted strings.

#include "cosim-settings/SettingsSchema.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cosim/SettingsCatalogue.h"

namespace cosim::tool {

namespace {

using settings::SettingKey;
using settings::SettingTest;
using settings::ValueKind;
using Levels = std::vector<std::string>;

constexpr char kLink[] = "#/$defs/link";
constexpr char kComment[] = "#/$defs/comment";
constexpr char kName[] = "#/$defs/name";
constexpr char kValue[] = "#/$defs/value";
constexpr char kObject[] = "#/$defs/object";
constexpr char kArray[] = "#/$defs/array";

Levels levelsOf(std::string_view pattern) {
  const std::vector<std::string_view> levels = settings::patternLevels(pattern);
  return {levels.begin(), levels.end()};
}

Json reference(const char* definition) { return {{"$ref", definition}}; }

// One level of the tree that the catalogue describes.
struct Node {
  const SettingKey* key = nullptr;
  std::vector<std::pair<std::string, Node>> children;  // in catalogue order
  std::string memberLevel;                             // "{participant}", for the entities
  std::unique_ptr<Node> member;                        // a caller names

  Node& child(const std::string& name) {
    for (auto& [childName, node] : children) {
      if (childName == name) return node;
    }
    children.emplace_back(name, Node());
    return children.back().second;
  }

  Node& entity(const std::string& level) {
    if (!member) member = std::make_unique<Node>();
    memberLevel = level;
    return *member;
  }
};

Node describedTree() {
  Node root;
  for (const SettingKey& key : settings::settingKeys()) {
    const Levels levels = levelsOf(key.pattern);
    Node* node = &root;
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
      node =
          settings::isEntityLevel(levels[i]) ? &node->entity(levels[i]) : &node->child(levels[i]);
    }
    for (const std::string& name : settings::levelNames(levels.back())) {
      Node& leaf = node->child(name);
      leaf.key = &key;
      if (key.kind == ValueKind::Listing) leaf.entity("{name}");
    }
  }
  return root;
}

bool isValue(ValueKind kind) { return kind != ValueKind::Listing && kind != ValueKind::Presence; }

// The value's own type; a string with a closed set is told by the set alone, so that a value
// of another type gives one message, not one for its type and one for the set.
Json typeSchema(const SettingKey& key) {
  switch (key.kind) {
    case ValueKind::String: {
      Json texts = Json::array();
      for (const std::string_view text : key.accepted) texts.push_back(text);
      if (texts.empty()) return {{"type", "string"}};
      if (key.othersAccepted) return {{"type", "string"}, {"examples", texts}};
      return {{"enum", texts}};
    }
    case ValueKind::Bool:
      return {{"type", "boolean"}};
    case ValueKind::Int:
      // The store holds 32-bit integers; the loader refuses any other.
      return {{"type", "integer"},
              {"minimum", std::numeric_limits<std::int32_t>::min()},
              {"maximum", std::numeric_limits<std::int32_t>::max()}};
    case ValueKind::Double:
      return {{"type", "number"}};
    case ValueKind::StringList:
      return {{"type", "array"}, {"items", {{"type", "string"}}}};
    default:
      return Json::object();
  }
}

std::string description(const SettingKey& key) {
  std::string text(key.description);
  if (!key.condition.text.empty()) text += " (" + std::string(key.condition.text) + ")";
  return text;
}

// A value may also be a link to another key, which the queries read through. The two forms
// are the alternatives of "anyOf", where editors' JSON language servers look for the
// accepted strings to complete; the value's own form comes first.
Json valueSchema(const SettingKey& key) {
  Json schema = {{"description", description(key)}};
  if (!key.defaultValue.empty()) schema["default"] = Json::parse(key.defaultValue);
  schema["examples"] = Json::array({Json::parse(key.example)});
  schema["anyOf"] = Json::array({typeSchema(key), reference(kLink)});
  return schema;
}

Json object(Json members) {
  Json schema = {{"type", "object"}};
  for (auto& [name, value] : members.items()) schema[name] = std::move(value);
  return schema;
}

// "inner" applied down "levels" from level "from": a named level as a property, an entity
// level to every member. "slot" makes the schema of each level from the one below.
template <class Slot>
Json along(const Levels& levels, std::size_t from, Json inner, Slot slot) {
  for (std::size_t i = levels.size(); i-- > from;) {
    inner = settings::isEntityLevel(levels[i])
                ? object({{"additionalProperties", slot(std::move(inner))}})
                : object({{"properties", {{levels[i], slot(std::move(inner))}}}});
  }
  return inner;
}

// A test: a member that is not an object fails it.
Json testAlong(const Levels& levels, std::size_t from, Json test) {
  return along(levels, from, std::move(test), [](Json inner) { return inner; });
}

// A requirement: it applies where the levels are objects; the tree's own schema says what is
// wrong with one that is not.
Json requirementAlong(const Levels& levels, std::size_t from, Json requirement) {
  return along(levels, from, std::move(requirement), [](Json inner) {
    return Json{{"if", {{"type", "object"}}}, {"then", std::move(inner)}};
  });
}

std::size_t sharedLevels(const Levels& a, const Levels& b) {
  std::size_t shared = 0;
  while (shared < a.size() && shared < b.size() && a[shared] == b[shared]) ++shared;
  return shared;
}

// The keys of one directory that are required under one set of tests.
struct ConditionalRequirement {
  Levels directory;  // the keys' directory, as a pattern
  std::vector<SettingTest> tests;
  std::vector<std::string> names;
};

bool sameTests(const std::vector<SettingTest>& a, const std::vector<SettingTest>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].key != b[i].key || a[i].value != b[i].value || a[i].holds != b[i].holds) return false;
  }
  return true;
}

class SchemaWriter {
 public:
  SchemaWriter() { collectConditionalRequirements(); }

  Json document() {
    const Node root = describedTree();
    Json schema = {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
                   {"title", "Settings file of a coupled analysis"},
                   {"description",
                    "The settings tree of a co-simulation set-up. Keys that no query reads are "
                    "allowed: other parts of a coupling service may read them."}};
    Json directory = directorySchema(root, {}, nullptr);
    directory["properties"]["$schema"] = {{"type", "string"},
                                          {"description", "The schema this file follows."}};
    // The root cannot be a link: its requirements hold whatever it holds.
    directory["properties"]["$link"] = {
        {"description", "The root of the settings tree cannot be a link."}, {"not", true}};
    directory.erase("dependentSchemas");
    const Json requirements = directory["else"];
    directory.erase("if");
    directory.erase("else");
    for (const auto& [name, value] : requirements.items()) directory[name] = value;
    directory["required"] = Json::array({"Settings"});
    for (auto& [name, value] : directory.items()) schema[name] = value;
    schema["$defs"] = definitions();
    return schema;
  }

 private:
  static Json definitions() {
    return {{"link",
             {{"type", "object"},
              // A comment, not a description: an editor's hover shows the first description
              // among the alternatives a value was tried against, which is the setting's own.
              {"$comment", "A link to another key of the tree, which is read in its place."},
              {"properties",
               {{"$link",
                 {{"type", "string"},
                  {"description",
                   "The absolute key that the link leads to, such as \"/Settings/Name\"."},
                  {"pattern", "^(/[^/]+)+$"}}}}},
              {"required", {"$link"}},
              {"additionalProperties", false}}},
            {"comment", {{"type", "string"}, {"description", "A comment; it is not a setting."}}},
            {"name",
             {{"type", "string"},
              {"description", "A name of the settings tree: not empty, and without \"/\"."},
              {"minLength", 1},
              {"pattern", "^[^/]*$"}}},
            {"value",
             {{"description",
               "A settings value: a string, number, true or false, an array of strings or of "
               "numbers, or an object of such values; null is not a settings value."},
              {"allOf",
               {{{"not", {{"type", "null"}}}},
                {{"if", {{"type", "object"}}}, {"then", reference(kObject)}},
                {{"if", {{"type", "array"}}}, {"then", reference(kArray)}}}}}},
            {"object", object(objectMembers({{"additionalProperties", reference(kValue)}}))},
            {"array",
             {{"type", "array"},
              {"description", "An array holds strings alone or numbers alone."},
              {"if", {{"contains", {{"type", "string"}}}}},
              {"then", {{"items", {{"type", "string"}}}}},
              {"else", {{"items", {{"type", "number"}}}}}}}};
  }

  // What every object of the tree holds besides its keys: names the store accepts, comments,
  // and "$link" only as the single member of a link.
  static Json objectMembers(Json members) {
    Json schema = {{"propertyNames", reference(kName)},
                   {"properties", {{"$comment", reference(kComment)}}},
                   {"dependentSchemas", {{"$link", reference(kLink)}}}};
    for (auto& [name, value] : members.items()) schema[name] = std::move(value);
    return schema;
  }

  // A directory may be a link to another one, which the queries read through: its keys are
  // required only when it is not.
  Json directorySchema(const Node& node, const Levels& levels, const SettingKey* key) {
    Json schema = Json::object();
    if (key != nullptr) schema["description"] = description(*key);
    schema["type"] = "object";
    Json members = objectMembers(Json::object());
    for (auto& [name, value] : members.items()) schema[name] = value;
    Json required = Json::array();
    for (const auto& [name, child] : node.children) {
      Levels childLevels = levels;
      childLevels.push_back(name);
      schema["properties"][name] = nodeSchema(child, childLevels);
      if (child.key != nullptr && isRequiredAlways(*child.key, key)) required.push_back(name);
    }
    if (node.member) {
      Levels memberLevels = levels;
      memberLevels.push_back(node.memberLevel);
      // A member where an entity belongs is that entity (or a link to one). A listing names
      // only the objects among its members: a value beside them (a note beside the transfers)
      // is passed over, and check warns of it.
      Json entity = directorySchema(*node.member, memberLevels, nullptr);
      if (key != nullptr && key->kind == ValueKind::Listing) {
        entity = {
            {"if", {{"type", "object"}}}, {"then", std::move(entity)}, {"else", reference(kValue)}};
      }
      schema["additionalProperties"] = std::move(entity);
    } else {
      schema["additionalProperties"] = reference(kValue);
    }
    Json requirements = Json::object();
    if (!required.empty()) requirements = requiredMembers(required);
    const auto conditions = _conditions.find(levels);
    if (conditions != _conditions.end()) requirements["allOf"] = conditions->second;
    if (!requirements.empty()) {
      schema["if"] = requiredMembers(Json::array({"$link"}));
      schema["else"] = requirements;
    }
    return schema;
  }

  // "required" with "properties" that name the same members, as strict validators ask.
  static Json requiredMembers(const Json& names) {
    Json properties = Json::object();
    for (const Json& name : names) properties[name.get<std::string>()] = true;
    return {{"properties", properties}, {"required", names}};
  }

  Json nodeSchema(const Node& node, const Levels& levels) {
    if (node.key != nullptr && isValue(node.key->kind)) return valueSchema(*node.key);
    if (node.key != nullptr && node.children.empty() && !node.member) {
      // Presence alone counts, whatever the key holds.
      return {{"description", description(*node.key)}, {"$ref", kValue}};
    }
    return directorySchema(node, levels, node.key);
  }

  // Required wherever its directory is: unconditionally, or below a key whose presence is its
  // condition.
  static bool isRequiredAlways(const SettingKey& key, const SettingKey* parent) {
    if (!key.required) return false;
    const bool belowPresence = parent != nullptr && parent->kind == ValueKind::Presence;
    return key.condition.text.empty() || belowPresence;
  }

  // A key required under tests of settings becomes an "if"/"then" at the nearest directory
  // that holds them all. A key read under a condition that no setting decides is not required
  // by the schema: it cannot tell where the key is needed.
  void collectConditionalRequirements() {
    std::vector<ConditionalRequirement> requirements;
    for (const SettingKey& key : settings::settingKeys()) {
      if (!key.required || key.condition.tests.empty()) continue;
      Levels directory = levelsOf(key.pattern);
      const Levels names = settings::levelNames(directory.back());
      directory.pop_back();
      ConditionalRequirement* group = nullptr;
      for (ConditionalRequirement& known : requirements) {
        if (known.directory == directory && sameTests(known.tests, key.condition.tests)) {
          group = &known;
        }
      }
      if (group == nullptr)
        group =
            &requirements.emplace_back(ConditionalRequirement{directory, key.condition.tests, {}});
      group->names.insert(group->names.end(), names.begin(), names.end());
    }
    for (const ConditionalRequirement& requirement : requirements) addCondition(requirement);
  }

  // Tests nearer the root are tested first: the "then" of each goes down to the directory of
  // the next, which shares the key's entities, and the last requires the keys.
  void addCondition(const ConditionalRequirement& requirement) {
    std::map<std::size_t, std::vector<Json>> testsByDepth;
    for (const SettingTest& test : requirement.tests) {
      Levels place = levelsOf(test.key);
      const std::string name = place.back();
      place.pop_back();
      const std::size_t depth = sharedLevels(place, requirement.directory);
      for (std::size_t i = depth; i < place.size(); ++i) {
        // A test below an entity that the key does not share would test every such entity.
        if (settings::isEntityLevel(place[i])) {
          throw std::logic_error("settingsSchema: unbound test " + std::string(test.key));
        }
      }
      Json holds = object(
          {{"properties", {{name, {{"const", Json::parse(test.value)}}}}}, {"required", {name}}});
      // Only an object passes a negated test, too.
      if (!test.holds) holds = object({{"not", std::move(holds)}});
      testsByDepth[depth].push_back(testAlong(place, depth, std::move(holds)));
    }
    Json inner = object(requiredMembers(requirement.names));
    std::size_t innerDepth = requirement.directory.size();
    Json condition;
    for (auto level = testsByDepth.rbegin(); level != testsByDepth.rend(); ++level) {
      const auto& [depth, tests] = *level;
      if (!condition.is_null()) {
        inner = object({{"allOf", Json::array({condition})}});
      }
      condition = {
          {"if", tests.size() == 1 ? tests.front() : Json{{"allOf", tests}}},
          {"then", requirementAlong(prefix(requirement.directory, innerDepth), depth, inner)}};
      innerDepth = depth;
    }
    _conditions[prefix(requirement.directory, innerDepth)].push_back(std::move(condition));
  }

  static Levels prefix(const Levels& levels, std::size_t size) {
    return {levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(size)};
  }

  std::map<Levels, Json> _conditions;
};

}  // namespace

Json settingsSchema() { return SchemaWriter().document(); }

}  // namespace cosim::tool
