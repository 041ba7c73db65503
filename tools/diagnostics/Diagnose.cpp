// Judges every stored setting on its own first, then traces each failing query to the
// setting that makes it fail. A failing query names what it fails on as data (a key, a
// refused value); many queries fail for one setting, and they are listed under it.

#include "diagnostics/Diagnose.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cosim/SettingsCatalogue.h"
#include "diagnostics/CouplingRules.h"
#include "diagnostics/LinkProblems.h"
#include "diagnostics/SettingChecks.h"
#include "diagnostics/StoreErrors.h"
#include "diagnostics/Suggestions.h"
#include "diagnostics/SuspectValues.h"
#include "diagnostics/TreeValues.h"
#include "nlohmann/json.hpp"
#include "vorn/Database.h"
#include "vorn/SettingsFile.h"

namespace cosim::diagnostics {

namespace {

// The directory of the entity that a record belongs to.
std::string entityKey(const querytable::Record& record) {
  // Each scope entry appends its levels in turn, so participant FSI followed by region Wall gives
  // "/Settings/CouplingParticipant/FSI/Region/Wall". The scope therefore has to run from the outer
  // entity to the inner one; an empty scope leaves "/Settings".
  std::string key = "/Settings";
  for (const querytable::ScopeEntry& entry : record.scope) {
    switch (entry.kind) {
      case querytable::EntityKind::Participant:
        key += "/CouplingParticipant/" + entry.name;
        break;
      case querytable::EntityKind::Region:
        key += "/Region/" + entry.name;
        break;
      case querytable::EntityKind::Variable:
        key += "/Variable/" + entry.name;
        break;
      case querytable::EntityKind::Interface:
        key += "/CouplingInterface/" + entry.name;
        break;
      case querytable::EntityKind::Transfer:
        key += "/DataTransfer/" + entry.name;
        break;
      // A kind without a directory here adds nothing, so the key stays at the entity around it.
      default:
        break;
    }
  }
  return key;
}

// The first level on the way to "key" that the tree lacks: the key itself, or a directory
// that would hold it.
std::string firstMissing(const std::string& key) {
  // Climbs from the key until a parent exists. With only "/Settings" stored, "/Settings/A/B"
  // yields "/Settings/A". The key itself is not tested, so a caller must already know that it is
  // absent.
  std::string first = key;
  for (std::string present = parentOf(key); !present.empty() && !Database().exists(present);
       present = parentOf(present)) {
    first = present;
  }
  return first;
}

// The keys of the record's entity that its query reads, as the catalogue knows them.
std::vector<std::pair<std::string, const settings::SettingKey*>> keysRead(
    const querytable::Record& record) {
  std::vector<std::pair<std::string, const settings::SettingKey*>> keys;
  const std::string entity = entityKey(record);
  for (const settings::SettingKey& known : settings::settingKeys()) {
    if (std::find(known.queries.begin(), known.queries.end(), record.query->name) ==
        known.queries.end()) {
      continue;
    }
    for (const std::string& name :
         settings::levelNames(settings::patternLevels(known.pattern).back())) {
      std::string key = entity + "/" + name;
      if (settings::findSettingKey(key) == &known) keys.emplace_back(std::move(key), &known);
    }
  }
  return keys;
}

// The required key of the record's entity that its query reads and the tree lacks, if any.
std::optional<std::string> absentRequiredKey(const querytable::Record& record) {
  for (const auto& [key, known] : keysRead(record)) {
    if (known->required && !Database().exists(key)) return key;
  }
  return std::nullopt;
}

// The names of the keys directly under "directory" that the current tree must hold there.
std::vector<std::string> requiredNamesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const std::string& name : settings::knownNames(directory)) {
    const std::string key = directory + "/" + name;
    const settings::SettingKey* known = settings::findSettingKey(key);
    if (known != nullptr && known->required && settings::isReadHere(key)) names.push_back(name);
  }
  return names;
}

