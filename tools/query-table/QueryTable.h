#pragma once
// Every settings query in one table: its name, the kinds of its arguments, a callable that
// gives a typed answer, the optional key whose absence makes the answer a default, and where
// the walk of a set-up asks it; expanded from cosim/Queries.def.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cosim::settings {
struct AnswerOverride;
}  // namespace cosim::settings

namespace cosim::querytable {

/// The directories that hold each participant, and each interface, as a directory by its name.
inline const std::string kParticipantRoot = "/Settings/CouplingParticipant/";
inline const std::string kInterfaceRoot = "/Settings/CouplingInterface/";

/// What an entity of a set-up is, and what an argument of a query names: an entity, or the
/// participant type that isServerParticipant takes, which is no entity. A side is "One", "Two"
/// or a number; a participant type is a type code ("MECH-SRV") or a number; the mapping control
/// of an interface has no name and is no argument; every other kind is a name, unchecked.
enum class EntityKind : std::uint8_t {
  Participant,
  Region,
  Variable,
  Interface,
  Side,
  MappingControl,
  Transfer,
  Instancing,
  ParticipantType,
};

/// The kinds of a query's arguments are kinds of entity (or the participant type).
using ArgumentKind = EntityKind;

/// "participant", "region", "variable", "interface", "side", "mapping control", "transfer",
/// "instancing", "participant type".
std::string_view entityKindName(EntityKind kind);

/// An enumerator, by its setting name and its number. A value without a setting string
/// (a face alignment that is not recognised) is named "Unrecognized". The name is one of the
/// program's own texts (the setting-string tables), so that an answer stays small.
struct Enumeration {
  std::string_view name;
  int value;

  bool operator==(const Enumeration& other) const {
    return name == other.name && value == other.value;
  }
};

using Answer = std::variant<bool, int, unsigned int, double, std::string, std::vector<std::string>,
                            Enumeration>;

using Arguments = std::vector<std::string>;

/// An argument that cannot stand for its kind, or a wrong number of arguments: a mistake of
/// the caller, not of the settings.
class ArgumentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

/// When an answer counts as a default: "key" (a full path built from the arguments) is
/// absent and, where "answer" is given, the query gave that answer. Queries that override
/// their setting (an optimized one-way analysis, a type that never reads the key) keep
/// their answer unmarked when it differs from the default.
struct DefaultRule {
  std::function<std::string(const Arguments&)> key;
  std::optional<Answer> answer;
  /// Where given, the setting means something only when this holds (a TARVEN or BROSK
  /// participant, a conservative transfer); elsewhere no answer is a default.
  std::function<bool(const Arguments&)> applies;
};

/// Where the walk of a whole set-up asks a query (Queries.def's walk place): once for the
/// analysis, the output control or the settings library; for each entity of a kind, its names
/// as the arguments, a trailing side for each side; or as a listing whose names the walk visits.
enum class WalkPlace : std::uint8_t {
  Analysis,
  Output,
  Library,
  Instancing,
  Participant,
  Region,
  Variable,
  Interface,
  Side,
  MappingControl,
  Transfer,
  Listing,
};

struct Query {
  /// The function name; getRegionDiscretization has two rows, told apart by their kinds.
  std::string_view name;
  /// The C function of its row in cosim/Queries.def, by which the description names it.
  std::string_view function;
  std::vector<ArgumentKind> arguments;
  /// REQUIRES: as many arguments as "arguments" has kinds. Throws ArgumentError for an
  /// argument that its kind does not accept, and whatever the query itself throws.
  std::function<Answer(const Arguments&)> ask;
  /// Empty "key" for a query without an optional setting.
  DefaultRule defaultRule;
  WalkPlace place = WalkPlace::Analysis;
};

/// The queries, grouped by family, in the order of cosim/Queries.def.
const std::vector<Query>& queries();

/// Every row named "name": one, two for getRegionDiscretization, none for an unknown name.
std::vector<const Query*> findQueries(std::string_view name);

/// The row named "name" with exactly these argument kinds, or null.
const Query* findQuery(std::string_view name, const std::vector<ArgumentKind>& kinds);

/// The row named "name" that "arguments" from a command line fit, or null when no row of
/// that name takes that many. Of rows with the same count, the one whose sides and
/// participant types the arguments read as wins: getRegionDiscretization with "FSI One"
/// is the side form, with "Fluid wall" the region form.
const Query* resolveQuery(std::string_view name, const Arguments& arguments);

/// The placeholder of a key's place that an argument of "kind" fills ("{participant}",
/// "{Side}"), or empty for a kind that fills none.
std::string_view placeholderOf(ArgumentKind kind);

/// The concrete key of the catalogue's "place" ("/Settings/CouplingInterface/{interface}/...")
/// for "query", of argument "kinds", filled level by level from the arguments: a name is put
/// in whole and never read as a pattern, even when it holds "{region}". Throws
/// std::logic_error when the place names an argument that the query does not take.
std::function<std::string(const Arguments&)> placeFiller(std::string_view place,
                                                         const std::vector<ArgumentKind>& kinds,
                                                         std::string_view query);

/// The distinct query names nearest to "name" by edit distance (case ignored), nearest
/// first, at most "count" of them.
std::vector<std::string_view> closestQueryNames(std::string_view name, std::size_t count = 3);

/// "getVariableName(interface, transfer, side)".
std::string signature(const Query& query);

/// Runs "query". Throws ArgumentError for a wrong count, naming what the query takes.
Answer ask(const Query& query, const Arguments& arguments);

/// True when "answer" of "query" came from a default under its DefaultRule.
bool isDefaultAnswer(const Query& query, const Arguments& arguments, const Answer& answer);

/// Whether "override" holds in the current tree: its deciding query answers true. False for
/// an override of one entity, which the listings apply.
bool overrideHolds(const settings::AnswerOverride& override);

/// The first override of the query "name" that holds in the current tree, or null.
const settings::AnswerOverride* holdingOverride(std::string_view name);

/// The side that "text" stands for: "One", "Two" or an integer, which need not be a valid
/// side. Throws ArgumentError for anything else.
int parseSide(const std::string& text);

/// The participant type number that "text" stands for: a type code or an integer. Throws
/// ArgumentError for anything else.
int parseParticipantType(const std::string& text);

/// A query's error as a report shows it: the exception's type and its first line (store
/// errors append the call stack after it).
struct QueryError {
  std::string type;
  std::string message;
  /// What the error is about, where the exception holds it as data: the full key that names
  /// nothing, holds another type or holds a refused setting string; empty otherwise.
  std::string key;
  /// For a wrong type, the stored type names asked for and found ("int", "string").
  std::string expected;
  std::string found;
  /// For a refused setting string, the string.
  std::string value;
};

/// Describes the exception in "error".
QueryError describeError(const std::exception_ptr& error);

/// An answer for a reader: true/false, numbers, quoted strings, [lists] of quoted strings,
/// an enumeration by its setting name.
std::string answerText(const Answer& answer);

/// The answer as one unquoted value per line, for scripts: strings without quotes (control
/// characters and bytes that are not UTF-8 escaped as in the messages, so that an item is one
/// line), a list one item a line, an enumeration as "MECH-SRV (9)".
std::string plainAnswerText(const Answer& answer);

}  // namespace cosim::querytable
