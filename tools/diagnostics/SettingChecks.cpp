// The first pass of check: the stored tree against the catalogue, key by key. The query walk
// comes after it and adds what only the queries can tell.

#include "diagnostics/SettingChecks.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cosim/AnswerOverrides.h"
#include "cosim/SettingsCatalogue.h"
#include "diagnostics/FileExamples.h"
#include "diagnostics/References.h"
#include "diagnostics/SettingPlaces.h"
#include "diagnostics/StoreErrors.h"
#include "diagnostics/Suggestions.h"
#include "diagnostics/TreeValues.h"
#include "nlohmann/json.hpp"
#include "query-table/QueryTable.h"
#include "query-table/SetupWalk.h"

namespace cosim::diagnostics {

namespace {

constexpr char kAnalysisTypeKey[] = "/Settings/AnalysisType";
constexpr char kStepsKey[] = "/Settings/NumberOfSteps";

// The keys whose queries answer an unsigned count: a negative number comes back huge.
constexpr std::string_view kCountKeys[] = {kStepsKey, "/Settings/MaximumIterations",
                                           "/Settings/MinimumIterations"};

// The levels of a transfer's directory: "/Settings/CouplingInterface/I/DataTransfer/T".
constexpr std::size_t kTransferDepth = 5;

// The raw text of a value in the file, shortened for a message.
std::string sourceText(const vorn::SourceMap& source, const std::string& key) {
  const vorn::SourceEntry* entry = source.find(key);
  // A value reached through links is written where they lead.
  if (entry == nullptr) entry = source.find(writtenKeyOf(key).key);
  if (entry == nullptr) return "";
  std::string text = source.text().substr(entry->value.offset, entry->value.length);
  if (text.size() > 40 || text.find('\n') != std::string::npos) return "";
  return text;
}

std::string numberText(double value) { return querytable::answerText(querytable::Answer(value)); }

// The transfer directory that "key" lies in, or empty.
std::string transferOf(const std::string& key) {
  const std::vector<std::string_view> levels = settings::patternLevels(key);
  if (levels.size() <= kTransferDepth || levels[1] != "CouplingInterface" ||
      levels[3] != "DataTransfer") {
    return "";
  }
  std::string transfer;
  for (std::size_t i = 0; i < kTransferDepth; ++i) transfer += "/" + std::string(levels[i]);
  return transfer;
}

// The overrides of the whole set-up that hide "known": every query that reads it is one whose
// answer they replace.
const std::vector<const settings::AnswerOverride*>& hidingOverrides(
    const settings::SettingKey& known) {
  static const auto hiding = [] {
    std::unordered_map<const settings::SettingKey*, std::vector<const settings::AnswerOverride*>>
        byKey;
    for (const settings::SettingKey& key : settings::settingKeys()) {
      for (const settings::AnswerOverride& override : settings::answerOverrides()) {
        const bool all = !override.decidingQuery.empty() && !key.queries.empty() &&
                         std::all_of(key.queries.begin(), key.queries.end(), [&](auto query) {
                           return settings::overriddenQuery(override, query) != nullptr;
                         });
        if (all) byKey[&key].push_back(&override);
      }
    }
    return byKey;
  }();
  static const std::vector<const settings::AnswerOverride*> kNone;
  const auto found = hiding.find(&known);
  return found == hiding.end() ? kNone : found->second;
}

// Whether "override" holds in the run that "setup" walked: its deciding query answered true.
bool holdsIn(const settings::AnswerOverride& override, const querytable::SetupRecords& setup) {
  const bool* holds = setup.answer<bool>(override.decidingQuery, {});
  return holds != nullptr && *holds;
}

// The first override of the whole set-up that hides "known" and holds in "setup".
const settings::AnswerOverride* overrideHiding(const settings::SettingKey& known,
                                               const querytable::SetupRecords& setup) {
  for (const settings::AnswerOverride* override : hidingOverrides(known)) {
    if (holdsIn(*override, setup)) return override;
  }
  return nullptr;
}

// The length of the directory of the entity of "pattern" that begins "key", or none where
// "key" does not begin with one. The levels of both are compared in place: every directory of
// the tree is asked about.
std::optional<std::size_t> entityLength(std::string_view pattern, std::string_view key) {
  if (pattern.empty() || pattern.front() != '/' || key.empty() || key.front() != '/') {
    return std::nullopt;
  }
  std::size_t levelStart = 1;
  std::size_t nameStart = 1;
  while (levelStart <= pattern.size()) {
    if (nameStart > key.size()) return std::nullopt;
    const std::size_t levelEnd = std::min(pattern.find('/', levelStart), pattern.size());
    const std::size_t nameEnd = std::min(key.find('/', nameStart), key.size());
    const std::string_view level = pattern.substr(levelStart, levelEnd - levelStart);
    if (!settings::isEntityLevel(level) && level != key.substr(nameStart, nameEnd - nameStart)) {
      return std::nullopt;
    }
    levelStart = levelEnd + 1;
    nameStart = nameEnd + 1;
  }
  return nameStart - 1;
}

// The directory of the entity of "pattern" that "key" lies below, or empty.
std::string entityDirectory(std::string_view pattern, const std::string& key) {
  const std::optional<std::size_t> length = entityLength(pattern, key);
  // The key lies below the entity's directory: it has a level more.
  if (!length || *length >= key.size()) return "";
  return key.substr(0, *length);
}

// Whether "directory" is the entity of an override that holds (a suppressed transfer).
bool isHiddenEntity(std::string_view directory) {
  // The levels of each override's entity, counted once: most directories have other depths.
  static const std::vector<std::pair<const settings::AnswerOverride*, std::size_t>> entities = [] {
    std::vector<std::pair<const settings::AnswerOverride*, std::size_t>> found;
    for (const settings::AnswerOverride& override : settings::answerOverrides()) {
      if (!override.entity.empty()) {
        found.emplace_back(&override, settings::patternLevels(override.entity).size());
      }
    }
    return found;
  }();
  const auto levels = static_cast<std::size_t>(std::count(directory.begin(), directory.end(), '/'));
  for (const auto& [override, depth] : entities) {
    if (depth != levels || entityLength(override->entity, directory) != directory.size()) {
      continue;
    }
    // Anything below the directory stands for what the entity holds.
    return !suppressedBecause(std::string(directory) + "/*").empty();
  }
  return false;
}

// The JSON text of the string or truth value at "key", when it is one that its key accepts.
std::string acceptedValueText(const std::string& key) {
  if (const bool* flag = storedValue<bool>(key)) return *flag ? "true" : "false";
  const std::string* text = storedValue<std::string>(key);
  const settings::SettingKey* known = settings::findSettingKey(key);
  if (text == nullptr || known == nullptr) return "";
  if (!known->accepted.empty() && !known->othersAccepted &&
      std::find(known->accepted.begin(), known->accepted.end(), *text) == known->accepted.end()) {
    return "";
  }
  return nlohmann::json(*text).dump();
}

// What the catalogue says a key's value is stored as: a type name, "Directory" for a listing,
// or empty for a key that holds anything.
std::string_view storedTypeOf(const settings::SettingKey& known) {
  switch (known.kind) {
    case settings::ValueKind::Listing:
      return querytable::kDirectoryType;
    case settings::ValueKind::Presence:
      return {};
    default:
      return settings::valueKindName(known.kind);
  }
}

template <class T>
const T& valueOf(const Database::GenericData& item) {
  return static_cast<const Database::Data<T>&>(item).value();
}

// What a listing's objects are, as its keys' places name them ("participant" for the
// placeholder "{participant}"), else as its own name says ("reference frame").
std::string entityNoun(const settings::SettingKey& listing) {
  const std::string prefix = std::string(listing.pattern) + "/{";
  for (const settings::SettingKey& key : settings::settingKeys()) {
    if (key.pattern.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view rest = key.pattern.substr(prefix.size());
    return std::string(rest.substr(0, rest.find('}')));
  }
  const std::string_view name = listing.pattern.substr(listing.pattern.rfind('/') + 1);
  std::string noun;
  for (const char letter : name) {
    if (letter >= 'A' && letter <= 'Z') {
      if (!noun.empty()) noun += ' ';
      noun += static_cast<char>(letter - 'A' + 'a');
    } else {
      noun += letter;
    }
  }
  return noun;
}

std::string withArticle(const std::string& noun) {
  const bool vowel =
      !noun.empty() && std::string_view("aeiou").find(noun.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + noun;
}

bool isUnder(std::string_view key, const std::string& directory) {
  return key.size() > directory.size() && key.compare(0, directory.size(), directory) == 0 &&
         key[directory.size()] == '/';
}

// Each item as the search for unknown keys meets it, judged against the catalogue's key that
// the search found for it; the walk goes on into every directory of its own, so that a link
// anywhere in the tree is seen.
class FirstPass : public settings::TreeVisitor {
 public:
  FirstPass(const vorn::SourceMap& source, const querytable::SetupRecords& setup)
      : _source(source), _setup(setup) {}

  TreeCheck run() {
    TreeCheck tree;
    tree.unknown = settings::findUnknownKeys(*this);
    // The run reads no value that an override hides, as it reads no unknown key.
    tree.unknown.insert(tree.unknown.end(), _overridden.begin(), _overridden.end());
    std::sort(tree.unknown.begin(), tree.unknown.end(),
              [](const settings::UnknownKey& a, const settings::UnknownKey& b) {
                return a.path < b.path;
              });
    std::vector<BrokenReference> references = brokenReferences();
    // Room for them all at once: a file full of broken references holds thousands, and the
    // findings would otherwise be copied as they grow while the references are held too.
    _found.reserve(_found.size() + references.size());
    for (BrokenReference& reference : references) {
      std::string identity = "reference:" + pointerOf(reference.diagnostic.place);
      add(std::move(identity), std::move(reference.diagnostic), std::move(reference.referencedKey));
    }
    tree.settings = std::move(_found);
    tree.holdsLinks = _holdsLinks;
    tree.links = std::move(_links);
    return tree;
  }

  bool visit(const settings::TreeItem& item) override {
    if (item.item->indirection() != nullptr) {
      _holdsLinks = true;
      _links.emplace_back(item.path);
    }
    const bool isDirectory = item.typeName == querytable::kDirectoryType;
    if (item.searched && (_passedOver.empty() || !isUnder(item.path, _passedOver))) judge(item);
    return isDirectory && !item.throughLink;
  }

 private:
  void add(std::string identity, Diagnostic diagnostic, std::string referencedKey = "") {
    const std::string why = hiddenBecause(diagnostic.place.key, _setup);
    if (!why.empty()) {
      // A suppressed transfer is judged as if it were read: it may be taken back into the run
      // by one setting. An overridden value that is only suspect matters to nobody.
      const bool suppressed = why == suppressedBecause(diagnostic.place.key);
      if (diagnostic.severity == Severity::Warning && !suppressed) return;
      diagnostic.notes.push_back(hiddenNote(why, diagnostic.severity));
      diagnostic.severity = Severity::Warning;
    }
    _found.push_back({std::move(identity), std::move(diagnostic), std::move(referencedKey)});
  }

  void wrongType(const std::string& key, std::string_view expected, std::string_view found) {
    add("type:" + key,
        wrongTypeDiagnostic(key, std::string(expected), std::string(found), _source));
  }

  void judge(const settings::TreeItem& item) {
    const std::size_t before = _found.size();
    judgeValue(item);
    // The run lists no suppressed transfer, so it reads nothing of it.
    if (item.typeName == querytable::kDirectoryType && isHiddenEntity(item.path)) {
      _overridden.push_back({std::string(item.path), std::nullopt});
    }
    if (item.known == nullptr || item.typeName == "link") return;
    if (const settings::AnswerOverride* override = hidingOverride(*item.known)) {
      _overridden.push_back({std::string(item.path), std::nullopt});
      if (_found.size() == before) overriddenValue(item, *override);
    }
  }

  // overrideHiding, found once for each key of the catalogue: it depends on the set-up alone,
  // and most items of the tree are values of a few dozen keys.
  const settings::AnswerOverride* hidingOverride(const settings::SettingKey& known) {
    const std::vector<settings::SettingKey>& keys = settings::settingKeys();
    if (_hiding.empty()) _hiding.resize(keys.size());
    std::optional<const settings::AnswerOverride*>& hiding =
        _hiding[static_cast<std::size_t>(&known - keys.data())];
    if (!hiding) hiding = overrideHiding(known, _setup);
    return *hiding;
  }

  // A value that the file sets and that the run does not use, because an override of the whole
  // set-up replaces every answer that it gives. Said once per value, where nothing else is.
  void overriddenValue(const settings::TreeItem& item, const settings::AnswerOverride& override) {
    const std::string key(item.path);
    std::vector<std::string> answers;
    for (const settings::OverriddenQuery& query : override.queries) {
      const std::vector<std::string_view>& readers = item.known->queries;
      if (std::find(readers.begin(), readers.end(), query.query) == readers.end()) continue;
      answers.push_back(query.answer.empty()
                            ? std::string(query.query) + " is not asked"
                            : std::string(query.query) + " answers " + std::string(query.answer));
    }
    const std::string deciding(override.shownAt);
    const std::string place = placeOf(_source, deciding);
    std::string note =
        quoted(nameOf(deciding)) + (place.empty() ? "" : " at " + place) + " overrides it: ";
    for (std::size_t i = 0; i < answers.size(); ++i) note += (i == 0 ? "" : ", ") + answers[i];
    Diagnostic diagnostic = warningAt(
        Rule::OverriddenValue, key,
        "the run does not use " + quoted(nameOf(key)) + ": " + std::string(override.reason),
        std::move(note));
    diagnostic.help = "remove it, or change what overrides it";
    _found.push_back({"overridden:" + key, std::move(diagnostic), ""});
  }

  void judgeValue(const settings::TreeItem& item) {
    const std::string_view typeName = item.typeName;
    const std::string_view storedType =
        item.known == nullptr ? std::string_view() : storedTypeOf(*item.known);
    if (typeName == querytable::kDirectoryType) {
      // A value's key that holds an object: what lies below is not judged.
      if (!storedType.empty() && storedType != typeName) {
        wrongType(std::string(item.path), storedType, typeName);
        _passedOver = std::string(item.path);
      }
      return;
    }
    // A link is followed by the queries, and judged where it leads.
    if (typeName == "link") return;
    if (item.known == nullptr) {
      if (!settings::isDescribedDirectory(item.path)) return;
      const std::string path(item.path);
      const settings::SettingKey* listing =
          settings::findSettingKey(path.substr(0, path.rfind('/')));
      if (listing != nullptr && listing->kind == settings::ValueKind::Listing) {
        // The listing names only the objects here: the value is passed over, like a note. A
        // query that reaches it by name makes it a value of the wrong type (Diagnose.cpp).
        add("type:" + path,
            warningAt(Rule::NotAnEntity, path,
                      quoted(nameOf(path)) + " is not " + withArticle(entityNoun(*listing)) +
                          ": the run lists only objects here"));
      } else {
        wrongType(path, querytable::kDirectoryType, typeName);
      }
      return;
    }
    if (storedType.empty()) return;
    // The listing names the stored type: the value is read once, as that type.
    if (typeName != storedType) {
      wrongType(std::string(item.path), storedType, typeName);
    } else if (typeName == storedTypeName(static_cast<const std::string*>(nullptr))) {
      checkString(item.path, valueOf<std::string>(*item.item), *item.known);
    } else if (typeName == storedTypeName(static_cast<const int*>(nullptr))) {
      const int count = valueOf<int>(*item.item);
      if (!checkCount(item.path, count)) checkSensible(item.path, *item.known, count);
    } else if (typeName == storedTypeName(static_cast<const double*>(nullptr))) {
      const double number = valueOf<double>(*item.item);
      checkNumber(item.path, number);
      checkSensible(item.path, *item.known, number);
    } else if (item.known->sensible && item.known->sensible->fewestItems > 0 &&
               typeName == storedTypeName(static_cast<const std::vector<std::string>*>(nullptr))) {
      checkItems(item.path, *item.known, valueOf<std::vector<std::string>>(*item.item).size());
    }
  }

  // Whether "known"'s sensible values are asked for at "key" in this set-up.
  static const settings::SensibleValues* sensibleValuesHere(std::string_view key,
                                                            const settings::SettingKey& known) {
    if (!known.sensible || !settings::isReadHere(key) ||
        !settings::testsPassHere(known.sensible->when, key)) {
      return nullptr;
    }
    return &*known.sensible;
  }

  void checkSensible(std::string_view key, const settings::SettingKey& known, double value) {
    const settings::SensibleValues* sensible = sensibleValuesHere(key, known);
    if (sensible == nullptr || isSensible(*sensible, value)) return;
    const std::string path(key);
    const bool integer = known.kind == settings::ValueKind::Int;
    const std::string text =
        integer ? std::to_string(static_cast<long long>(value)) : numberText(value);
    addImplausible(path, *sensible, quoted(nameOf(path)) + " is " + text,
                   "write a value " + sensibleRangeText(*sensible, integer));
  }

  void checkItems(std::string_view key, const settings::SettingKey& known, std::size_t items) {
    const settings::SensibleValues* sensible = sensibleValuesHere(key, known);
    if (sensible == nullptr || items >= sensible->fewestItems) return;
    const std::string path(key);
    const std::string fewest = std::to_string(sensible->fewestItems);
    addImplausible(
        path, *sensible,
        quoted(nameOf(path)) +
            (items == 0 ? " is empty"
                        : " lists " + std::to_string(items) + (items == 1 ? " item" : " items")),
        "list at least " + (sensible->fewestItems == 1 ? "one item" : fewest + " items"));
  }

  void addImplausible(const std::string& key, const settings::SensibleValues& sensible,
                      const std::string& what, std::string help) {
    Diagnostic diagnostic;
    diagnostic.severity = sensible.stopsTheRun ? Severity::Error : Severity::Warning;
    diagnostic.rule = Rule::ImplausibleValue;
    diagnostic.place = {key};
    diagnostic.message = what + ": " + std::string(sensible.otherwise);
    diagnostic.help = std::move(help);
    add("plausible:" + key, std::move(diagnostic));
  }

  void checkString(std::string_view key, const std::string& value,
                   const settings::SettingKey& known) {
    const std::vector<std::string_view>& accepted = known.accepted;
    if (accepted.empty()) return;
    if (std::find(accepted.begin(), accepted.end(), value) != accepted.end()) return;
    const std::string path(key);
    const std::vector<std::string> strings(accepted.begin(), accepted.end());
    // Where the run reads another string as something else, that is legal but likely meant
    // otherwise.
    if (!known.otherStrings.empty()) {
      add("string:" + path, otherStringDiagnostic(path, value, strings, known.otherStrings));
      return;
    }
    if (known.othersAccepted) return;
    add("string:" + path, unacceptedDiagnostic(path, value, strings));
  }

  // Judges a count; true when it found the count negative, which says all there is to say.
  bool checkCount(std::string_view key, int count) {
    const bool isCount =
        std::find(std::begin(kCountKeys), std::end(kCountKeys), key) != std::end(kCountKeys);
    if (isCount && count < 0) {
      const std::string path(key);
      Diagnostic diagnostic;
      diagnostic.rule = Rule::NegativeCount;
      diagnostic.place = {path};
      diagnostic.message = quoted(nameOf(path)) + " is " + std::to_string(count) +
                           ": its query reads a count without a sign and answers " +
                           std::to_string(static_cast<unsigned int>(count));
      diagnostic.help = "write a count of 0 or more";
      add("plausible:" + path, std::move(diagnostic));
      return true;
    }
    if (key == kStepsKey && count == 0) {
      const std::string* analysis = storedValue<std::string>(kAnalysisTypeKey);
      if (analysis == nullptr || *analysis != "Transient") return false;
      warn(Rule::NoTimeSteps, std::string(key),
           "a transient analysis of 0 steps runs no time step");
    }
    return false;
  }

  // The name is compared first: few numbers are any of these, and finding the transfer
  // builds its key.
  void checkNumber(std::string_view key, double value) {
    const std::string_view name = key.substr(key.rfind('/') + 1);
    const auto inTransfer = [&] { return !transferOf(std::string(key)).empty(); };
    if (name == "RelaxationFactor" && !(value > 0.0 && value <= 1.0) && inTransfer()) {
      warn(Rule::RelaxationFactor, std::string(key),
           "the relaxation factor " + numberText(value) + " is not in (0, 1]",
           "1 takes the new values as they are; smaller factors damp them");
    } else if (name == "ConvergenceTarget" && !(value > 0.0) && inTransfer()) {
      warn(Rule::ConvergenceTarget, std::string(key),
           "the convergence target " + numberText(value) +
               " is not positive, so the transfer never converges");
    } else if (name == "PoorIntersectionThreshold" && !(value >= 0.0 && value <= 1.0)) {
      warn(Rule::PoorIntersectionThreshold, std::string(key),
           "the poor-intersection threshold " + numberText(value) + " is outside [0, 1]",
           "it is the fraction of a side's area that must intersect the other side");
    }
  }

  void warn(Rule rule, const std::string& key, std::string message, std::string note = "") {
    add("plausible:" + key, warningAt(rule, key, std::move(message), std::move(note)));
  }

  const vorn::SourceMap& _source;
  const querytable::SetupRecords& _setup;
  std::vector<SettingFinding> _found;
  // A directory where a value belongs, whose items the search still meets.
  std::string _passedOver;
  bool _holdsLinks = false;
  std::vector<std::string> _links;
  // The known values that an override hides.
  std::vector<settings::UnknownKey> _overridden;
  // By key of the catalogue, the override that hides it, once found.
  std::vector<std::optional<const settings::AnswerOverride*>> _hiding;
};

}  // namespace

TreeCheck checkTree(const vorn::SourceMap& source, const querytable::SetupRecords& setup) {
  return FirstPass(source, setup).run();
}

std::string suppressedBecause(const std::string& key) {
  for (const settings::AnswerOverride& override : settings::answerOverrides()) {
    if (override.entity.empty()) continue;
    const std::string entity = entityDirectory(override.entity, key);
    if (entity.empty()) continue;
    const std::string deciding =
        entity + std::string(override.when.key.substr(override.entity.size()));
    if (key == deciding) continue;
    if ((acceptedValueText(deciding) == override.when.value) == override.when.holds) {
      return std::string(override.reason);
    }
  }
  return "";
}

std::string hiddenNote(const std::string& why, Severity severity) {
  return "no query reads it while " + why +
         (severity == Severity::Error ? "; it is an error once it is read" : "");
}

std::string hiddenBecause(const std::string& key, const querytable::SetupRecords& setup) {
  std::string suppressed = suppressedBecause(key);
  if (!suppressed.empty()) return suppressed;
  if (const settings::SettingKey* known = settings::findSettingKey(key)) {
    if (const settings::AnswerOverride* override = overrideHiding(*known, setup)) {
      return std::string(override->reason);
    }
  }
  for (const settings::DecidingSetting& decider : settings::decidingSettings(key)) {
    const std::string held = acceptedValueText(decider.path);
    if (held.empty()) continue;
    const bool read = (held == decider.test->value) == decider.test->holds;
    if (!read) return quoted(nameOf(decider.path)) + " is " + held;
  }
  return "";
}

Diagnostic wrongTypeDiagnostic(const std::string& key, const std::string& expected,
                               const std::string& found, const vorn::SourceMap& source) {
  Diagnostic diagnostic;
  diagnostic.rule = Rule::WrongType;
  diagnostic.place = {key};
  const std::string raw = sourceText(source, key);
  std::string foundText = typeInWords(found);
  if (!raw.empty()) {
    if (found == "string") {
      foundText = "the string " + raw;
    } else if (found == "int") {
      foundText = "the integer " + raw;
    } else if (found == "double") {
      foundText = "the real number " + raw;
    } else if (found == "bool") {
      foundText = raw;
    }
  }
  diagnostic.message =
      quoted(nameOf(key)) + ": expected " + typeInWords(expected) + ", found " + foundText;
  const bool numeric = expected == "int" || expected == "double";
  if (found == "string" && raw.size() > 2) {
    const std::string inside = raw.substr(1, raw.size() - 2);
    const bool number =
        !inside.empty() && inside.find_first_not_of("+-0123456789.eE") == std::string::npos;
    if ((numeric && number) || (expected == "bool" && (inside == "true" || inside == "false"))) {
      diagnostic.help = "write " + inside + " without the quotes";
      diagnostic.replacement = inside;
    }
  } else if (expected == "double" && found == "int" && !raw.empty()) {
    diagnostic.help = "write " + raw + ".0: a number without a fraction is an integer";
    diagnostic.replacement = raw + ".0";
  } else if (expected == "string" && !raw.empty() && found != querytable::kDirectoryType) {
    diagnostic.help = "write it in quotes: " + quoted(raw);
    diagnostic.replacement = quoted(raw);
  }
  return diagnostic;
}

bool isSensible(const settings::SensibleValues& sensible, double value) {
  if (sensible.least &&
      (sensible.leastExcluded ? !(value > *sensible.least) : !(value >= *sensible.least))) {
    return false;
  }
  return !(sensible.greatest && (sensible.greatestExcluded ? !(value < *sensible.greatest)
                                                           : !(value <= *sensible.greatest)));
}

std::string sensibleRangeText(const settings::SensibleValues& sensible, bool integer) {
  const auto text = [integer](double bound) {
    return integer ? std::to_string(static_cast<long long>(bound)) : numberText(bound);
  };
  if (sensible.least && sensible.greatest) {
    return std::string("in ") + (sensible.leastExcluded ? "(" : "[") + text(*sensible.least) +
           ", " + text(*sensible.greatest) + (sensible.greatestExcluded ? ")" : "]");
  }
  if (sensible.least) {
    return sensible.leastExcluded ? "above " + text(*sensible.least)
                                  : "of " + text(*sensible.least) + " or more";
  }
  if (sensible.greatest) {
    return sensible.greatestExcluded ? "below " + text(*sensible.greatest)
                                     : "of " + text(*sensible.greatest) + " or less";
  }
  return "";
}

Diagnostic otherStringDiagnostic(const std::string& key, const std::string& value,
                                 const std::vector<std::string>& accepted,
                                 std::string_view readAs) {
  Diagnostic diagnostic;
  diagnostic.severity = Severity::Warning;
  diagnostic.rule = Rule::OtherSettingString;
  diagnostic.place = {key};
  diagnostic.message = quoted(nameOf(key)) + ": " + quoted(value) +
                       " is none of its setting strings, so " + std::string(readAs);
  diagnostic.notes.push_back("accepted: " + quotedList(accepted));
  diagnostic.suggestion = closestMatch(value, accepted);
  return diagnostic;
}

Diagnostic unacceptedDiagnostic(const std::string& key, const std::string& value,
                                const std::vector<std::string>& accepted) {
  Diagnostic diagnostic;
  diagnostic.rule = Rule::UnacceptedSettingString;
  diagnostic.place = {key};
  diagnostic.message = quoted(nameOf(key)) + " does not accept " + quoted(value);
  diagnostic.notes.push_back("accepted: " + quotedList(accepted));
  const std::optional<std::string> implied = impliedSettingString(key);
  diagnostic.suggestion = implied && *implied != value ? implied : closestMatch(value, accepted);
  return diagnostic;
}

}  // namespace cosim::diagnostics