// "{\"FaceAlignment\": \"ProgramControlled\", ...}": the keys "names" of "directory", each
// with its example; empty when one has none.
std::string examplesOf(const std::string& directory, const std::vector<std::string>& names,
                       const SettingsFacts& facts) {
  nlohmann::json object = nlohmann::json::object();
  for (const std::string& name : names) {
    const std::string example = facts.describe(directory + "/" + name).example;
    if (example.empty()) return "";
    object[name] = nlohmann::json::parse(example);
  }
  return object.dump();
}

// Whether "key" is "root" or lies below it.
bool isUnder(const std::string& key, const std::string& root) {
  return key == root || (key.size() > root.size() && key.compare(0, root.size(), root) == 0 &&
                         key[root.size()] == '/');
}

// A link's own problem is told at the link.
bool isAboutALink(const Diagnostic& diagnostic) {
  return diagnostic.rule == Rule::DanglingLink || diagnostic.rule == Rule::LinkCycle;
}

// "identity", about the key or pointer of "from" after its kind, made about "to".
std::string movedIdentity(const std::string& identity, const Place& from, const Place& to) {
  const std::size_t about = identity.find(':') + 1;
  for (const auto& [was, now] :
       {std::pair(from.key, to.key), std::pair(pointerOf(from), pointerOf(to))}) {
    if (identity.compare(about, was.size(), was) == 0) {
      return identity.substr(0, about) + now + identity.substr(about + was.size());
    }
  }
  return identity;
}

class Diagnoser {
 public:
  Diagnoser(const querytable::SetupRecords& setup, const vorn::SourceMap& source,
            const SettingsFacts& facts)
      : _setup(setup), _source(source), _facts(facts) {}

