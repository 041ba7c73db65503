// Traces each failing query to the setting that makes it fail. A failing query names, at
// best, a key (a store error) or a value (an unaccepted setting string); many queries fail
// for one setting, and they are listed under it.

#include "Diagnose.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "References.h"
#include "StoreErrors.h"
#include "Suggestions.h"
#include "SuspectValues.h"
#include "vorn/Database.h"
#include "vorn/SettingsFile.h"

namespace cosim::diagnostics {

namespace {

// The last component of a key: its name in the file.
std::string nameOf(const std::string& key) { return key.substr(key.rfind('/') + 1); }

std::string parentOf(const std::string& key) {
  const std::size_t slash = key.rfind('/');
  return slash == 0 || slash == std::string::npos ? "" : key.substr(0, slash);
}

bool isUnder(const std::string& key, const std::string& root) {
  return key == root || (key.size() > root.size() && key.compare(0, root.size(), root) == 0 &&
                         key[root.size()] == '/');
}

std::string pointerOf(const Place& place) {
  std::string pointer = vorn::pointerOfKey(place.key);
  if (place.element) pointer += "/" + std::to_string(*place.element);
  return pointer;
}

// The directory of the entity that a record belongs to.
std::string entityKey(const catalog::Record& record) {
  std::string key = "/Settings";
  for (const catalog::ScopeEntry& entry : record.scope) {
    switch (entry.kind) {
      case catalog::EntityKind::Participant:
        key += "/CouplingParticipant/" + entry.name;
        break;
      case catalog::EntityKind::Region:
        key += "/Region/" + entry.name;
        break;
      case catalog::EntityKind::Variable:
        key += "/Variable/" + entry.name;
        break;
      case catalog::EntityKind::Interface:
        key += "/CouplingInterface/" + entry.name;
        break;
      case catalog::EntityKind::Transfer:
        key += "/DataTransfer/" + entry.name;
        break;
      default:
        break;
    }
  }
  return key;
}

// A string value that its key does not accept.
struct Unaccepted {
  std::string key;
  std::string value;
  std::vector<std::string> accepted;
};

void findUnaccepted(const std::string& directory, const SettingsFacts& facts,
                    std::vector<Unaccepted>& found) {
  const Database handle(directory);
  const std::string prefix = directory == "/" ? "/" : directory + "/";
  for (const auto& [name, typeName] : handle.getEntries()) {
    const std::string key = prefix + name;
    if (typeName == catalog::kDirectoryType) {
      findUnaccepted(key, facts, found);
    } else if (typeName == "string") {
      KeyFacts known = facts.describe(key);
      if (known.acceptedStrings.empty()) continue;
      // The listing said "string", so the item is a string value.
      const std::string& value =
          static_cast<const Database::Data<std::string>*>(handle.item(key))->value();
      if (std::find(known.acceptedStrings.begin(), known.acceptedStrings.end(), value) ==
          known.acceptedStrings.end()) {
        found.push_back({key, value, std::move(known.acceptedStrings)});
      }
    }
  }
}

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The raw text of a value in the file, shortened for a message.
std::string sourceText(const vorn::SourceMap& source, const std::string& key) {
  const vorn::SourceEntry* entry = source.find(key);
  if (entry == nullptr) return "";
  std::string text = source.text().substr(entry->value.offset, entry->value.length);
  if (text.size() > 40 || text.find('\n') != std::string::npos) return "";
  return text;
}

class Diagnoser {
 public:
  Diagnoser(const catalog::SetupRecords& setup, const vorn::SourceMap& source,
            const SettingsFacts& facts)
      : _setup(setup), _source(source), _facts(facts) {}

