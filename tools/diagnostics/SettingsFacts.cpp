// The facts of the settings catalogue, as check needs them: a key's type in the user's words,
// an example value, its setting strings, and the keys of the tree that look misspelt.

#include "diagnostics/SettingsFacts.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
  CatalogueFacts() = default;
  // The unknown keys of the tree, found already by a caller that needs them too.
  explicit CatalogueFacts(std::vector<settings::UnknownKey> unknown) : _unknown(std::move(unknown)) {}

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
    std::vector<UnknownKey> misspelt;
    for (const settings::UnknownKey& unknown : _unknown ? *_unknown : settings::findUnknownKeys()) {
      if (unknown.suggestion) misspelt.push_back({unknown.path, *unknown.suggestion});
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

  std::string readDependsOn(const std::string& key) const override {
    const std::vector<settings::DecidingSetting> deciding = settings::decidingSettings(key);
    return deciding.empty() ? "" : deciding.front().path;
  }

 private:
  std::optional<std::vector<settings::UnknownKey>> _unknown;
};

}  // namespace

std::string SettingsFacts::readDependsOn(const std::string&) const { return ""; }

const SettingsFacts& catalogueSettingsFacts() {
  static const CatalogueFacts facts;
  return facts;
}

std::unique_ptr<SettingsFacts> catalogueSettingsFacts(std::vector<settings::UnknownKey> unknown) {
  return std::make_unique<CatalogueFacts>(std::move(unknown));
}

}  // namespace cosim::diagnostics
