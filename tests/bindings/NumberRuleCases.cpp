/*
 * Builds the cases by asking the loader itself: a catalogue pattern of a number kind becomes a
 * concrete path, path and literal become a settings text with that one key, and the type found in
 * the tree after loading is recorded. The tree is shared, so what the caller had stored there is
 * gone afterwards.
 */
#include "NumberRuleCases.h"

#include <string_view>

#include "cosim/SettingsCatalogue.h"
#include "vorn/Database.h"
#include "vorn/SettingsFile.h"

namespace cosim::testing {
namespace {

using cosim::settings::ValueKind;

std::string concretePath(std::string_view pattern) {
  std::string path;
  for (const std::string_view level : cosim::settings::patternLevels(pattern)) {
    path += "/";
    path +=
        cosim::settings::isEntityLevel(level) ? "A" : cosim::settings::levelNames(level).front();
  }
  return path;
}

// The settings file that holds "literal" at "path" alone.
std::string fileText(const std::string& path, const std::string& literal) {
  std::string text = literal;
  // Wraps from the last level outwards: "/a/b" with 1 gives {"b": 1}, then {"a": {"b": 1}}. The
  // path must begin with a slash, or the search for the next one runs off the front.
  for (std::size_t end = path.size(); end > 0;) {
    const std::size_t slash = path.rfind('/', end - 1);
    text = "{\"" + path.substr(slash + 1, end - slash - 1) + "\": " + text + "}";
    end = slash;
  }
  return text;
}

NumberRuleCase loaded(const std::string& path, const std::string& literal) {
  vorn::loadSettings(fileText(path, literal), "number-rule.json");
  NumberRuleCase loadedCase{path, literal, Database().type(path)};
  Database::clear();
  return loadedCase;
}

}  // namespace

std::vector<NumberRuleCase> numberRuleCases() {
  std::vector<NumberRuleCase> cases;
  for (const cosim::settings::SettingKey& key : cosim::settings::settingKeys()) {
    if (key.kind == ValueKind::Double) cases.push_back(loaded(concretePath(key.pattern), "1"));
    if (key.kind == ValueKind::Int) cases.push_back(loaded(concretePath(key.pattern), "2.0"));
  }
  for (const char* literal : {"1", "2.0"}) cases.push_back(loaded("/Settings/Unknown", literal));
  return cases;
}

}  // namespace cosim::testing