  Findings run() {
    for (BrokenReference& reference : brokenReferences(_setup)) {
      const std::string identity = "reference:" + pointerOf(reference.diagnostic.place);
      _references.emplace_back(reference.referencedKey, add(identity, reference.diagnostic));
    }
    for (const catalog::Record& record : _setup.records()) {
      if (record.error && _facts.unneededBecause(record, _setup).empty()) attribute(record);
    }
    for (Diagnostic& diagnostic : suspectValues(_setup)) {
      // The identity is taken before the diagnostic is moved into the findings.
      std::string identity = "suspect:" + pointerOf(diagnostic.place);
      add(identity, std::move(diagnostic));
    }
    for (const UnknownKey& unknown : _facts.unknownKeys()) {
      Diagnostic diagnostic;
      diagnostic.severity = Severity::Warning;
      diagnostic.rule = Rule::UnknownKey;
      diagnostic.place = {unknown.key, std::nullopt, true};
      diagnostic.message = "no query reads the key " + quoted(nameOf(unknown.key));
      if (!unknown.suggestion.empty()) diagnostic.suggestion = unknown.suggestion;
      add("unknown:" + unknown.key, std::move(diagnostic));
    }

    Findings findings;
    findings.file = _source.sourceName();
    for (Diagnostic& diagnostic : _diagnostics) {
      if (!diagnostic.queries.empty()) diagnostic.notes.push_back(queriesNote(diagnostic.queries));
      locate(diagnostic, _source);
    }
    std::stable_sort(_diagnostics.begin(), _diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.offset < b.offset; });
    findings.diagnostics = std::move(_diagnostics);
    return findings;
  }

 private:
  // The index of the diagnostic of "identity", added from "diagnostic" the first time.
  std::size_t add(const std::string& identity, Diagnostic diagnostic) {
    const auto found = _causes.find(identity);
    if (found != _causes.end()) return found->second;
    _diagnostics.push_back(std::move(diagnostic));
    _causes.emplace(identity, _diagnostics.size() - 1);
    return _diagnostics.size() - 1;
  }

  void listUnder(std::size_t cause, const catalog::Record& record) {
    Diagnostic& diagnostic = _diagnostics[cause];
    diagnostic.queries.push_back(callText(record));
    if (diagnostic.libraryMessage.empty()) diagnostic.libraryMessage = record.error->message;
  }

  void attribute(const catalog::Record& record) {
    const std::string& message = record.error->message;
    if (const std::optional<StoreError> error = readStoreError(message)) {
      if (error->kind == StoreError::Kind::Missing) {
        for (const auto& [referenced, cause] : _references) {
          if (!referenced.empty() && isUnder(error->key, referenced))
            return listUnder(cause, record);
        }
        return listUnder(add("missing:" + error->key, missingKey(error->key)), record);
      }
      return listUnder(add("type:" + error->key, wrongType(*error)), record);
    }
    if (record.error->type == "std::runtime_error") {
      // The setting-string errors end with the value: prefer one in the query's own entity.
      // The tree is searched once, and only when a query refuses a value.
      if (!_unaccepted) findUnaccepted("/", _facts, _unaccepted.emplace());
      const std::string entity = entityKey(record);
      const Unaccepted* chosen = nullptr;
      for (const Unaccepted& candidate : *_unaccepted) {
        if (!endsWith(message, candidate.value)) continue;
        if (chosen == nullptr ||
            (isUnder(candidate.key, entity) && !isUnder(chosen->key, entity))) {
          chosen = &candidate;
        }
      }
      if (chosen != nullptr) {
        return listUnder(add("string:" + chosen->key, unacceptedString(*chosen)), record);
      }
    }
    Diagnostic diagnostic;
    diagnostic.rule = Rule::QueryFailure;
    diagnostic.place = {entityKey(record)};
    diagnostic.message = std::string(record.query->name) + " fails: " + message;
    listUnder(add("query:" + message, std::move(diagnostic)), record);
  }

  Diagnostic unacceptedString(const Unaccepted& unaccepted) const {
    Diagnostic diagnostic;
    diagnostic.rule = Rule::UnacceptedSettingString;
    diagnostic.place = {unaccepted.key};
    diagnostic.message =
        quoted(nameOf(unaccepted.key)) + " does not accept " + quoted(unaccepted.value);
    diagnostic.notes.push_back("accepted: " + quotedList(unaccepted.accepted));
    diagnostic.suggestion = closestMatch(unaccepted.value, unaccepted.accepted);
    return diagnostic;
  }