  Findings run() {
    TreeCheck tree = checkTree(_source, _setup);
    _holdsLinks = tree.holdsLinks;
    for (const std::string& link : tree.links) {
      const std::string written = writtenKeyOf(parentOf(link)).key + "/" + nameOf(link);
      _linkTargets.emplace(written, writtenKeyOf(link).key);
    }
    _diagnostics.reserve(tree.settings.size());
    for (SettingFinding& finding : tree.settings) {
      const std::size_t index = add(finding.identity, std::move(finding.diagnostic));
      // A key referenced twice leads to the reference found first.
      if (!finding.referencedKey.empty()) {
        _references.emplace(finding.referencedKey, std::pair(_references.size(), index));
      }
    }
    // Their diagnostics are moved out, but a file full of mistakes leaves thousands of empty
    // findings behind, held until the run ends at its fullest.
    tree.settings = std::vector<SettingFinding>();
    for (const UnknownKey& unknown : _facts.misspeltKeys(tree.unknown)) {
      const std::size_t cause = add("unknown:" + unknown.key, misspeltKey(unknown));
      _misspelt.emplace(std::pair(parentOf(unknown.key), unknown.suggestion),
                        std::pair(nameOf(unknown.key), cause));
    }
    for (const querytable::Record& record : _setup.records()) {
      if (record.error && _facts.unneededBecause(record, _setup).empty()) attribute(record);
    }
    judgeUnlistedTransfers();
    for (Diagnostic& diagnostic : suspectValues(_setup, tree.holdsLinks)) {
      // The identity is taken before the diagnostic is moved into the findings.
      std::string identity = "suspect:" + pointerOf(diagnostic.place);
      add(identity, std::move(diagnostic));
    }
    // What nothing feeds or couples is judged on a set-up without errors: the transfer or the
    // interface meant may be the one in error.
    const bool errorFound =
        std::any_of(_diagnostics.begin(), _diagnostics.end(),
                    [](const Diagnostic& found) { return found.severity == Severity::Error; });
    for (Diagnostic& diagnostic : couplingProblems(_setup, !errorFound)) {
      std::string identity =
          "coupling:" + std::string(ruleId(diagnostic.rule)) + ":" + pointerOf(diagnostic.place);
      add(identity, std::move(diagnostic));
    }

    Findings findings;
    findings.file = _source.sourceName();
    findings.unknownKeys = std::move(tree.unknown);
    for (std::size_t i = 0; i < _diagnostics.size(); ++i) {
      Diagnostic& diagnostic = _diagnostics[i];
      if (!diagnostic.queries.empty()) diagnostic.notes.push_back(queriesNote(diagnostic.queries));
      const std::vector<std::string> links = linksLeadingTo(diagnostic);
      if (!links.empty()) diagnostic.notes.push_back("reached through " + linksAt(links));
      locate(diagnostic, _source);
    }
    std::stable_sort(_diagnostics.begin(), _diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.offset < b.offset; });
    findings.diagnostics = std::move(_diagnostics);
    return findings;
  }

 private:
  // Where "key" is written: a value reached through links is told where it is written, once
  // for every way to it.
  WrittenKey writtenKey(const std::string& key) const {
    return _holdsLinks ? writtenKeyOf(key) : WrittenKey{key, {}};
  }

  // The index of the diagnostic of "identity" (a kind and the key or pointer it is about, as
  // "string:/Settings/..."), added from "diagnostic" the first time.
  std::size_t add(std::string identity, Diagnostic diagnostic) {
    const WrittenKey written = isAboutALink(diagnostic) ? WrittenKey{diagnostic.place.key, {}}
                                                        : writtenKey(diagnostic.place.key);
    if (!written.links.empty()) {
      Place place = diagnostic.place;
      place.key = written.key;
      identity = movedIdentity(identity, diagnostic.place, place);
      diagnostic.place = std::move(place);
    }
    const auto found = _causes.find(identity);
    if (found != _causes.end()) return found->second;
    // A cause that only a transfer which the run does not read has is told as a warning.
    if (!_hidden.empty()) {
      std::string note = hiddenNote(_hidden, diagnostic.severity);
      diagnostic.notes.push_back(note);
      diagnostic.severity = Severity::Warning;
      _hiddenCauses.emplace(_diagnostics.size(), std::move(note));
    }
    _diagnostics.push_back(std::move(diagnostic));
    _causes.emplace(std::move(identity), _diagnostics.size() - 1);
    return _diagnostics.size() - 1;
  }

  // A key that no query reads and that resembles a known one: the run loses the setting
  // meant when that key is absent beside it, and takes its default or fails without it.
  Diagnostic misspeltKey(const UnknownKey& unknown) const {
    Diagnostic diagnostic;
    diagnostic.severity = Severity::Warning;
    diagnostic.rule = Rule::UnknownKey;
    diagnostic.place = {unknown.key, std::nullopt, true};
    diagnostic.message = "no query reads the key " + quoted(nameOf(unknown.key));
    if (unknown.suggestion.empty()) return diagnostic;
    diagnostic.suggestion = unknown.suggestion;
    const std::string meant = parentOf(unknown.key) + "/" + unknown.suggestion;
    if (Database().exists(meant)) return diagnostic;
    const std::string why = hiddenBecause(meant, _setup);
    const std::string whenAbsent = _facts.describeValue(meant).whenAbsent;
    if (!whenAbsent.empty()) {
      diagnostic.message = quoted(nameOf(unknown.key)) +
                           " is not a known key, so the run uses the default of " +
                           quoted(unknown.suggestion) + ": " + whenAbsent;
    } else if (settings::isDescribedDirectory(meant)) {
      diagnostic.message = quoted(nameOf(unknown.key)) + " is not a known key, so the run reads " +
                           "nothing of " + quoted(unknown.suggestion);
    } else {
      // A required key: the queries that fail without it tell it.
      return diagnostic;
    }
    if (why.empty()) {
      diagnostic.severity = Severity::Error;
    } else {
      diagnostic.notes.push_back(hiddenNote(why, Severity::Error));
    }
    return diagnostic;
  }

  // The transfers that the walk passed over, judged as the walk would: a suppressed one with
  // warnings, as it may be taken back into the run by one setting, and those of an interface
  // whose listing failed as if it had not.
  void judgeUnlistedTransfers() {
    std::vector<querytable::TransferName> unlisted;
    for (const std::string& interface : childDirectories("/Settings/CouplingInterface")) {
      for (const std::string& transfer :
           childDirectories(querytable::kInterfaceRoot + interface + "/DataTransfer")) {
        if (_setup.find("getTransferDisplayName", {interface, transfer}) == nullptr) {
          unlisted.emplace_back(interface, transfer);
        }
      }
    }
    if (unlisted.empty()) return;
    // The records of one transfer at a time are kept: the walk reads nothing back from them.
    querytable::RecordList records;
    const querytable::RecordKeeper keep =
        [&](querytable::Record&& record) -> const querytable::Record& {
      if (records.empty() || !(records.back().scope == record.scope)) {
        records.clear();
        _hidden = suppressedBecause(entityKey(record) + "/DisplayName");
      }
      records.push_back(std::move(record));
      const querytable::Record& kept = records.back();
      if (kept.error && _facts.unneededBecause(kept, _setup).empty()) attribute(kept);
      return kept;
    };
    querytable::walkTransfers(unlisted, keep);
    _hidden.clear();
  }

  // The links whose target holds the place of "diagnostic", in ascending order of their keys.
  std::vector<std::string> linksLeadingTo(const Diagnostic& diagnostic) const {
    std::vector<std::string> links;
    if (isAboutALink(diagnostic)) return links;
    for (const auto& [link, target] : _linkTargets) {
      if (isUnder(diagnostic.place.key, target)) links.push_back(link);
    }
    return links;
  }

  std::optional<std::size_t> known(const std::string& kind, const std::string& key) const {
    const auto found = _causes.find(kind + writtenKey(key).key);
    return found == _causes.end() ? std::nullopt : std::optional<std::size_t>(found->second);
  }

  void listUnder(std::size_t cause, const querytable::Record& record) {
    Diagnostic& diagnostic = _diagnostics[cause];
    if (diagnostic.libraryMessage.empty()) diagnostic.libraryMessage = record.error->message;
    // The run asks nothing of a suppressed transfer: no query of it fails.
    if (!_hidden.empty()) return;
    const auto hidden = _hiddenCauses.find(cause);
    if (hidden != _hiddenCauses.end()) {
      diagnostic.severity = Severity::Error;
      auto& notes = diagnostic.notes;
      notes.erase(std::remove(notes.begin(), notes.end(), hidden->second), notes.end());
      _hiddenCauses.erase(hidden);
    }
    diagnostic.queries.push_back(callText(record));
  }

  // The diagnostic of a setting that the record's query reads in its entity and that the
  // first pass judged wrong: a query that fails without naming a key fails because of it.
  std::optional<std::size_t> judgedSettingRead(const querytable::Record& record) const {
    for (const auto& read : keysRead(record)) {
      for (const char* kind : {"plausible:", "string:", "type:"}) {
        if (const std::optional<std::size_t> cause = known(kind, read.first)) return cause;
      }
    }
    return std::nullopt;
  }

  void attribute(const querytable::Record& record) {
    if (const std::optional<StoreError> error = readStoreError(*record.error)) {
      switch (error->kind) {
        case StoreError::Kind::Missing:
          return listUnder(causeOfMissing(error->key), record);
        case StoreError::Kind::WrongType:
          return listUnder(
              add("type:" + error->key,
                  wrongTypeDiagnostic(error->key, error->expected, error->found, _source)),
              record);
        case StoreError::Kind::UnsupportedString:
          return listUnder(
              add("string:" + error->key,
                  unacceptedDiagnostic(error->key, error->value,
                                       _facts.describeValue(error->key).acceptedStrings)),
              record);
      }
    }
    if (const std::optional<std::size_t> cause = judgedSettingRead(record)) {
      return listUnder(*cause, record);
    }
    // A query that says in words alone that its required key is absent.
    if (const std::optional<std::string> absent = absentRequiredKey(record)) {
      return listUnder(causeOfMissing(*absent), record);
    }
    const std::string& message = record.error->message;
    Diagnostic diagnostic;
    diagnostic.rule = Rule::QueryFailure;
    diagnostic.place = {entityKey(record)};
    diagnostic.message = std::string(record.query->name) + " fails: " + message;
    listUnder(add("query:" + entityKey(record) + ":" + message, std::move(diagnostic)), record);
  }

  // The diagnostic that a query failing for the absent "key" is listed under: a broken
  // reference that leads there, the refused setting that decides whether the key is read, a
  // misspelling of the key, or else the missing key itself.
  // "key" as the queries read it: the store names a key reached through links where they
  // lead, which the catalogue may not describe.
  std::string readKeyOf(const std::string& key) const {
    if (settings::findSettingKey(key) != nullptr) return key;
    for (const auto& [link, target] : _linkTargets) {
      if (!isUnder(key, target)) continue;
      std::string read = link + key.substr(target.size());
      if (settings::findSettingKey(read) != nullptr) return read;
    }
    return key;
  }

  std::size_t causeOfMissing(const std::string& storeKey) {
    const std::string key = readKeyOf(storeKey);
    if (const std::optional<std::size_t> cause = referenceLeadingTo(key)) return *cause;
    // A value where the way to the key needs an object.
    for (std::string level = key; !level.empty(); level = parentOf(level)) {
      const std::optional<std::size_t> cause = known("type:", level);
      if (!cause) continue;
      Diagnostic& found = _diagnostics[*cause];
      if (found.rule == Rule::NotAnEntity) {
        // A value that its listing passes over, which a query reaches by its name: no note.
        const Database::GenericData* item = Database().item(level);
        const std::string stored = item == nullptr ? "" : std::string(item->type());
        found = wrongTypeDiagnostic(level, querytable::kDirectoryType, stored, _source);
      }
      return *cause;
    }
    for (const settings::DecidingSetting& decider : _facts.readDependsOn(key)) {
      if (const std::optional<std::size_t> cause = decidingCause(decider, key)) return *cause;
    }
    const std::string first = firstMissing(key);
    const auto misspelt = _misspelt.find(std::pair(parentOf(first), nameOf(first)));
    if (misspelt != _misspelt.end()) {
      const auto& [written, cause] = misspelt->second;
      Diagnostic& diagnostic = _diagnostics[cause];
      const std::string why = _hidden.empty() ? hiddenBecause(first, _setup) : _hidden;
      if (why.empty()) {
        diagnostic.severity = Severity::Error;
      } else if (diagnostic.severity == Severity::Warning) {
        const std::string note = hiddenNote(why, Severity::Error);
        auto& notes = diagnostic.notes;
        if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(note);
      }
      diagnostic.message =
          quoted(written) + " is not a known key; " + quoted(nameOf(first)) + " is required here";
      return cause;
    }
    // Where a whole directory is missing, its absence is the one cause.
    if (const std::optional<std::size_t> cause = known("missing:", first)) {
      mergeMissing(*cause, key, first);
      return *cause;
    }
    const std::size_t cause = add("missing:" + first, missingKey(key, first));
    if (first != key) _missingBelow.emplace(cause, key);
    return cause;
  }

  // The diagnostic of the setting "decider" that decides whether "key" is read, when it is why
  // the key is read: a refused value, or one that the run reads as something else and whose
  // string meant would have the key left unread.
  std::optional<std::size_t> decidingCause(const settings::DecidingSetting& decider,
                                           const std::string& key) {
    for (const char* kind : {"string:", "type:", "missing:"}) {
      const std::optional<std::size_t> cause = known(kind, decider.path);
      if (!cause) continue;
      Diagnostic& diagnostic = _diagnostics[*cause];
      if (diagnostic.rule != Rule::OtherSettingString) return cause;
      if (!diagnostic.suggestion) return std::nullopt;
      const bool meantHolds = nlohmann::json(*diagnostic.suggestion).dump() == decider.test->value;
      if (meantHolds == decider.test->holds) return std::nullopt;
      // The run fails because of the string: it is an error, and says how.
      if (diagnostic.severity == Severity::Warning && _hidden.empty()) {
        diagnostic.severity = Severity::Error;
        diagnostic.notes.push_back("so the run reads " + quoted(nameOf(key)) + ", and " +
                                   quoted(nameOf(parentOf(key))) + " has none");
      }
      return cause;
    }
    return std::nullopt;
  }

  // Lists "key", missing with the directory "first" that would hold it, under the diagnostic
  // of that directory. One told for a key below it tells the directory once a second key
  // fails for it, with the keys that the directory needs.
  void mergeMissing(std::size_t cause, const std::string& key, const std::string& first) {
    const auto below = _missingBelow.find(cause);
    if (below == _missingBelow.end() || below->second == key) return;
    _missingBelow.erase(below);
    Diagnostic& diagnostic = _diagnostics[cause];
    const Diagnostic directory = missingKey(first, first);
    diagnostic.place = {writtenKey(directory.place.key).key};
    diagnostic.message = directory.message;
    diagnostic.help = directory.help;
    diagnostic.replacement = directory.replacement;
    diagnostic.notes.clear();
    const std::vector<std::string> names = requiredNamesIn(first);
    if (!names.empty()) {
      diagnostic.notes.push_back(quoted(nameOf(first)) + " holds " + quotedList(names));
      const std::string examples = examplesOf(first, names, _facts);
      if (!examples.empty()) {
        diagnostic.help = "add " + quoted(nameOf(first)) + ": " + examples;
        diagnostic.replacement = examples;
      }
    }
    const auto hidden = _hiddenCauses.find(cause);
    if (hidden != _hiddenCauses.end()) diagnostic.notes.push_back(hidden->second);
  }

  // The broken reference found first of those that lead to "key" or to a directory above it.
  std::optional<std::size_t> referenceLeadingTo(const std::string& key) const {
    std::optional<std::pair<std::size_t, std::size_t>> first;
    for (std::string level = key; !level.empty(); level = parentOf(level)) {
      const auto found = _references.find(level);
      if (found != _references.end() && (!first || found->second.first < first->first)) {
        first = found->second;
      }
    }
    return first ? std::optional<std::size_t>(first->second) : std::nullopt;
  }

  Diagnostic missingKey(const std::string& key, const std::string& first) const {
    // The innermost object of the file on the way to the key.
    const std::string present = parentOf(first);
    Diagnostic diagnostic;
    diagnostic.rule = Rule::MissingKey;
    diagnostic.place = {key};
    const std::string where = present.empty() ? "the top-level object" : quoted(nameOf(present));
    diagnostic.message = "missing key " + quoted(nameOf(first)) + " in " + where;
    if (first != key) {
      diagnostic.message += ", with " + quoted(key.substr(first.size() + 1)) + " in it";
    }
    const KeyFacts facts = _facts.describe(key);
    if (!facts.type.empty())
      diagnostic.notes.push_back(quoted(nameOf(key)) + " holds " + facts.type);
    if (!facts.example.empty()) {
      diagnostic.help = "add " + quoted(nameOf(key)) + ": " + facts.example;
      diagnostic.replacement = facts.example;
    } else {
      diagnostic.help = "add " + quoted(nameOf(key)) + " to " + where;
    }
    return diagnostic;
  }

  const querytable::SetupRecords& _setup;
  const vorn::SourceMap& _source;
  const SettingsFacts& _facts;
  std::vector<Diagnostic> _diagnostics;
  std::map<std::string, std::size_t> _causes;
  // Each referenced key that a broken reference leads to: the order in which it was found,
  // and its diagnostic.
  std::map<std::string, std::pair<std::size_t, std::size_t>> _references;
  // Each misspelt key by its directory and the key it was meant to be (the first of them
  // where several were): the name as written, and its diagnostic.
  std::map<std::pair<std::string, std::string>, std::pair<std::string, std::size_t>> _misspelt;
  // The key below a directory that the file lacks, which the directory's diagnostic tells
  // while it is the only one.
  std::map<std::size_t, std::string> _missingBelow;
  // Why the records being told are not read by the run, while they are; empty otherwise.
  std::string _hidden;
  // The diagnostics that only such records have, and that are warnings for it, with the note
  // that says why.
  std::map<std::size_t, std::string> _hiddenCauses;
  // Each link of the tree and the key, as written, that it leads to.
  std::map<std::string, std::string> _linkTargets;
  bool _holdsLinks = false;
};

}  // namespace

