// The table of the queries, expanded from cosim/Queries.def: each query's function, the kinds
// of its arguments, where the walk asks it, and the key whose absence makes its answer a
// default, with that answer.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cosim/CosimulationSettings.h"
#include "query-table/QueryAdapters.h"
#include "query-table/QueryTable.h"

namespace cosim::querytable {

namespace {

using K = ArgumentKind;

// The argument that fills the placeholder "{kind}" of a key's place.
constexpr std::pair<std::string_view, ArgumentKind> kPlaceholders[] = {
    {"{participant}", K::Participant}, {"{region}", K::Region},     {"{variable}", K::Variable},
    {"{interface}", K::Interface},     {"{transfer}", K::Transfer}, {"{instancing}", K::Instancing},
};
constexpr std::string_view kSidePlaceholder = "{Side}";

// The side as a key's name spells it: "One", "Two", else as given.
std::string sideText(const std::string& argument) {
  const int side = parseSide(argument);
  return side == 1 ? "One" : side == 2 ? "Two" : argument;
}

}  // namespace

std::string_view placeholderOf(ArgumentKind kind) {
  if (kind == K::Side) return kSidePlaceholder;
  for (const auto& [placeholder, each] : kPlaceholders) {
    if (each == kind) return placeholder;
  }
  return {};
}

std::function<std::string(const Arguments&)> placeFiller(std::string_view place,
                                                         const std::vector<ArgumentKind>& kinds,
                                                         std::string_view query) {
  const auto argumentOf = [&](ArgumentKind kind) -> std::size_t {
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      if (kinds[i] == kind) return i;
    }
    throw std::logic_error("a default key names an argument that " + std::string(query) +
                           " does not take: " + std::string(place));
  };
  // Each level: literal text, or the argument to put in, between a prefix and a suffix.
  struct Level {
    std::string before;
    std::optional<std::size_t> argument;
    bool side = false;
    std::string after;
  };
  std::vector<Level> levels;
  std::size_t start = 1;
  while (start <= place.size()) {
    const std::size_t end = std::min(place.find('/', start), place.size());
    const std::string_view text = place.substr(start, end - start);
    Level level{std::string(text), std::nullopt, false, ""};
    for (const auto& [placeholder, kind] : kPlaceholders) {
      if (text == placeholder) level = {"", argumentOf(kind), false, ""};
    }
    if (const std::size_t side = text.find(kSidePlaceholder); side != std::string_view::npos) {
      level = {std::string(text.substr(0, side)), argumentOf(K::Side), true,
               std::string(text.substr(side + kSidePlaceholder.size()))};
    }
    levels.push_back(std::move(level));
    start = end + 1;
  }
  // The levels as runs of literal text, each followed by the argument put in after it (none
  // after the last): a key is made in a few appends.
  struct Piece {
    std::string literal;
    std::optional<std::size_t> argument;
    bool side = false;
  };
  std::vector<Piece> pieces(1);
  std::size_t literalLength = 0;
  for (const Level& level : levels) {
    pieces.back().literal += '/';
    pieces.back().literal += level.before;
    if (level.argument) {
      pieces.back().argument = level.argument;
      pieces.back().side = level.side;
      pieces.emplace_back();
    }
    pieces.back().literal += level.after;
    literalLength += 1 + level.before.size() + level.after.size();
  }
  return [pieces = std::move(pieces), literalLength](const Arguments& arguments) {
    // The walk builds a key for every answer that may be a default: one allocation each.
    std::size_t length = literalLength;
    for (const std::string& argument : arguments) length += argument.size();
    std::string key;
    key.reserve(length);
    for (const Piece& piece : pieces) {
      key += piece.literal;
      if (piece.side) {
        key += sideText(arguments[*piece.argument]);
      } else if (piece.argument) {
        key += arguments[*piece.argument];
      }
    }
    return key;
  };
}

