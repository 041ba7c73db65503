// The settings catalogue against what the queries really read. On the good examples, on
// generated set-ups and on the bad-input matrix's complete set-up, every item of the tree is
// removed and, for a value, replaced by a type that no query reads; an item is read when some
// answer of the walk over every query changes. Every item read must be catalogued with the
// type it holds, every catalogued key must be read on some set-up, and each query the
// catalogue names for a key must be among those whose answers changed.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "CompleteSetup.h"
#include "cosim/SettingsCatalogue.h"
#include "generator/SetupGenerator.h"
#include "query-table/QueryTable.h"
#include "query-table/SetupWalk.h"
#include "support/SettingsTest.h"
#include "vorn/Database.h"
#include "vorn/SettingsFile.h"

namespace {

using cosim::querytable::Record;
using cosim::settings::SettingKey;
using cosim::settings::ValueKind;

constexpr char kDirectoryType[] = "Directory";

// Each record's query and arguments, with its answer or error.
using Walk = std::map<std::string, std::string>;

Walk walkAll() {
  Walk walk;
  cosim::querytable::walkSetup([&walk](const Record& record) {
    std::string call(record.query->name);
    for (const std::string& argument : record.arguments) call += " [" + argument + "]";
    walk[call] = record.answer  ? cosim::querytable::answerText(*record.answer)
                 : record.error ? record.error->type + ": " + record.error->message
                                : "not asked";
  });
  return walk;
}

// The queries with a record that differs between the two walks, or is in one only.
std::set<std::string> changedQueries(const Walk& before, const Walk& after) {
  std::set<std::string> queries;
  const auto queryOf = [](const std::string& call) { return call.substr(0, call.find(' ')); };
  for (const auto& [call, outcome] : before) {
    const auto found = after.find(call);
    if (found == after.end() || found->second != outcome) queries.insert(queryOf(call));
  }
  for (const auto& [call, outcome] : after) {
    if (before.count(call) == 0) queries.insert(queryOf(call));
  }
  return queries;
}

struct Item {
  std::string path;
  std::string type;
};

void collectItems(const std::string& directory, std::vector<Item>& items) {
  const Database handle = directory.empty() ? Database() : Database(directory);
  for (const auto& [name, type] : handle.getEntries()) {
    const std::string path = directory + "/" + name;
    items.push_back({path, type});
    if (type == kDirectoryType) collectItems(path, items);
  }
}

struct SetupCase {
  std::string name;
  std::function<void()> fill;
};

std::vector<SetupCase> setups() {
  std::vector<SetupCase> cases;
  for (const char* example : {"conjugate-heat-transfer", "fluid-structure", "server-coupling"}) {
    cases.push_back({example, [example] {
                       vorn::loadSettingsFile(std::string(VORN_EXAMPLES) + "/" + example + ".json");
                     }});
  }
  for (const bool servers : {false, true}) {
    cosim::bench::SetupShape shape;
    shape.coupledPairs = 1;
    shape.serverInterfaces = servers;
    const cosim::bench::Setup setup = cosim::bench::generateSetup(shape);
    cases.push_back({servers ? "generated with servers" : "generated",
                     [setup] { cosim::bench::fillStore(setup); }});
  }
  cases.push_back({"bad-input matrix", [] {
                     Database::clear();
                     Database root;
                     cosim::testing::writeCompleteSetup(root);
                   }});
  return cases;
}

// The stored type that a catalogued key holds; empty where any will do.
std::string expectedType(const SettingKey& key) {
  if (key.kind == ValueKind::Presence) return "";
  if (key.kind == ValueKind::Listing) return kDirectoryType;
  return std::string(cosim::settings::valueKindName(key.kind));
}

class CatalogueCoverage : public cosim::testing::SettingsTest {};

TEST_F(CatalogueCoverage, EveryKeyReadIsCataloguedAndEveryCataloguedKeyIsRead) {
  std::map<const SettingKey*, std::set<std::string>> readers;
  for (const SetupCase& setup : setups()) {
    SCOPED_TRACE(setup.name);
    setup.fill();
    const Walk intact = walkAll();
    std::vector<Item> items;
    collectItems("", items);
    for (const Item& item : items) {
      std::set<std::string> changed;
      setup.fill();
      Database().remove(item.path);
      changed = changedQueries(intact, walkAll());
      if (item.type != kDirectoryType) {
        setup.fill();
        Database().set(item.path, std::vector<double>{});
        const std::set<std::string> retyped = changedQueries(intact, walkAll());
        changed.insert(retyped.begin(), retyped.end());
      }
      if (changed.empty()) continue;

      const SettingKey* key = cosim::settings::findSettingKey(item.path);
      if (key == nullptr) {
        // Removing a directory changes what is read below it.
        EXPECT_TRUE(item.type == kDirectoryType && cosim::settings::isDescribedDirectory(item.path))
            << item.path << " is read by " << *changed.begin() << " but not catalogued";
        continue;
      }
      const std::string type = expectedType(*key);
      if (!type.empty()) {
        EXPECT_EQ(item.type, type) << item.path;
      }
      readers[key].insert(changed.begin(), changed.end());
    }
  }
  for (const SettingKey& key : cosim::settings::settingKeys()) {
    SCOPED_TRACE(std::string(key.pattern));
    const auto found = readers.find(&key);
    ASSERT_NE(found, readers.end()) << "no query reads this key on any set-up";
    for (const std::string_view query : key.queries) {
      EXPECT_EQ(found->second.count(std::string(query)), 1u)
          << query << " is named as a reader but its answers never changed";
    }
  }
}

// The key that each failing record of a walk names as missing, by its query and arguments.
std::map<std::string, std::string> missingKeys() {
  std::map<std::string, std::string> missing;
  cosim::querytable::walkSetup([&missing](const Record& record) {
    if (!record.error || record.error->type != "Database::NotFound") return;
    std::string call(record.query->name);
    for (const std::string& argument : record.arguments) call += " [" + argument + "]";
    missing[call] = record.error->key;
  });
  return missing;
}

// A key that the catalogue calls optional may be absent: removing it from a complete set-up
// makes no query fail for want of it. A query that fails only because what lay below the key
// went with it (a region's topology with the participant's "Region") does not count.
TEST_F(CatalogueCoverage, NoQueryFailsForWantOfAKeyTheCatalogueCallsOptional) {
  for (const SetupCase& setup : setups()) {
    SCOPED_TRACE(setup.name);
    setup.fill();
    const std::map<std::string, std::string> intact = missingKeys();
    std::vector<Item> items;
    collectItems("", items);
    for (const Item& item : items) {
      const SettingKey* key = cosim::settings::findSettingKey(item.path);
      if (key == nullptr || key->required) continue;
      setup.fill();
      Database().remove(item.path);
      for (const auto& [call, missing] : missingKeys()) {
        EXPECT_TRUE(missing != item.path || intact.count(call) != 0)
            << key->pattern << " is called optional, but without " << item.path << " " << call
            << " fails";
      }
    }
  }
}

// A default answer of the query table and the stored default of its key are two facts of the
// description: where the answer is the stored value itself (a setting string, a flag, a
// name), they agree.
TEST(CatalogueDefaults, DefaultAnswersAreTheStoredDefaults) {
  using cosim::querytable::Answer;
  for (const cosim::querytable::Query& query : cosim::querytable::queries()) {
    const cosim::querytable::DefaultRule& rule = query.defaultRule;
    if (!rule.key || !rule.answer) continue;
    SCOPED_TRACE(std::string(query.name));
    cosim::querytable::Arguments arguments;
    for (const cosim::querytable::ArgumentKind kind : query.arguments) {
      arguments.push_back(kind == cosim::querytable::ArgumentKind::Side ? "One" : "Name");
    }
    const SettingKey* key = cosim::settings::findSettingKey(rule.key(arguments));
    ASSERT_NE(key, nullptr) << rule.key(arguments);
    std::string stored;
    if (const auto* enumeration = std::get_if<cosim::querytable::Enumeration>(&*rule.answer)) {
      stored = "\"" + std::string(enumeration->name) + "\"";
    } else if (const auto* text = std::get_if<std::string>(&*rule.answer)) {
      stored = "\"" + *text + "\"";
    } else if (const auto* flag = std::get_if<bool>(&*rule.answer);
               flag != nullptr && key->kind == ValueKind::Bool) {
      stored = *flag ? "true" : "false";
    } else {
      continue;  // an answer made from the setting (a flag of a setting string, a count)
    }
    if (key->kind != ValueKind::String && key->kind != ValueKind::Bool) continue;
    EXPECT_EQ(stored, key->defaultValue) << key->pattern;
  }
}

}  // namespace
