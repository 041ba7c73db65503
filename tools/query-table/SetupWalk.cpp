#include "query-table/SetupWalk.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cosim/AnswerOverrides.h"
#include "vorn/Database.h"

namespace cosim::querytable {

namespace {

class Walker {
 public:
  explicit Walker(const RecordKeeper& keep, DefaultMarks marks = DefaultMarks::Marked)
      : _keep(keep), _marks(marks) {
    for (const Query& query : queries()) {
      const auto [at, added] = _rows.emplace(query.name, &query);
      if (!added) at->second = nullptr;
    }
    const std::vector<Query>& table = queries();
    _overrides.resize(table.size());
    for (const settings::AnswerOverride& override : settings::answerOverrides()) {
      if (override.decidingQuery.empty()) continue;
      for (const settings::OverriddenQuery& overridden : override.queries) {
        for (const Query* query : findQueries(overridden.query)) {
          _overrides[static_cast<std::size_t>(query - table.data())].push_back(&override);
        }
      }
    }
  }

  void startSection(Section section) {
    _section = section;
    // One empty scope stays at the bottom, so back() is valid for queries outside any entity.
    // Starting a section also drops whatever scopes were left.
    _scopes.assign(1, Scope());
  }

  // Entities nest: each enter is matched by a leave once its records are out. The records of
  // one entity share its scope.
  void enter(EntityKind kind, std::string name = {}) {
    // Made to size: the walk's largest set-up holds a scope for each of its entities.
    std::vector<ScopeEntry> entries;
    entries.reserve(_scopes.back().size() + 1);
    entries = _scopes.back().list();
    entries.push_back({kind, std::move(name)});
    _scopes.emplace_back(std::move(entries));
  }
  void leave() { _scopes.pop_back(); }

  // Names the walk passes have one row each; the two getRegionDiscretization rows are run
  // by their kinds.
  std::optional<Answer> run(std::string_view name, Arguments arguments = {}) {
    const auto row = _rows.find(name);
    if (row == _rows.end() || row->second == nullptr) {
      throw std::logic_error("walkSetup: no single query " + std::string(name));
    }
    return run(*row->second, std::move(arguments));
  }

  std::optional<Answer> run(const Query& query, Arguments arguments) {
    share(std::move(arguments));
    return record(query, true);
  }

  // As run, for a query whose answer the walk does not read: no copy of it is made.
  template <class A>
  void ask(const Query& query, A&& arguments) {
    share(std::forward<A>(arguments));
    record(query, false);
  }

  template <class T>
  std::optional<T> runAs(std::string_view name, Arguments arguments = {}) {
    std::optional<Answer> answer = run(name, std::move(arguments));
    // A failed query and an answer of another type both give nullopt, so a caller cannot tell them
    // apart here; the record already holds the details.
    if (!answer || !std::holds_alternative<T>(*answer)) return std::nullopt;
    return std::get<T>(*answer);
  }

  using Names = std::vector<std::string>;

  // The list that holds "arguments": the last record's where they are the same.
  SharedList<Arguments> shared(const Arguments& arguments) const {
    return _arguments == arguments ? _arguments : SharedList<Arguments>(arguments);
  }

  // A listing that failed names nothing to walk.
  Names list(std::string_view name, Arguments arguments = {}) {
    return runAs<Names>(name, std::move(arguments)).value_or(Names{});
  }

 private:
  // The records of one entity mostly have the same arguments: a copy is made where they change.
  template <class A>
  void share(A&& arguments) {
    if constexpr (std::is_same_v<std::decay_t<A>, SharedList<Arguments>>) {
      _arguments = arguments;
    } else if (!(_arguments == arguments)) {
      _arguments = SharedList<Arguments>(std::forward<A>(arguments));
    }
  }

  // Asks "query" with the shared arguments and hands its record over; gives a copy of the
  // answer where "wanted".
  std::optional<Answer> record(const Query& query, bool wanted) {
    Record record{_section,       0,          false,        &query, nullptr,
                  _scopes.back(), _arguments, std::nullopt, {}};
    record.scopedArguments = scopedArguments(query, record.arguments);
    const settings::AnswerOverride* override = holdingOverride(query);
    if (override != nullptr && settings::overriddenQuery(*override, query.name)->answer.empty()) {
      record.overriddenBy = override;
      _keep(std::move(record));
      return std::nullopt;
    }
    try {
      record.answer = query.ask(record.arguments);
      if (override != nullptr) {
        record.overriddenBy = override;
      } else if (_marks == DefaultMarks::Marked) {
        record.isDefault = isDefaultAnswer(query, record.arguments, *record.answer);
      }
    } catch (...) {
      record.error = Shared<QueryError>(describeError(std::current_exception()));
    }
    const Record& kept = _keep(std::move(record));
    // The queries that decide an override take no arguments and are asked before the queries
    // they override.
    if (kept.arguments.empty() && kept.answer && std::holds_alternative<bool>(*kept.answer)) {
      _flags[kept.query->name] = std::get<bool>(*kept.answer);
    }
    if (!wanted) return std::nullopt;
    return kept.answer;
  }

