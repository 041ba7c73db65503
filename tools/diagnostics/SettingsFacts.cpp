// The facts of the settings catalogue, as check needs them: a key's type in the user's words,
// an example value, its setting strings, and the keys of the tree that look misspelt.

#include "diagnostics/SettingsFacts.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cosim/SettingsCatalogue.h"
#include "diagnostics/FileExamples.h"
#include "diagnostics/StoreErrors.h"

namespace cosim::diagnostics {

namespace {

std::string kindInWords(settings::ValueKind kind) {
  switch (kind) {
    case settings::ValueKind::Listing:
    case settings::ValueKind::Presence:
      return "an object";
    default:
      return typeInWords(std::string(settings::valueKindName(kind)));
  }
}

class CatalogueFacts : public SettingsFacts {
 public:
  KeyFacts describe(const std::string& key) const override {
    KeyFacts facts = describeValue(key);
    if (const settings::SettingKey* known = settings::findSettingKey(key)) {
      facts.example = exampleFor(key, *known);
    }
    return facts;
  }

  KeyFacts describeValue(const std::string& key) const override {
    KeyFacts facts;
    const settings::SettingKey* known = settings::findSettingKey(key);
    if (known == nullptr) return facts;
    facts.type = kindInWords(known->kind);
    if (!known->required) facts.whenAbsent = std::string(known->whenAbsent);
    if (known->kind == settings::ValueKind::Listing) {
      facts.storedType = querytable::kDirectoryType;
    } else if (known->kind != settings::ValueKind::Presence) {
      facts.storedType = std::string(settings::valueKindName(known->kind));
    }
    // Where another string reads as a negative answer, no string is wrong.
    if (!known->othersAccepted) {
      facts.acceptedStrings.assign(known->accepted.begin(), known->accepted.end());
    }
    return facts;
  }

  std::vector<UnknownKey> unknownKeys() const override {
    return misspeltKeys(settings::findUnknownKeys());
  }

  std::vector<UnknownKey> misspeltKeys(
      const std::vector<settings::UnknownKey>& unknown) const override {
    std::vector<UnknownKey> misspelt;
    for (const settings::UnknownKey& each : unknown) {
      if (each.suggestion) misspelt.push_back({each.path, *each.suggestion});
    }
    return misspelt;
  }

  // A query may read a key that the set-up does not need (the end time of a steady
  // analysis): it fails for nothing when the catalogue says that none of its keys is read.
  std::string unneededBecause(const querytable::Record& record,
                              const querytable::SetupRecords& /*setup*/) const override {
    if (!record.arguments.empty()) return "";
    std::string because;
    for (const settings::SettingKey& key : settings::settingKeys()) {
      const auto& queries = key.queries;
      if (std::find(queries.begin(), queries.end(), record.query->name) == queries.end()) continue;
      if (settings::isReadHere(key.pattern)) return "";
      because = key.condition.text;
    }
    return because;
  }

  std::vector<settings::DecidingSetting> readDependsOn(const std::string& key) const override {
    return settings::decidingSettings(key);
  }
};

}  // namespace

std::vector<settings::DecidingSetting> SettingsFacts::readDependsOn(const std::string&) const {
  return {};
}

std::vector<UnknownKey> SettingsFacts::misspeltKeys(
    const std::vector<settings::UnknownKey>& /*unknown*/) const {
  return unknownKeys();
}

const SettingsFacts& catalogueSettingsFacts() {
  static const CatalogueFacts facts;
  return facts;
}

}  // namespace cosim::diagnostics
