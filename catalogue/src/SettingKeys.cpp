// The table of every key the queries read, and what each query reads, expanded from the
// description of the queries (cosim/Queries.def). Accepted setting strings come from the
// enumerations' tables (cosim/Enumerations.h), so that they are written in one place only.

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The setting-string tables that the rows of Queries.def name.
#include "cosim/AnswerOverrides.h"
#include "cosim/Enumerations.h"  // IWYU pragma: keep
#include "cosim/SettingString.h"
#include "cosim/SettingsCatalogue.h"

namespace cosim::settings {

namespace {

// The result holds views, not copies, so the characters behind the table must outlive the
// catalogue that keeps them.
template <class Enum, std::size_t N>
std::vector<std::string_view> textsOf(const std::array<SettingString<Enum>, N>& table) {
  std::vector<std::string_view> texts;
  texts.reserve(N);
  for (const SettingString<Enum>& entry : table) texts.emplace_back(entry.text);
  return texts;
}

// The entries of "table" for the enumerators in "only", in the table's order.
template <class Enum, std::size_t N>
std::vector<std::string_view> textsOf(const std::array<SettingString<Enum>, N>& table,
                                      std::initializer_list<Enum> only) {
  std::vector<std::string_view> texts;
  // The table drives the outer loop, so the order of "only" has no effect. An enumerator without
  // an entry in the table adds nothing, and one listed twice in "only" would add its text twice.
  for (const SettingString<Enum>& entry : table) {
    for (const Enum value : only) {
      if (entry.value == value) texts.emplace_back(entry.text);
    }
  }
  return texts;
}

// The keys and conditions by their names in the description, as numbers.
enum class KeyId : std::size_t {
// An enumerator's number is the position of its row, which makes it an index into kPlaces and into
// the result of describedKeys(). The numbers stop fitting once the Description constructor sorts
// the keys by group.
#define COSIM_KEY(key, ...) key,
#include "cosim/Queries.def"
#undef COSIM_KEY
};

enum class ConditionId : std::size_t {
#define COSIM_CONDITION(condition, text, tests) condition,
#include "cosim/Queries.def"
#undef COSIM_CONDITION
};

struct Place {
  std::string_view text;
};

// Expanded from the same rows as KeyId, so both run in the same order. The table is constexpr
// because the constexpr override tests below may take their places from it.
constexpr Place kPlaces[] = {
#define COSIM_KEY(key, group, place, ...) {place},
#include "cosim/Queries.def"
#undef COSIM_KEY
};

constexpr std::string_view placeOf(KeyId key) {
  return kPlaces[static_cast<std::size_t>(key)].text;
}

// The tests that rows of the description are written with. They name a key by its enumerator, so a
// misspelt key fails to compile instead of giving a test that matches nothing.
#define COSIM_IS(key, value) \
  SettingTest { placeOf(KeyId::key), value, true }
#define COSIM_IS_NOT(key, value) \
  SettingTest { placeOf(KeyId::key), value, false }
// Takes the parentheses off a list of tests. A row writes its tests as (A, B) so that the comma
// does not split the macro's arguments; "COSIM_TESTS tests" then becomes COSIM_TESTS (A, B), which
// leaves A, B. An empty () leaves nothing.
#define COSIM_TESTS(...) __VA_ARGS__

enum class OverrideId : std::size_t {
#define COSIM_OVERRIDE(override, ...) override,
#include "cosim/Queries.def"
#undef COSIM_OVERRIDE
};

// The setting that decides each override; none for one that no setting decides.
constexpr SettingTest kOverrideTests[] = {
#define COSIM_OVERRIDE(override, reason, brief, query, test, shownAt, entity) \
  SettingTest{COSIM_TESTS test},
#include "cosim/Queries.def"
#undef COSIM_OVERRIDE
};

// The test under which the keys that "override" hides are read: its own, turned round.
constexpr SettingTest readWithout(OverrideId override) {
  // Only "holds" changes: an override decided by COSIM_IS(key, "x") gives {place, "x", false}, the
  // same test as COSIM_IS_NOT(key, "x").
  const SettingTest& test = kOverrideTests[static_cast<std::size_t>(override)];
  return {test.key, test.value, !test.holds};
}

#define COSIM_WITHOUT(override) readWithout(OverrideId::override)

// The conditions in the order of ConditionId, which describedKeys() relies on when it picks one by
// number.
std::vector<ReadCondition> allConditions() {
#define COSIM_CONDITION(condition, text, tests) ReadCondition{text, {COSIM_TESTS tests}},
  return {
#include "cosim/Queries.def"
  };
#undef COSIM_CONDITION
}

// The C++ query of the C function "function".
std::string_view queryOf(std::string_view function) {
  // Both names are the spelling in the row, taken by "#", so "function" must match that spelling
  // exactly.
  static constexpr std::string_view kNames[][2] = {
#define COSIM_QUERY(family, function, query, arguments, answer) {#function, #query},
#include "cosim/Queries.def"
#undef COSIM_QUERY
  };
  for (const auto& names : kNames) {
    if (names[0] == function) return names[1];
  }
  // A wrong name in an override's row still compiles and shows only here, when answerOverrides()
  // is first called.
  throw std::logic_error("an override names no query: " + std::string(function));
}

std::vector<AnswerOverride> describedOverrides() {
  // The order must stay that of OverrideId, because the rows of COSIM_OVERRIDES below find their
  // override by its number. NO_QUERY is caught before queryOf(), which would throw for it; such an
  // override gets an empty query.
  std::vector<AnswerOverride> overrides = {
#define COSIM_OVERRIDE(override, reason, brief, query, test, shownAt, entity)    \
  AnswerOverride{#override,                                                      \
                 reason,                                                         \
                 brief,                                                          \
                 std::string_view(#query) == "NO_QUERY" ? "" : queryOf(#query),  \
                 kOverrideTests[static_cast<std::size_t>(OverrideId::override)], \
                 placeOf(KeyId::shownAt),                                        \
                 entity,                                                         \
                 {}},
#include "cosim/Queries.def"
#undef COSIM_OVERRIDE
  };
// A row's last argument is pasted behind COSIM_, so ANSWERS("x") becomes "x" and NOT_ASKED becomes
// an empty text.
#define COSIM_ANSWERS(text) text
#define COSIM_NOT_ASKED ""
#define COSIM_OVERRIDES(function, override, answer)                            \
  overrides[static_cast<std::size_t>(OverrideId::override)].queries.push_back( \
      {queryOf(#function), COSIM_##answer});
#include "cosim/Queries.def"
#undef COSIM_OVERRIDES
#undef COSIM_NOT_ASKED
#undef COSIM_ANSWERS
  return overrides;
}

// The keys in the order of the description, each without its readers.
std::vector<SettingKey> describedKeys() {
  const std::vector<ReadCondition> conditions = allConditions();
  // Returns a copy, so each key owns its condition and nothing refers to the local vector after
  // the return.
  const auto condition = [&](ConditionId id) { return conditions[static_cast<std::size_t>(id)]; };
// A row's "accepted" is pasted behind two prefixes because its values go to separate places in
// SettingKey. COSIM_ACCEPTS_ gives two neighbouring members, the listed texts and whether others
// are taken too; COSIM_OTHERS_ gives the last member. LENIENT(table, "x") thus yields
// textsOf(table), true and, at the end, "x"; STRINGS(table) yields textsOf(table), false and an
// empty text.
#define COSIM_ACCEPTS_FREE_TEXT std::vector<std::string_view>(), false
#define COSIM_ACCEPTS_STRINGS(table) textsOf(table), false
#define COSIM_ACCEPTS_STRINGS_OF(table, ...) textsOf(table, {__VA_ARGS__}), false
#define COSIM_ACCEPTS_LENIENT(table, others) textsOf(table), true
#define COSIM_ACCEPTS_LENIENT_TEXTS(others, ...) std::vector<std::string_view>{__VA_ARGS__}, true
#define COSIM_OTHERS_FREE_TEXT ""
#define COSIM_OTHERS_STRINGS(table) ""
#define COSIM_OTHERS_STRINGS_OF(table, ...) ""
#define COSIM_OTHERS_LENIENT(table, others) others
#define COSIM_OTHERS_LENIENT_TEXTS(others, ...) others
// Three members start out blank: "false" for required and {} for the readers, both filled in by
// the Description constructor, and std::nullopt for the sensible values, set by the COSIM_BOUNDS
// rows below.
#define COSIM_KEY(key, group, place, type, defaultValue, whenAbsent, readWhen, accepted, example, \
                  description)                                                                    \
  SettingKey{KeyGroup::group,                                                                     \
             place,                                                                               \
             ValueKind::type,                                                                     \
             false,                                                                               \
             defaultValue,                                                                        \
             whenAbsent,                                                                          \
             condition(ConditionId::readWhen),                                                    \
             COSIM_ACCEPTS_##accepted,                                                            \
             example,                                                                             \
             description,                                                                         \
             {},                                                                                  \
             std::nullopt,                                                                        \
             COSIM_OTHERS_##accepted},
  std::vector<SettingKey> keys = {
#include "cosim/Queries.def"
  };
#undef COSIM_KEY
#undef COSIM_OTHERS_LENIENT_TEXTS
#undef COSIM_OTHERS_LENIENT
#undef COSIM_OTHERS_STRINGS_OF
#undef COSIM_OTHERS_STRINGS
#undef COSIM_OTHERS_FREE_TEXT
#undef COSIM_ACCEPTS_LENIENT_TEXTS
#undef COSIM_ACCEPTS_LENIENT
#undef COSIM_ACCEPTS_STRINGS_OF
#undef COSIM_ACCEPTS_STRINGS
#undef COSIM_ACCEPTS_FREE_TEXT

// Each bound expands to two initialisers, the number and whether the number itself is excluded:
// AT_LEAST(0) gives 0, false and ABOVE(0) gives 0, true.
#define COSIM_BOUND_NO_BOUND std::nullopt, false
#define COSIM_BOUND_AT_LEAST(least) least, false
#define COSIM_BOUND_ABOVE(least) least, true
#define COSIM_BOUND_AT_MOST(greatest) greatest, false
#define COSIM_BOUND_BELOW(greatest) greatest, true
#define COSIM_OUTSIDE_STOPS_THE_RUN true
#define COSIM_OUTSIDE_MISLEADS_THE_RUN false
// Keys without such a row keep std::nullopt. A second row for the same key would replace the
// first.
#define COSIM_BOUNDS(key, least, greatest, fewest, outside, tests, otherwise) \
  keys[static_cast<std::size_t>(KeyId::key)].sensible =                       \
      SensibleValues{COSIM_BOUND_##least,     COSIM_BOUND_##greatest, fewest, \
                     COSIM_OUTSIDE_##outside, {COSIM_TESTS tests},    otherwise};
#include "cosim/Queries.def"
#undef COSIM_BOUNDS
#undef COSIM_OUTSIDE_MISLEADS_THE_RUN
#undef COSIM_OUTSIDE_STOPS_THE_RUN
#undef COSIM_BOUND_BELOW
#undef COSIM_BOUND_AT_MOST
#undef COSIM_BOUND_ABOVE
#undef COSIM_BOUND_AT_LEAST
#undef COSIM_BOUND_NO_BOUND
  return keys;
}

// One read as the description states it. The key stays a number here, since its final address is
// known only after the keys are sorted.
struct DescribedRead {
  std::string_view function;
  KeyId key;
  Absence absence;
};

#define COSIM_ABSENCE_REQUIRED Absence::Required
#define COSIM_ABSENCE_NOT_REQUIRED Absence::NotRequired
// The answer given in the row is dropped; only the kind of absence is kept.
#define COSIM_ABSENCE_DEFAULT(answer) Absence::Default
#define COSIM_ABSENCE_PROGRAM_DECIDES Absence::ProgramDecides
#define COSIM_READS(function, key, absent) \
  DescribedRead{#function, KeyId::key, COSIM_ABSENCE_##absent},
const DescribedRead kReads[] = {
#include "cosim/Queries.def"
};
#undef COSIM_READS
#undef COSIM_ABSENCE_PROGRAM_DECIDES
#undef COSIM_ABSENCE_DEFAULT
#undef COSIM_ABSENCE_NOT_REQUIRED
#undef COSIM_ABSENCE_REQUIRED

// The reads in "queries" point into "keys", so "keys" must not grow, be reordered or be replaced
// once the constructor has filled them. A copy of this object would still point into the original.
struct Description {
  std::vector<SettingKey> keys;
  std::vector<QueryDescription> queries;

  Description() {
    std::vector<SettingKey> described = describedKeys();
// Every query is added before describe() is first called, because a later push_back could
// invalidate the references it returns.
#define COSIM_QUERY(family, function, query, arguments, answer) \
  queries.push_back({#function, #query, "", {}});
#include "cosim/Queries.def"
#undef COSIM_QUERY
#define COSIM_ABOUT(function, place, text) describe(#function).summary = text;
#include "cosim/Queries.def"
#undef COSIM_ABOUT
    for (const QueryDescription& query : queries) {
      if (query.summary.empty())
        throw std::logic_error("a query without COSIM_ABOUT: " + name(query));
    }
    // This pass must run before the sort, while a KeyId is still an index into "described". A key
    // counts as required as soon as one of its reads is.
    for (const DescribedRead& read : kReads) {
      SettingKey& key = described[static_cast<std::size_t>(read.key)];
      const QueryDescription& reader = describe(read.function);
      key.required = key.required || read.absence == Absence::Required;
      // Several C functions may share one query, which is then listed once among the key's
      // readers.
      if (std::find(key.queries.begin(), key.queries.end(), reader.query) == key.queries.end()) {
        key.queries.push_back(reader.query);
      }
    }
    // The key reference groups the keys; the description keeps them beside their queries.
    std::stable_sort(described.begin(), described.end(),
                     [](const SettingKey& a, const SettingKey& b) { return a.group < b.group; });
    keys = std::move(described);
    // The second pass over the reads, now that the keys have their final addresses. Numbers no
    // longer fit the sorted order, so each key is found by its place, which comes from the same
    // row and is therefore present.
    for (const DescribedRead& read : kReads) {
      const std::string_view place = placeOf(read.key);
      const auto key = std::find_if(keys.begin(), keys.end(),
                                    [&](const SettingKey& each) { return each.pattern == place; });
      QueryDescription& reader = describe(read.function);
      // A query may have at most one read that is Default or ProgramDecides. The count is taken
      // before the new read is added: after Required and Default, a ProgramDecides read finds a
      // count of 1 and throws, while another Required read passes.
      const auto defaults = std::count_if(reader.reads.begin(), reader.reads.end(), isDefault);
      if (isDefault({nullptr, read.absence}) && defaults > 0) {
        throw std::logic_error("a query with two default reads: " + name(reader));
      }
      reader.reads.push_back({&*key, read.absence});
    }
  }

  // Looks at the absence alone, so the constructor can ask about a read that has no key yet by
  // passing a null one.
  static bool isDefault(const QueryRead& read) {
    return read.absence == Absence::Default || read.absence == Absence::ProgramDecides;
  }

  static std::string name(const QueryDescription& query) { return std::string(query.function); }

  // For names that the description itself must contain, so a miss is an error in the description
  // and throws; findQueryDescription() answers null instead.
  QueryDescription& describe(std::string_view function) {
    for (QueryDescription& query : queries) {
      if (query.function == function) return query;
    }
    throw std::logic_error("a description names no query: " + std::string(function));
  }
};

const Description& description() {
  // Built at the first call, and by one thread only even if several arrive together. If the
  // constructor throws, the next call tries again.
  static const Description instance;
  return instance;
}

#undef COSIM_WITHOUT
#undef COSIM_TESTS
#undef COSIM_IS_NOT
#undef COSIM_IS

}  // namespace

// Ordered by group and, within a group, as in the description, since the sort is stable.
const std::vector<SettingKey>& settingKeys() { return description().keys; }

const std::vector<AnswerOverride>& answerOverrides() {
  // Kept apart from description(), so a mistake in an override's row does not stop the keys and
  // queries from being read.
  static const std::vector<AnswerOverride> overrides = describedOverrides();
  return overrides;
}

const std::vector<QueryDescription>& queryDescriptions() { return description().queries; }

// The match is exact, letter case included. The result points into the static description, so the
// caller does not own it.
const QueryDescription* findQueryDescription(std::string_view function) {
  for (const QueryDescription& query : queryDescriptions()) {
    if (query.function == function) return &query;
  }
  return nullptr;
}

}  // namespace cosim::settings
