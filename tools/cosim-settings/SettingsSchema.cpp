// The JSON Schema of a settings file, built from the catalogue's places: fixed directories
// become properties, the entities a caller names become additionalProperties.

#include "SettingsSchema.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cosim/SettingsCatalogue.h"

namespace cosim::tool {

namespace {

using settings::SettingKey;
using settings::ValueKind;

constexpr char kLinkDefinition[] = "#/$defs/link";
constexpr char kCommentDefinition[] = "#/$defs/comment";

// The levels of "pattern" as strings of their own.
std::vector<std::string> levelsOf(std::string_view pattern) {
  const std::vector<std::string_view> levels = settings::patternLevels(pattern);
  return {levels.begin(), levels.end()};
}

// One level of the tree that the catalogue describes.
struct Node {
  const SettingKey* key = nullptr;
  std::vector<std::pair<std::string, Node>> children;  // in catalogue order
  std::unique_ptr<Node> member;                        // the entities a caller names

  Node& child(const std::string& name) {
    for (auto& [childName, node] : children) {
      if (childName == name) return node;
    }
    children.emplace_back(name, Node());
    return children.back().second;
  }

  Node& entity() {
    if (!member) member = std::make_unique<Node>();
    return *member;
  }
};

Node describedTree() {
  Node root;
  for (const SettingKey& key : settings::settingKeys()) {
    const std::vector<std::string> levels = levelsOf(key.pattern);
    Node* node = &root;
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
      node = settings::isEntityLevel(levels[i]) ? &node->entity() : &node->child(levels[i]);
    }
    for (const std::string& name : settings::levelNames(levels.back())) {
      Node& leaf = node->child(name);
      leaf.key = &key;
      if (key.kind == ValueKind::Listing) leaf.entity();
    }
  }
  return root;
}

bool isValue(ValueKind kind) { return kind != ValueKind::Listing && kind != ValueKind::Presence; }

Json typeSchema(const SettingKey& key) {
  switch (key.kind) {
    case ValueKind::String: {
      Json schema = {{"type", "string"}};
      if (!key.accepted.empty()) {
        Json texts = Json::array();
        for (const std::string_view text : key.accepted) texts.push_back(text);
        schema[key.othersAccepted ? "examples" : "enum"] = texts;
      }
      return schema;
    }
    case ValueKind::Bool:
      return {{"type", "boolean"}};
    case ValueKind::Int:
      return {{"type", "integer"}};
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

// A value may also be a link to another key, which the queries read through.
Json valueSchema(const SettingKey& key) {
  Json schema = {{"description", description(key)}};
  if (!key.defaultValue.empty()) schema["default"] = Json::parse(key.defaultValue);
  schema["examples"] = Json::array({Json::parse(key.example)});
  schema["anyOf"] = Json::array({typeSchema(key), {{"$ref", kLinkDefinition}}});
  return schema;
}

// "{"properties": {"A": {"properties": {"B": ...}}}}" down the levels to "inner"; an entity
// level applies to every member.
Json along(const std::vector<std::string>& levels, Json inner) {
  for (std::size_t i = levels.size(); i-- > 0;) {
    if (settings::isEntityLevel(levels[i])) {
      inner = {{"additionalProperties", inner}};
    } else {
      inner = {{"properties", {{levels[i], inner}}}};
    }
  }
  return inner;
}

Json holdsCondition(const std::string& name, const settings::ReadCondition& condition) {
  Json test = {{"properties", {{name, {{"const", Json::parse(condition.value)}}}}},
               {"required", {name}}};
  return condition.holds ? test : Json{{"not", test}};
}

struct Requirement {
  std::string name;
  const SettingKey* key;
};

class SchemaWriter {
 public:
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
    directory["required"] = {"Settings"};
    for (auto& [name, value] : directory.items()) schema[name] = value;
    if (!_rootConditions.empty()) schema["allOf"] = _rootConditions;
    schema["$defs"] = {
        {"link",
         {{"type", "object"},
          {"description", "A link to another key of the tree, which is read in its place."},
          {"properties", {{"$link", {{"type", "string"}, {"pattern", "^/"}}}}},
          {"required", {"$link"}},
          {"additionalProperties", false}}},
        {"comment", {{"type", "string"}, {"description", "A comment; it is not a setting."}}}};
    return schema;
  }

 private:
  Json directorySchema(const Node& node, const std::vector<std::string>& levels,
                       const SettingKey* key) {
    Json schema = Json::object();
    if (key != nullptr) schema["description"] = description(*key);
    schema["type"] = "object";
    Json properties = {{"$comment", {{"$ref", kCommentDefinition}}}};
    Json required = Json::array();
    Json conditions = Json::array();
    for (const auto& [name, child] : node.children) {
      std::vector<std::string> childLevels = levels;
      childLevels.push_back(name);
      properties[name] = nodeSchema(child, childLevels);
      if (child.key != nullptr) addRequirement(*child.key, name, levels, key, required, conditions);
    }
    schema["properties"] = properties;
    if (node.member) {
      std::vector<std::string> memberLevels = levels;
      memberLevels.emplace_back("{name}");
      schema["additionalProperties"] = directorySchema(*node.member, memberLevels, nullptr);
    }
    if (!required.empty()) schema["required"] = required;
    if (!conditions.empty()) schema["allOf"] = conditions;
    return schema;
  }

  Json nodeSchema(const Node& node, const std::vector<std::string>& levels) {
    if (node.key != nullptr && isValue(node.key->kind)) return valueSchema(*node.key);
    if (node.key != nullptr && node.children.empty() && !node.member) {
      return {{"description", description(*node.key)}};  // presence alone counts
    }
    return directorySchema(node, levels, node.key);
  }

  // Required on every path where it is read: unconditionally, below a key whose presence is
  // its condition, or under a condition that one setting expresses.
  void addRequirement(const SettingKey& key, const std::string& name,
                      const std::vector<std::string>& levels, const SettingKey* parent,
                      Json& required, Json& conditions) {
    if (!key.required) return;
    const settings::ReadCondition& condition = key.condition;
    const bool belowPresence = parent != nullptr && parent->kind == ValueKind::Presence;
    if (condition.text.empty() || belowPresence) {
      required.push_back(name);
      return;
    }
    if (condition.key.empty()) return;
    std::vector<std::string> conditionLevels = levelsOf(condition.key);
    if (condition.key.front() != '/') {
      conditionLevels = levels;
      conditionLevels.emplace_back(condition.key);
    }
    const std::string conditionName = conditionLevels.back();
    conditionLevels.pop_back();
    const Json then = {{"required", {name}}};
    if (conditionLevels == levels) {
      conditions.push_back({{"if", holdsCondition(conditionName, condition)}, {"then", then}});
      return;
    }
    // A setting elsewhere in the tree decides: test it from the root.
    Json test = along(conditionLevels, holdsCondition(conditionName, condition));
    _rootConditions.push_back({{"if", test}, {"then", along(levels, then)}});
  }

  Json _rootConditions = Json::array();
};

}  // namespace

Json settingsSchema() { return SchemaWriter().document(); }

}  // namespace cosim::tool