  // Counts the leading arguments that merely repeat the enclosing scope. Inside interface "FSI"
  // and transfer "T", getVariableName with "FSI", "T", "One" gives 2, as the side is not part of
  // the scope. The count stops at the first difference in kind or name: isServerParticipant inside
  // a participant gives 0, because its argument is a participant type.
  std::uint8_t scopedArguments(const Query& query, const Arguments& arguments) const {
    const std::vector<ScopeEntry>& scope = _scopes.back().list();
    std::size_t count = 0;
    std::size_t level = 0;
    for (; count < arguments.size(); ++count) {
      while (level < scope.size() && scope[level].kind == EntityKind::MappingControl) ++level;
      // More arguments than scope levels: the rest are the query's own.
      if (level == scope.size()) break;
      if (query.arguments[count] != scope[level].kind || arguments[count] != scope[level].name) {
        break;
      }
      ++level;
    }
    // A query takes at most three arguments.
    return static_cast<std::uint8_t>(count);
  }

  // The first override of "query" that holds in this set-up, or null.
  const settings::AnswerOverride* holdingOverride(const Query& query) const {
    for (const settings::AnswerOverride* override :
         _overrides[static_cast<std::size_t>(&query - queries().data())]) {
      const auto flag = _flags.find(override->decidingQuery);
      if (flag != _flags.end() && flag->second) return override;
    }
    return nullptr;
  }

