#pragma once
// The settings catalogue: every key of the settings tree that the queries read, with its
// place, stored type, default, accepted setting strings, meaning and the condition under which
// it is read, expanded from the description of the queries (include/cosim/Queries.def). The
// settings-file schema, the key reference page, the loader's number rule, the
// search for misspelt keys and what check and the language server count as required all come
// from this one table.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorn/Database.h"

namespace cosim::settings {

/// What a key holds. A listing is a directory whose child directories are enumerated; a
/// presence key is only tested for existence, whatever it holds.
enum class ValueKind { String, Bool, Int, Double, StringList, Listing, Presence };

/// The store's type name: "string", "bool", "int", "double", "vector<string>"; "directory"
/// for a listing, "any" for a presence key.
std::string_view valueKindName(ValueKind kind);

/// The groups of the key reference, in its order.
enum class KeyGroup {
  Analysis,
  Output,
  Library,
  Participant,
  Region,
  Variable,
  Interface,
  Transfer
};

/// "Analysis-wide", "Output control", "Settings library", "Participant", ...
std::string_view keyGroupName(KeyGroup group);

/// One setting that decides whether a key is read. "key" is its place, a pattern as
/// SettingKey::pattern whose placeholders that the key's own pattern shares name the same
/// entities: a transfer's "Suppress" for a key of that transfer. The test passes when the setting
/// holds the JSON value "value" ("holds" true), or anything else or nothing ("holds" false).
struct SettingTest {
  std::string_view key;
  std::string_view value;
  bool holds = true;
};

/// When a key is read, and so when a required key is needed. "text" says it for a reader;
/// it is empty for a key read wherever its directory is. "tests" are the settings that decide
/// it: the key is read exactly when every test passes. A condition that no setting decides
/// (the participants' types, say) has a text and no tests: the queries alone tell.
struct ReadCondition {
  std::string_view text;
  std::vector<SettingTest> tests;
};

/// The values of a key that a run uses as meant, where its type alone does not tell them. A
/// stored value outside them is legal to the store, yet the run does what nobody means with it,
/// or cannot run at all.
struct SensibleValues {
  /// The least and the greatest sensible number, each sensible itself unless excluded; none
  /// for no bound.
  std::optional<double> least;
  bool leastExcluded = false;
  std::optional<double> greatest;
  bool greatestExcluded = false;
  /// The fewest items of a list.
  std::size_t fewestItems = 0;
  /// A value outside stops the run, rather than making it do what nobody means.
  bool stopsTheRun = false;
  /// The settings under which the values must be sensible, beside the key's read condition:
  /// every test passes, as in ReadCondition.
  std::vector<SettingTest> when;
  /// What a value outside does, for a reader: "a step runs no coupling iteration".
  std::string_view otherwise;
};

struct SettingKey {
  KeyGroup group;
  /// The full place in the tree, the caller's names as placeholders: {participant},
  /// {region}, {variable}, {interface}, {transfer}, {instancing}; "Side{Side}Regions" stands
  /// for "SideOneRegions" and "SideTwoRegions".
  std::string_view pattern;
  ValueKind kind;
  /// Absence is an error whenever the key is read: some query requires it.
  bool required;
  /// The default as a JSON value; empty when there is none or it is not a stored value.
  std::string_view defaultValue;
  /// What the queries answer when the key is absent, for a reader.
  std::string_view whenAbsent;
  ReadCondition condition;
  /// The setting strings the queries accept, from the enumeration tables; empty for free text.
  std::vector<std::string_view> accepted;
  /// A string outside "accepted" is not an error (it reads as a negative answer).
  bool othersAccepted = false;
  /// A JSON value that a set-up could hold here.
  std::string_view example;
  std::string_view description;
  /// The queries that read the key, in the order of Queries.def.
  std::vector<std::string_view> queries;
  /// The sensible values, where the type alone does not tell them.
  std::optional<SensibleValues> sensible{};
  /// What the run makes of a string outside "accepted", where that is no error ("the run reads
  /// it as off"); empty where the queries refuse such a string.
  std::string_view otherStrings{};
};

/// How a query takes the absence of a key that it reads.
enum class Absence {
  /// The query fails.
  Required,
  /// The answer changes and is no default: other keys give it.
  NotRequired,
  /// The query gives its default answer.
  Default,
  /// Every answer counts as a default: the program decides it.
  ProgramDecides,
};

/// A key that a query reads, directly or through the queries it calls.
struct QueryRead {
  const SettingKey* key;
  Absence absence;
};

/// One query as include/cosim/Queries.def describes it.
struct QueryDescription {
  /// The C function, which tells the two forms of getRegionDiscretization apart.
  std::string_view function;
  /// The C++ query of namespace cosim.
  std::string_view query;
  /// One sentence for a reader.
  std::string_view summary;
  std::vector<QueryRead> reads;
};

/// Every query, in the order of Queries.def.
const std::vector<QueryDescription>& queryDescriptions();

/// The query whose C function is "function", or null.
const QueryDescription* findQueryDescription(std::string_view function);

/// The levels of a path or pattern: "/Settings/CouplingInterface/{interface}/Side{Side}Regions"
/// gives "Settings", "CouplingInterface", "{interface}", "Side{Side}Regions". Empty for a path
/// that does not start with "/".
std::vector<std::string_view> patternLevels(std::string_view pattern);

/// True for a level of a pattern that stands for a name the set-up chooses ("{participant}").
bool isEntityLevel(std::string_view level);

/// The names that one level of a pattern stands for: "SideOneRegions" and "SideTwoRegions" for
/// "Side{Side}Regions", else the level itself.
std::vector<std::string> levelNames(std::string_view level);

/// Every key the queries read, grouped, in reference order.
const std::vector<SettingKey>& settingKeys();

/// The key whose pattern the concrete "path" fits ("/Settings/CouplingInterface/FSI/
/// SideOneRegions"), or null. A name that holds "/" does not fit a placeholder.
const SettingKey* findSettingKey(std::string_view path);

/// How a number is stored at a key: as given, as a double where the catalogue holds a real,
/// or as an int where it holds an integer.
enum class NumberKind { AsGiven, Real, Integer };

/// The number rule at the concrete "path" (absolute, or relative to the root). The loader, and
/// every binding through setNumber, store numbers by it.
NumberKind numberKindAt(std::string_view path);

/// "value" as an int when it has no fraction and lies within the 32-bit range, else nothing.
std::optional<int> integralInt(double value);

/// Store "value" at "key" of the root's tree as a settings file would: an int as a double at a
/// real key; a double as an int at an integer key when integralInt gives one; else as given.
/// Throws what Database::set throws.
void setNumber(const std::string& key, int value);
void setNumber(const std::string& key, double value);

/// True when "path" is a directory that the catalogue describes: a level of a key's place
/// ("/Settings/CouplingInterface/FSI/DataTransfer") or an entity named by the caller.
bool isDescribedDirectory(std::string_view path);

/// The names the catalogue knows directly under the described directory "directoryPath",
/// keys and directories alike, Side patterns spelt out; empty for any other path.
std::vector<std::string> knownNames(std::string_view directoryPath);

/// The known name under the same directory that "path"'s last name most resembles: the same
/// but for case, blanks and punctuation, or one or two letters off. Empty when none does.
std::optional<std::string> closestKnownName(std::string_view path);

/// A value or directory of the tree that no query reads. "suggestion" is the known name it
/// most resembles, when one does: then it is most likely misspelt.
struct UnknownKey {
  std::string path;
  std::optional<std::string> suggestion;
};

/// False when the current settings tree says that the key at the concrete "path" is not read:
/// a test of its condition fails there ("/Settings/EndTime" of a steady analysis). True for
/// a key read under a condition that no setting decides, and for a path that no key fits.
bool isReadHere(std::string_view path);

/// Whether every test of "tests" passes for the key at the concrete "path", each test read at
/// its place for that key as in a read condition (SensibleValues::when); true for a path that
/// no key fits.
bool testsPassHere(const std::vector<SettingTest>& tests, std::string_view path);

/// A setting that decides whether a key is read, at its concrete place for that key.
struct DecidingSetting {
  std::string path;
  const SettingTest* test;
};

/// The settings whose tests decide whether the key at the concrete "path" is read, in the
/// order of its condition; empty for a key read wherever its directory is, and for a path
/// that no key fits.
std::vector<DecidingSetting> decidingSettings(std::string_view path);

/// How a key's absence is judged, for a reader: "required", "required when read" for a
/// required key with a condition, or "optional".
std::string_view requirementName(const SettingKey& key);

/// Every item of the current settings tree that the catalogue does not describe, depth first
/// with names in ascending order; below an unknown directory only the directory is named.
std::vector<UnknownKey> findUnknownKeys();

/// An item of the current tree as the search for unknown keys meets it.
struct TreeItem {
  /// Its key, links on the way as they stand.
  std::string_view path;
  /// The item itself; a link stays a link.
  const Database::GenericData* item;
  /// As a listing names it: "Directory" for a directory and for a link that leads to one,
  /// "link" for any other link, else the stored type's name.
  std::string_view typeName;
  /// Whether the search judges the item: it lies in directories that the catalogue
  /// describes. Only then are "known" and "described" filled.
  bool searched;
  /// The catalogue's key that the path fits, or null.
  const SettingKey* known;
  /// For a directory: whether the catalogue describes it, so that the search goes into it.
  bool described;
  /// Whether the path passes through a link or is one.
  bool throughLink;
};

/// A caller that judges the items of the tree on the search's way, so that the tree is walked
/// once for both.
class TreeVisitor {
 public:
  virtual ~TreeVisitor() = default;
  /// Sees each item that the walk meets, in the search's order; for a directory, says whether
  /// the walk goes into it also where the search would not (a directory below an unknown one).
  virtual bool visit(const TreeItem& item) = 0;
};

/// findUnknownKeys, showing "visitor" each item on the way.
std::vector<UnknownKey> findUnknownKeys(TreeVisitor& visitor);

}  // namespace cosim::settings