// causesByCall() uses this exact text as its map key, so lookups must spell a call the same way. A
// call without arguments ends in "()".
std::string callText(const querytable::Record& record) {
  std::string text(record.query->name);
  text += "(";
  for (std::size_t i = 0; i < record.arguments.size(); ++i) {
    if (i > 0) text += ", ";
    text += record.arguments[i];
  }
  return text + ")";
}

void locate(Diagnostic& diagnostic, const vorn::SourceMap& source) {
  const Place& place = diagnostic.place;
  diagnostic.pointer = pointerOf(place);
  // An element that the source does not list falls back to the entry of the whole key.
  const vorn::SourceEntry* entry =
      place.element ? source.findElement(place.key, *place.element) : nullptr;
  if (entry == nullptr) entry = source.find(place.key);
  // Fixed before the climb, so that an ancestor found below is not mistaken for the key itself.
  bool present = entry != nullptr;
  for (std::string key = place.key; entry == nullptr && !key.empty();) {
    key = parentOf(key);
    entry = source.find(key);
  }
  if (entry == nullptr) entry = source.find("");
  // Without even a root entry, only the pointer is filled in.
  if (entry == nullptr) return;
  const vorn::SourceSpan span = present && place.atName ? entry->name : entry->value;
  diagnostic.offset = span.offset;
  // An object or a list is marked by its opening bracket alone.
  const char first = span.offset < source.text().size() ? source.text()[span.offset] : ' ';
  // For an absent key, one character of the nearest ancestor found is marked.
  diagnostic.length = !present || first == '{' || first == '[' ? 1 : span.length;
  const vorn::SourcePosition position = source.position(span.offset);
  diagnostic.line = position.line;
  diagnostic.column = position.column;
  const vorn::SourcePosition end = source.position(span.offset + diagnostic.length);
  diagnostic.endLine = end.line;
  diagnostic.endColumn = end.column;
}