namespace {

// Where the condition under which a key is read is one that no setting decides, the queries
// tell whether the key means something: only then does its absence make an answer a default.
// Arguments: participant for UseNewAPIs, interface and transfer for ConservativeIntensive.
std::function<bool(const Arguments&)> whereMeaningful(std::string_view condition) {
  if (condition == "TarvenOrBrosk") {
    return [](const Arguments& a) {
      const ParticipantType type = getParticipantType(a[0]);
      return type == ParticipantType::TARVEN || type == ParticipantType::BROSK;
    };
  }
  if (condition == "ConservativeTransfer") {
    return
        [](const Arguments& a) { return getMappingType(a[0], a[1]) == MappingType::Conservative; };
  }
  return nullptr;
}

// A default answer as the description writes it.
const std::vector<std::string> kNoNames;
template <class Enum>
std::optional<Answer> describedAnswer(Enum value) {
  return Answer(enumerationOf(value));
}
std::optional<Answer> describedAnswer(bool value) { return Answer(value); }
std::optional<Answer> describedAnswer(int value) { return Answer(value); }
std::optional<Answer> describedAnswer(const char* value) { return Answer(std::string(value)); }
std::optional<Answer> describedAnswer(const std::vector<std::string>& value) {
  return Answer(value);
}

struct DescribedKey {
  std::string_view name;
  std::string_view place;
  std::string_view condition;
};

const DescribedKey kKeys[] = {
#define COSIM_KEY(key, group, place, type, defaultValue, whenAbsent, condition, ...) \
  {#key, place, #condition},
#include "cosim/Queries.def"
#undef COSIM_KEY
};

const DescribedKey& describedKey(std::string_view name) {
  for (const DescribedKey& key : kKeys) {
    if (key.name == name) return key;
  }
  throw std::logic_error("a read names no key: " + std::string(name));
}

// How a query takes the absence of a key it reads: with a default answer, "answer" or any
// answer where none is given, or not.
struct Absence {
  bool givesDefault;
  std::optional<Answer> answer;
};

struct DefaultRead {
  std::string_view key;
  std::optional<Answer> answer;
};

void addRead(std::map<std::string_view, DefaultRead>& reads, std::string_view function,
             std::string_view key, Absence absence) {
  if (absence.givesDefault) reads[function] = {key, std::move(absence.answer)};
}

// The default read of each query that has one, by its C function.
std::map<std::string_view, DefaultRead> defaultReads() {
  std::map<std::string_view, DefaultRead> reads;
#define COSIM_READ_REQUIRED \
  Absence { false, std::nullopt }
#define COSIM_READ_NOT_REQUIRED \
  Absence { false, std::nullopt }
#define COSIM_READ_PROGRAM_DECIDES \
  Absence { true, std::nullopt }
#define COSIM_READ_DEFAULT(answer) \
  Absence { true, describedAnswer(answer) }
#define COSIM_READS(function, key, absent) addRead(reads, #function, #key, COSIM_READ_##absent);
#include "cosim/Queries.def"
#undef COSIM_READS
#undef COSIM_READ_DEFAULT
#undef COSIM_READ_PROGRAM_DECIDES
#undef COSIM_READ_NOT_REQUIRED
#undef COSIM_READ_REQUIRED
  return reads;
}

DefaultRule defaultRule(const std::map<std::string_view, DefaultRead>& reads,
                        std::string_view function, std::string_view query,
                        const std::vector<ArgumentKind>& kinds) {
  const auto read = reads.find(function);
  if (read == reads.end()) return {};
  const DescribedKey& key = describedKey(read->second.key);
  return {placeFiller(key.place, kinds, query), read->second.answer,
          whereMeaningful(key.condition)};
}

struct About {
  std::string_view function;
  WalkPlace place;
};

const About kAbouts[] = {
#define COSIM_WALK_ANALYSIS WalkPlace::Analysis
#define COSIM_WALK_OUTPUT WalkPlace::Output
#define COSIM_WALK_LIBRARY WalkPlace::Library
#define COSIM_WALK_INSTANCING WalkPlace::Instancing
#define COSIM_WALK_PARTICIPANT WalkPlace::Participant
#define COSIM_WALK_REGION WalkPlace::Region
#define COSIM_WALK_VARIABLE WalkPlace::Variable
#define COSIM_WALK_INTERFACE WalkPlace::Interface
#define COSIM_WALK_SIDE WalkPlace::Side
#define COSIM_WALK_MAPPING_CONTROL WalkPlace::MappingControl
#define COSIM_WALK_TRANSFER WalkPlace::Transfer
#define COSIM_WALK_LISTING WalkPlace::Listing
#define COSIM_ABOUT(function, place, summary) {#function, COSIM_WALK_##place},
#include "cosim/Queries.def"
#undef COSIM_ABOUT
};

WalkPlace walkPlaceOf(std::string_view function) {
  for (const About& about : kAbouts) {
    if (about.function == function) return about.place;
  }
  throw std::logic_error("a query without COSIM_ABOUT: " + std::string(function));
}

// The query of these parameter types, which picks one form of an overloaded query.
template <class... P>
struct Overload {
  template <class R>
  static constexpr auto of(R (*function)(P...)) {
    return function;
  }
};

// A row of cosim/Queries.def as the parameter types and argument kinds of its query.
#define CATALOG_KIND_participant_name K::Participant
#define CATALOG_KIND_region_name K::Region
#define CATALOG_KIND_variable_name K::Variable
#define CATALOG_KIND_interface_name K::Interface
#define CATALOG_KIND_transfer_name K::Transfer
#define CATALOG_KIND_instancing_name K::Instancing
#define CATALOG_KINDS_NONE
#define CATALOG_KINDS_NAME(a) CATALOG_KIND_##a
#define CATALOG_KINDS_NAMES(a, b) CATALOG_KIND_##a, CATALOG_KIND_##b
#define CATALOG_KINDS_NAME_SIDE(a) CATALOG_KIND_##a, K::Side
#define CATALOG_KINDS_NAMES_SIDE(a, b) CATALOG_KIND_##a, CATALOG_KIND_##b, K::Side
#define CATALOG_KINDS_PARTICIPANT_TYPE K::ParticipantType
#define CATALOG_PARAMETERS_NONE
#define CATALOG_PARAMETERS_NAME(a) const std::string&
#define CATALOG_PARAMETERS_NAMES(a, b) const std::string&, const std::string&
#define CATALOG_PARAMETERS_NAME_SIDE(a) const std::string&, vorn::InterfaceSide
#define CATALOG_PARAMETERS_NAMES_SIDE(a, b) \
  const std::string&, const std::string&, vorn::InterfaceSide
#define CATALOG_PARAMETERS_PARTICIPANT_TYPE ParticipantType
#define COSIM_QUERY(family, function, query, arguments, answer)                             \
  table.push_back(                                                                          \
      describedQuery(#function,                                                             \
                     makeQuery(#query, Overload<CATALOG_PARAMETERS_##arguments>::of(query), \
                               {CATALOG_KINDS_##arguments}),                                \
                     reads));

Query describedQuery(std::string_view function, Query query,
                     const std::map<std::string_view, DefaultRead>& reads) {
  query.function = function;
  query.defaultRule = defaultRule(reads, function, query.name, query.arguments);
  query.place = walkPlaceOf(function);
  return query;
}

std::vector<Query> buildTable() {
  const std::map<std::string_view, DefaultRead> reads = defaultReads();
  std::vector<Query> table;
#include "cosim/Queries.def"
  return table;
}

#undef COSIM_QUERY

}  // namespace

const std::vector<Query>& queries() {
  static const std::vector<Query> table = buildTable();
  return table;
}

}  // namespace cosim::querytable