  Diagnostic missingKey(const std::string& key) const {
    // The innermost object of the file on the way to the key.
    std::string present = parentOf(key);
    std::string first = key;
    while (!present.empty() && !Database().exists(present)) {
      first = present;
      present = parentOf(present);
    }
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
    } else {
      diagnostic.help = "add " + quoted(nameOf(key)) + " to " + where;
    }
    return diagnostic;
  }

  Diagnostic wrongType(const StoreError& error) const {
    Diagnostic diagnostic;
    diagnostic.rule = Rule::WrongType;
    diagnostic.place = {error.key};
    const std::string raw = sourceText(_source, error.key);
    std::string found = typeInWords(error.found);
    if (!raw.empty()) {
      if (error.found == "string") {
        found = "the string " + raw;
      } else if (error.found == "int") {
        found = "the integer " + raw;
      } else if (error.found == "double") {
        found = "the real number " + raw;
      } else if (error.found == "bool") {
        found = raw;
      }
    }
    diagnostic.message = quoted(nameOf(error.key)) + ": expected " + typeInWords(error.expected) +
                         ", found " + found;
    const bool numeric = error.expected == "int" || error.expected == "double";
    if (error.found == "string" && raw.size() > 2) {
      const std::string inside = raw.substr(1, raw.size() - 2);
      const bool number =
          !inside.empty() && inside.find_first_not_of("+-0123456789.eE") == std::string::npos;
      if ((numeric && number) ||
          (error.expected == "bool" && (inside == "true" || inside == "false"))) {
        diagnostic.help = "write " + inside + " without the quotes";
      }
    } else if (error.expected == "double" && error.found == "int" && !raw.empty()) {
      diagnostic.help = "write " + raw + ".0: a number without a fraction is an integer";
    } else if (error.expected == "string" && !raw.empty() && error.found != "Directory") {
      diagnostic.help = "write it in quotes: " + quoted(raw);
    }
    return diagnostic;
  }

  const catalog::SetupRecords& _setup;
  const vorn::SourceMap& _source;
  const SettingsFacts& _facts;
  std::vector<Diagnostic> _diagnostics;
  std::map<std::string, std::size_t> _causes;
  std::vector<std::pair<std::string, std::size_t>> _references;
  std::optional<std::vector<Unaccepted>> _unaccepted;
};

}  // namespace

std::string callText(const catalog::Record& record) {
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
  const vorn::SourceEntry* entry =
      place.element ? source.findElement(place.key, *place.element) : nullptr;
  if (entry == nullptr) entry = source.find(place.key);
  bool present = entry != nullptr;
  for (std::string key = place.key; entry == nullptr && !key.empty();) {
    key = parentOf(key);
    entry = source.find(key);
  }
  if (entry == nullptr) entry = source.find("");
  if (entry == nullptr) return;
  const vorn::SourceSpan span = present && place.atName ? entry->name : entry->value;
  diagnostic.offset = span.offset;
  // An object or a list is marked by its opening bracket alone.
  const char first = span.offset < source.text().size() ? source.text()[span.offset] : ' ';
  diagnostic.length = !present || first == '{' || first == '[' ? 1 : span.length;
  const vorn::SourcePosition position = source.position(span.offset);
  diagnostic.line = position.line;
  diagnostic.column = position.column;
  const vorn::SourcePosition end = source.position(span.offset + diagnostic.length);
  diagnostic.endLine = end.line;
  diagnostic.endColumn = end.column;
}

Findings diagnose(const catalog::SetupRecords& setup, const vorn::SourceMap& source,
                  const SettingsFacts& facts) {
  return Diagnoser(setup, source, facts).run();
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
    const std::string text = error.what();
    diagnostic.message = text.substr(0, text.find('\n'));
    diagnostic.libraryMessage = diagnostic.message;
  }
  findings.diagnostics.push_back(std::move(diagnostic));
  return findings;
}

std::map<std::string, const Diagnostic*> causesByCall(const Findings& findings) {
  std::map<std::string, const Diagnostic*> causes;
  for (const Diagnostic& diagnostic : findings.diagnostics) {
    for (const std::string& call : diagnostic.queries) causes.emplace(call, &diagnostic);
  }
  return causes;
}

}  // namespace cosim::diagnostics