Findings diagnose(const querytable::SetupRecords& setup, const vorn::SourceMap& source,
                  const SettingsFacts& facts) {
  return Diagnoser(setup, source, facts).run();
}

std::string failureInWords(const std::exception& error) {
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return "out of memory";
  const std::string text = error.what();
  return text.substr(0, text.find('\n'));
}

Findings loadFailure(const std::exception& error, const vorn::SourceMap& source) {
  Findings findings;
  findings.file = source.sourceName();
  findings.loaded = false;
  Diagnostic diagnostic;
  diagnostic.rule = Rule::LoadError;
  if (const auto* refused = dynamic_cast<const vorn::SettingsFileError*>(&error)) {
    findings.file = refused->file();
    diagnostic.message = refused->reason();
    diagnostic.libraryMessage = refused->what();
    if (!refused->wholeFile()) {
      diagnostic.pointer = refused->pointer();
      diagnostic.line = refused->line();
      diagnostic.column = refused->column();
      diagnostic.endLine = diagnostic.line;
      diagnostic.endColumn = diagnostic.column + 1;
      diagnostic.length = 1;
    }
  } else {
    diagnostic.message = failureInWords(error);
    diagnostic.libraryMessage = diagnostic.message;
  }
  findings.diagnostics.push_back(std::move(diagnostic));
  return findings;
}

// The pointers lead into "findings", which must outlive the map and keep its diagnostics
// unchanged. If a call is listed twice, emplace() keeps the first diagnostic.
std::map<std::string, const Diagnostic*> causesByCall(const Findings& findings) {
  std::map<std::string, const Diagnostic*> causes;
  for (const Diagnostic& diagnostic : findings.diagnostics) {
    for (const std::string& call : diagnostic.queries) causes.emplace(call, &diagnostic);
  }
  return causes;
}

}  // namespace cosim::diagnostics