  const RecordKeeper& _keep;
  const DefaultMarks _marks;
  /// The overrides of each row of the query table that they replace, in the order in which
  /// they decide.
  std::vector<std::vector<const settings::AnswerOverride*>> _overrides;
  /// The answers of the queries without arguments that answer true or false, once asked.
  std::unordered_map<std::string_view, bool> _flags;
  /// The row of each query name, found once for the whole walk; null for a name of two rows.
  std::unordered_map<std::string_view, const Query*> _rows;
  Section _section = Section::Analysis;
  /// The scope of each entity entered, the innermost last.
  std::vector<Scope> _scopes{Scope()};
  /// The arguments of the last record, for the next one to share.
  SharedList<Arguments> _arguments;
};

// The rows of the table that the walk asks at each place, in the order of the table: it
// visits thousands of entities, and the table has more than a hundred rows.
const std::vector<const Query*>& queriesAt(WalkPlace place) {
  static const std::vector<std::vector<const Query*>> byPlace = [] {
    std::vector<std::vector<const Query*>> rows(static_cast<std::size_t>(WalkPlace::Listing) + 1);
    for (const Query& query : queries()) {
      rows[static_cast<std::size_t>(query.place)].push_back(&query);
    }
    return rows;
  }();
  return byPlace[static_cast<std::size_t>(place)];
}

// The walk asks the queries of one place in the order of the table, each entity's names as
// the arguments; a query that takes a side after them is asked for each side.
// The records of the entity share three lists of arguments, made once: its names, and its
// names with each side, which the queries of the table take by turns.
void runAt(Walker& walker, WalkPlace place, const Arguments& names) {
  const SharedList<Arguments> plain = walker.shared(names);
  std::array<SharedList<Arguments>, 2> withSide;
  for (const Query* query : queriesAt(place)) {
    if (query->arguments.size() == names.size() + 1 &&
        query->arguments.back() == EntityKind::Side) {
      for (std::size_t side = 0; side < withSide.size(); ++side) {
        if (withSide[side].empty()) {
          Arguments arguments;
          arguments.reserve(names.size() + 1);
          arguments = names;
          arguments.emplace_back(side == 0 ? "One" : "Two");
          withSide[side] = SharedList<Arguments>(std::move(arguments));
        }
        walker.ask(*query, withSide[side]);
      }
    } else {
      walker.ask(*query, plain);
    }
  }
}

void walkAnalysis(Walker& walker) {
  walker.startSection(Section::Analysis);
  runAt(walker, WalkPlace::Analysis, {});
  walker.startSection(Section::Output);
  runAt(walker, WalkPlace::Output, {});
}

void walkLibrary(Walker& walker) {
  walker.startSection(Section::Library);
  runAt(walker, WalkPlace::Library, {});
  for (const std::string& instancing : walker.list("getInstancingNames")) {
    walker.enter(EntityKind::Instancing, instancing);
    runAt(walker, WalkPlace::Instancing, {instancing});
    walker.leave();
  }
}

// The items of one entity that the walk fetches from memory before its queries read them: a
// generated participant or interface has fewer than a hundred.
constexpr std::size_t kEntityItems = 512;

// Fetches the subtree at "path" ahead of the queries of its entity, which read most of it:
// in a set-up too large for the cache, each query would otherwise wait for memory on its own.
void prefetchEntity(const std::string& path) {
  try {
    Database(path).readAhead(kEntityItems);
  } catch (const Database::Exception&) {
    // An entity that is not a directory is left to its queries, which say what is wrong.
  }
}

bool takesParticipantType(const Query& query) {
  return query.arguments.size() == 1 && query.arguments[0] == EntityKind::ParticipantType;
}

// A participant's queries; one that takes a participant type is asked the participant's own
// right after getParticipantType answers it, and not at all when that fails.
void runParticipantQueries(Walker& walker, const std::string& participant) {
  const Arguments names{participant};
  for (const Query* query : queriesAt(WalkPlace::Participant)) {
    if (takesParticipantType(*query)) continue;
    if (query->name != "getParticipantType") {
      walker.ask(*query, names);
      continue;
    }
    const std::optional<Answer> answer = walker.run(*query, names);
    if (!answer || !std::holds_alternative<Enumeration>(*answer)) continue;
    for (const Query* ofType : queriesAt(WalkPlace::Participant)) {
      if (takesParticipantType(*ofType)) {
        walker.ask(*ofType, Arguments{std::string(std::get<Enumeration>(*answer).name)});
      }
    }
  }
}

void walkParticipant(Walker& walker, const std::string& participant) {
  prefetchEntity(kParticipantRoot + participant);
  runParticipantQueries(walker, participant);
  for (const std::string& region : walker.list("getParticipantRegionNames", {participant})) {
    walker.enter(EntityKind::Region, region);
    runAt(walker, WalkPlace::Region, {participant, region});
    walker.leave();
  }
  for (const std::string& variable : participantVariableNames(participant)) {
    walker.enter(EntityKind::Variable, variable);
    runAt(walker, WalkPlace::Variable, {participant, variable});
    walker.leave();
  }
}

void walkParticipants(Walker& walker) {
  walker.startSection(Section::Participants);
  for (const std::string& participant : walker.list("getParticipantNames")) {
    walker.enter(EntityKind::Participant, participant);
    walkParticipant(walker, participant);
    walker.leave();
  }
}

void walkInterface(Walker& walker, const std::string& interface) {
  prefetchEntity(kInterfaceRoot + interface);
  runAt(walker, WalkPlace::Interface, {interface});
  for (const char* side : {"One", "Two"}) {
    walker.enter(EntityKind::Side, side);
    runAt(walker, WalkPlace::Side, {interface, side});
    walker.leave();
  }
  walker.enter(EntityKind::MappingControl);
  runAt(walker, WalkPlace::MappingControl, {interface});
  walker.leave();
  for (const std::string& transfer : walker.list("getTransferNames", {interface})) {
    walker.enter(EntityKind::Transfer, transfer);
    runAt(walker, WalkPlace::Transfer, {interface, transfer});
    walker.leave();
  }
}

void walkInterfaces(Walker& walker) {
  walker.startSection(Section::Interfaces);
  for (const std::string& interface : walker.list("getInterfaceNames")) {
    walker.enter(EntityKind::Interface, interface);
    walkInterface(walker, interface);
    walker.leave();
  }
}

}  // namespace

std::string_view sectionName(Section section) {
  switch (section) {
    case Section::Analysis:
      return "Analysis";
    case Section::Output:
      return "Output";
    case Section::Library:
      return "Library";
    case Section::Participants:
      return "Participants";
    case Section::Interfaces:
      return "Interfaces";
  }
  // Reached only by a value that is no enumerator. With no default case in the switch, a compiler
  // can warn when a new section is not handled.
  return "Settings";
}

std::vector<std::string> participantVariableNames(const std::string& participantName) {
  const std::string path = kParticipantRoot + participantName;
  const std::string variables = path + "/Variable";
  // "Variable" is mostly a directory itself, and then the participant need not be listed; a
  // link or anything else is judged as the participant's listing judges it.
  const Database::GenericData* item = Database().item(variables);
  if (item == nullptr || item->asDirectory() == nullptr) {
    // The directory names come sorted, and without the values beside them.
    const std::vector<std::string> directories = Database(path).getDirectoryNames();
    if (!std::binary_search(directories.begin(), directories.end(), "Variable")) return {};
  }
  return Database(variables).getDirectoryNames();
}

void walkSetup(const std::function<void(const Record&)>& visit) {
  // Adapts a plain visitor to a keeper. The returned reference names the record still held by
  // Walker::run, which lives long enough for the answer to be copied; the visitor has to copy what
  // it wants to keep.
  walkSetup(RecordKeeper([&visit](Record&& record) -> const Record& {
    visit(record);
    return record;
  }));
}

void walkTransfers(const std::vector<TransferName>& transfers, const RecordKeeper& keep) {
  Walker walker(keep);
  walker.startSection(Section::Interfaces);
  for (const auto& [interfaceName, transferName] : transfers) {
    walker.enter(EntityKind::Interface, interfaceName);
    walker.enter(EntityKind::Transfer, transferName);
    runAt(walker, WalkPlace::Transfer, {interfaceName, transferName});
    walker.leave();
    walker.leave();
  }
}

void walkSetup(const RecordKeeper& keep, DefaultMarks marks) {
  Walker walker(keep, marks);
  walkAnalysis(walker);
  walkLibrary(walker);
  walkParticipants(walker);
  walkInterfaces(walker);
}

}  // namespace cosim::querytable
