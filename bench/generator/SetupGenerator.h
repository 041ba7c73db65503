#pragma once
// Synthetic co-simulation set-ups of a chosen size: participants with regions and variables,
// interfaces with data transfers, every value valid for every query.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cosim::bench {

/// The types of the values a set-up holds, in the order of Value's alternatives.
enum class ValueType { Int = 0, Double = 1, String = 2, Bool = 3, StringList = 4 };

using Value = std::variant<int, double, std::string, bool, std::vector<std::string>>;

/// "int", "double", "string", "bool", "vector<string>".
const char* valueTypeName(ValueType type);

/// One value of the set-up. "key" is absolute; its first "ownerLength" characters are the
/// directory a query opens a handle on to read it, and the rest after the "/" is the key
/// relative to that directory ("Stabilization/Option" below a transfer).
struct Setting {
  std::string key;
  Value value;
  std::uint32_t ownerLength;

  ValueType type() const { return static_cast<ValueType>(value.index()); }
  std::string_view owner() const { return std::string_view(key).substr(0, ownerLength); }
  std::string_view relativeKey() const { return std::string_view(key).substr(ownerLength + 1); }
};

/// How big a set-up is. It is built of coupled pairs: two participants and one interface
/// between them, repeated until the set-up holds at least "keys" values.
struct SetupShape {
  std::size_t keys = 1000;
  std::size_t regionsPerParticipant = 4;
  std::size_t variablesPerParticipant = 6;
  std::size_t transfersPerInterface = 4;
  /// Side Two of every interface is a server participant, so that the iteration limits walk
  /// every interface instead of stopping at the first.
  bool serverInterfaces = false;
  /// When not 0, exactly this many coupled pairs, whatever "keys" says.
  std::size_t coupledPairs = 0;
  std::uint64_t seed = 20261222;
};

struct TransferName {
  std::string interfaceName;
  std::string transferName;
};

struct ParticipantItem {
  std::string participantName;
  std::string itemName;
};

/// A generated set-up: its values, in the order they are written, and the names that the
/// queries take.
struct Setup {
  SetupShape shape;
  std::vector<Setting> settings;
  std::vector<std::string> participantNames;
  std::vector<std::string> interfaceNames;
  std::vector<TransferName> transfers;
  std::vector<ParticipantItem> regions;
  std::vector<ParticipantItem> variables;
};

/// The set-up of "shape". The same shape always gives the same set-up.
Setup generateSetup(const SetupShape& shape);

/// A key that was written, with the type of its value; "key" points into the set-up.
struct WrittenKey {
  std::string_view key;
  ValueType type;
};

/// Replaces the content of the settings tree with "setup", through the store's write API,
/// and returns the keys written with their types.
std::vector<WrittenKey> fillStore(const Setup& setup);

/// The set-up as the text of a settings file (a JSON document whose top-level object is the
/// root of the tree), built from the set-up alone; the tree is not touched.
std::string settingsText(const Setup& setup);

/// A set-up of about 1,000 values on one line (minified), whose first interface names
/// "errors" regions that no participant declares: one diagnostic each, all on that line.
std::string minifiedSetupWithErrors(std::size_t errors);

/// Writes the set-up as a settings file. Where the settings-file loader is built, this fills
/// the tree with "setup" and writes it through the loader's writer, so the text is exactly
/// what the tool writes; otherwise it writes settingsText.
void writeSettingsFile(const Setup& setup, std::ostream& out);

}  // namespace cosim::bench
