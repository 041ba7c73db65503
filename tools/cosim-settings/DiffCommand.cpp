// diff: what a change to a set-up changes in the run. Both files are walked as report walks
// them, and the answers are compared entity by entity: entities added and removed, and every
// answer that differs, with the place of the setting it comes from in each file.

#include <cstddef>
#include <future>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "cosim-settings/Commands.h"
#include "cosim-settings/JsonOutput.h"
#include "diagnostics/AnswerCauses.h"
#include "diagnostics/Diagnose.h"
#include "diagnostics/DiagnosticJson.h"
#include "diagnostics/DiagnosticText.h"
#include "diagnostics/SettingPlaces.h"
#include "query-table/SetupWalk.h"
#include "vorn/ShownText.h"
#include "vorn/SourceMap.h"

namespace cosim::tool {

namespace {

using querytable::Record;
using querytable::ScopeEntry;
using Scope = std::vector<ScopeEntry>;

// One side of the comparison: the file's text and places, and every record of its walk.
struct WalkedSetup {
  vorn::SourceMap source;
  std::unique_ptr<querytable::SetupRecords> walk;
  // The places of the file's members, noted on a thread of their own while the set-ups are
  // walked and compared, to be ready where an answer differs (the first look-up waits for
  // them); the thread reads only the text.
  std::future<void> placed;

  const querytable::RecordList& records() const { return walk->records(); }
};

// An entity as a key of sets: its kinds and names, each name prefixed by its length so that
// no two scopes share a key.
std::string entityKey(const Scope& scope, std::size_t depth) {
  // A level of kind 2 named FSI becomes "2:3:FSI", and the next level follows without a separator.
  // Depth 0 gives the empty key; depth must not exceed scope.size().
  std::string key;
  for (std::size_t level = 0; level < depth; ++level) {
    key += std::to_string(static_cast<int>(scope[level].kind)) + ":" +
           std::to_string(scope[level].name.size()) + ":" + scope[level].name;
  }
  return key;
}

using Entities = std::unordered_set<std::string>;

// The records of one entity come together and share its scope: each scope is looked at once.
Entities entitiesOf(const querytable::RecordList& records) {
  Entities entities;
  const querytable::Scope* last = nullptr;
  for (const Record& record : records) {
    if (last != nullptr && *last == record.scope) continue;
    last = &record.scope;
    for (std::size_t depth = 0; depth <= record.scope.size(); ++depth) {
      entities.insert(entityKey(record.scope, depth));
    }
  }
  return entities;
}

// How many levels of "scope" the other walk knows; scope.size() when it knows the entity.
std::size_t knownDepth(const Scope& scope, const Entities& other) {
  for (std::size_t depth = 1; depth <= scope.size(); ++depth) {
    if (other.count(entityKey(scope, depth)) == 0) return depth - 1;
  }
  return scope.size();
}

// The counterparts of one walk's records in another's. Two walks of similar set-ups ask the
// same queries in the same order, so each is looked for first after the last one found.
class Counterparts {
 public:
  explicit Counterparts(const querytable::SetupRecords& walk) : _walk(walk) {}

  const Record* of(const Record& record) {
    const querytable::RecordList& records = _walk.records();
    if (_next < records.size()) {
      const Record& next = records[_next];
      if (next.query == record.query && next.arguments == record.arguments) {
        ++_next;
        return &next;
      }
    }
    const std::optional<std::size_t> number = _walk.numberOf(*record.query, record.arguments);
    if (!number) return nullptr;
    _next = *number + 1;
    return &records[*number];
  }

 private:
  const querytable::SetupRecords& _walk;
  std::size_t _next = 0;
};

// A query that neither run asks changes nothing, whatever its settings hold.
bool sameOutcome(const Record& a, const Record& b) {
  if (a.answer || b.answer) return a.answer == b.answer;
  if (!a.error || !b.error) return !a.error && !b.error;
  return a.error->type == b.error->type && a.error->message == b.error->message;
}

// Added and Removed fill "entity" and leave both pointers null. Changed leaves "entity" empty and
// sets at least one pointer, which the writers rely on when they take "before" because "after" is
// null.
struct Change {
  enum class Kind { Added, Removed, Changed } kind;
  Scope entity;                    // for an added or removed entity
  const Record* before = nullptr;  // for a changed answer; null when the old walk lacks it
  const Record* after = nullptr;   // null when the new walk lacks it
};

std::vector<Change> compare(const WalkedSetup& before, const WalkedSetup& after) {
  const Entities beforeEntities = entitiesOf(before.records());
  const Entities afterEntities = entitiesOf(after.records());
  std::vector<Change> changes;
  std::set<std::string> named;
  // The outermost entity that one walk has and the other lacks, once; its records are its.
  // The records of one entity share its scope, so its depth is found once.
  const querytable::Scope* lastScope = nullptr;
  std::size_t lastKnown = 0;
  const auto entityChange = [&](const Record& record, const Entities& other, Change::Kind kind) {
    if (lastScope == nullptr || !(*lastScope == record.scope)) {
      lastScope = &record.scope;
      lastKnown = knownDepth(record.scope, other);
    }
    const std::size_t known = lastKnown;
    if (known == record.scope.size()) return false;
    const Scope entity(record.scope.begin(),
                       record.scope.begin() + static_cast<std::ptrdiff_t>(known + 1));
    if (named.insert(entityKey(entity, entity.size())).second) changes.push_back({kind, entity});
    return true;
  };
  Counterparts inBefore(*before.walk);
  for (const Record& record : after.records()) {
    if (entityChange(record, beforeEntities, Change::Kind::Added)) continue;
    const Record* old = inBefore.of(record);
    if (old == nullptr || !sameOutcome(*old, record)) {
      changes.push_back({Change::Kind::Changed, {}, old, &record});
    }
  }
  lastScope = nullptr;
  Counterparts inAfter(*after.walk);
  for (const Record& record : before.records()) {
    if (entityChange(record, afterEntities, Change::Kind::Removed)) continue;
    if (inAfter.of(record) == nullptr) {
      changes.push_back({Change::Kind::Changed, {}, &record, nullptr});
    }
  }
  return changes;
}

std::string entityText(const Scope& scope) {
  std::string text;
  for (const ScopeEntry& entry : scope) {
    if (!text.empty()) text += ", ";
    text += querytable::entityKindName(entry.kind);
    if (!entry.name.empty()) text += " " + vorn::escapedText(entry.name);
  }
  return text;
}

std::string outcomeText(const Record* record, const vorn::SourceMap& source) {
  if (record == nullptr) return "(not asked)";
  if (!record->asked()) return diagnostics::causeOf(*record, source)->text;
  if (!record->answer) return "error: " + vorn::escapedText(record->error->message);
  std::string text = querytable::answerText(*record->answer);
  return record->isDefault ? text + " (default)" : text;
}

// The causes of both answers, where either is not a set one (whose places stand under the
// change): "set -> overridden by \"IsOptimizedOneWay\" at b.json:8:5: ...".
std::optional<std::string> causesText(const Change& change, const WalkedSetup& before,
                                      const WalkedSetup& after) {
  const auto causeOf = [](const Record* record, const vorn::SourceMap& source) {
    return record == nullptr ? std::nullopt : diagnostics::causeOf(*record, source);
  };
  const std::optional<diagnostics::AnswerCause> old = causeOf(change.before, before.source);
  const std::optional<diagnostics::AnswerCause> now = causeOf(change.after, after.source);
  const auto set = [](const std::optional<diagnostics::AnswerCause>& cause) {
    return !cause || cause->kind == diagnostics::CauseKind::Set;
  };
  if (set(old) && set(now)) return std::nullopt;
  // A set answer's place stands on the line above.
  const auto text = [&set](const std::optional<diagnostics::AnswerCause>& cause) {
    if (!cause) return std::string("-");
    return set(cause) ? std::string(diagnostics::causeKindName(cause->kind)) : cause->text;
  };
  return text(old) + " -> " + text(now);
}

// The places of the settings the answer comes from: those written differently in the two
// files, or where none is, every one that either file writes.
struct Places {
  std::vector<std::string> before;
  std::vector<std::string> after;
};

Places placesOf(const Change& change, const WalkedSetup& before, const WalkedSetup& after) {
  const Record& record = change.after != nullptr ? *change.after : *change.before;
  Places changed;
  Places written;
  for (const std::string& key : diagnostics::settingPathsOf(record)) {
    const std::string beforePlace = diagnostics::placeOf(before.source, key);
    const std::string afterPlace = diagnostics::placeOf(after.source, key);
    if (beforePlace.empty() && afterPlace.empty()) continue;
    written.before.push_back(beforePlace);
    written.after.push_back(afterPlace);
    if (diagnostics::writtenValue(before.source, key) !=
        diagnostics::writtenValue(after.source, key)) {
      changed.before.push_back(beforePlace);
      changed.after.push_back(afterPlace);
    }
  }
  return changed.before.empty() ? written : changed;
}

std::string placeText(const std::string& place) { return place.empty() ? "(not written)" : place; }

void writeText(std::ostream& out, const std::vector<Change>& changes, const WalkedSetup& before,
               const WalkedSetup& after) {
  for (const Change& change : changes) {
    if (change.kind == Change::Kind::Added) {
      out << "added    " << entityText(change.entity) << "\n";
      continue;
    }
    if (change.kind == Change::Kind::Removed) {
      out << "removed  " << entityText(change.entity) << "\n";
      continue;
    }
    const Record& record = change.after != nullptr ? *change.after : *change.before;
    out << "changed  " << vorn::escapedText(diagnostics::callText(record)) << ": "
        << outcomeText(change.before, before.source) << " -> ";
    if (change.after != nullptr && change.after->isDefault && change.after->answer &&
        (change.before == nullptr || !change.before->isDefault)) {
      out << "now the default: " << querytable::answerText(*change.after->answer) << "\n";
    } else {
      out << outcomeText(change.after, after.source) << "\n";
    }
    const Places places = placesOf(change, before, after);
    for (std::size_t i = 0; i < places.before.size(); ++i) {
      out << "         " << placeText(places.before[i]) << " -> " << placeText(places.after[i])
          << "\n";
    }
    if (const std::optional<std::string> causes = causesText(change, before, after)) {
      out << "         " << *causes << "\n";
    }
  }
}

struct Counts {
  // Includes calls that only one of the walks made.
  std::size_t answers = 0;
  std::size_t added = 0;
  std::size_t removed = 0;
};

Counts countsOf(const std::vector<Change>& changes) {
  Counts counts;
  for (const Change& change : changes) {
    if (change.kind == Change::Kind::Added) ++counts.added;
    if (change.kind == Change::Kind::Removed) ++counts.removed;
    if (change.kind == Change::Kind::Changed) ++counts.answers;
  }
  return counts;
}

std::string counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Two changed answers and one added entity give "2 answers changed, 1 entity added, 0 entities
// removed": zero counts are kept once there is any change.
std::string summaryLine(const std::vector<Change>& changes) {
  if (changes.empty()) return "no changes in the run";
  const Counts counts = countsOf(changes);
  return counted(counts.answers, "answer changed", "answers changed") + ", " +
         counted(counts.added, "entity added", "entities added") + ", " +
         counted(counts.removed, "entity removed", "entities removed");
}

Json sideJson(const Record* record, const std::vector<std::string>& places,
              const vorn::SourceMap& source) {
  if (record == nullptr) return nullptr;
  Json json = Json::object();
  if (record->answer) {
    json["answer"] = answerJson(*record->answer);
    json["default"] = record->isDefault;
  } else if (record->error) {
    json["error"] = errorJson(*record->error);
  }
  if (const std::optional<diagnostics::AnswerCause> cause = diagnostics::causeOf(*record, source)) {
    json["cause"] = causeJson(*cause);
  }
  Json written = Json::array();
  for (const std::string& place : places) {
    if (!place.empty()) written.push_back(place);
  }
  json["places"] = written;
  return json;
}

Json changesJson(const std::vector<Change>& changes, const WalkedSetup& before,
                 const WalkedSetup& after) {
  Json json = Json::array();
  for (const Change& change : changes) {
    if (change.kind != Change::Kind::Changed) {
      json.push_back({{"change", change.kind == Change::Kind::Added ? "added" : "removed"},
                      {"entity", scopeJson(change.entity)}});
      continue;
    }
    const Record& record = change.after != nullptr ? *change.after : *change.before;
    const Places places = placesOf(change, before, after);
    json.push_back({{"change", "changed"},
                    {"entity", scopeJson(record.scope)},
                    {"query", record.query->name},
                    {"arguments", record.arguments},
                    {"old", sideJson(change.before, places.before, before.source)},
                    {"new", sideJson(change.after, places.after, after.source)}});
  }
  return json;
}

// Loads "input" and walks it; on a refusal writes it to "err" as check writes it and returns
// false.
bool walk(const SettingsInput& input, Format format, WalkedSetup& setup, std::ostream& err) {
  if (const std::optional<diagnostics::Findings> failure =
          loadSetupWithSourceMap(input, setup.source)) {
    if (format == Format::Json) {
      writeJson(err, {{"refused", diagnostics::findingsJson(*failure)}});
      return false;
    }
    for (const diagnostics::Diagnostic& diagnostic : failure->diagnostics) {
      diagnostics::writeDiagnostic(err, failure->file, diagnostic, setup.source, false);
      err << "\n";
    }
    return false;
  }
  try {
    setup.placed = std::async(std::launch::async, [&source = setup.source] { source.find(""); });
  } catch (const std::system_error&) {
    // Without a thread the places are noted at the first look-up.
  }
  setup.walk = std::make_unique<querytable::SetupRecords>();
  return true;
}

}  // namespace

int runDiff(const DiffOptions& options, std::ostream& out, std::ostream& err) {
  if (options.before.file == "-" && options.after.file == "-") {
    err << "cosim-settings diff: only one side can be standard input (-)\n";
    return kExitUsage;
  }
  WalkedSetup before;
  WalkedSetup after;
  if (!walk(options.before, options.format, before, err) ||
      !walk(options.after, options.format, after, err)) {
    return kExitUsage;
  }
  const std::vector<Change> changes = compare(before, after);
  if (options.format == Format::Json) {
    const Counts counts = countsOf(changes);
    writeJson(
        out,
        {{"old", options.before.file},
         {"new", options.after.file},
         {"changes", changesJson(changes, before, after)},
         {"summary",
          {{"answers", counts.answers}, {"added", counts.added}, {"removed", counts.removed}}}});
  } else {
    writeText(out, changes, before, after);
    out << summaryLine(changes) << "\n";
  }
  return changes.empty() ? kExitSuccess : kExitProblems;
}

}  // namespace cosim::tool
