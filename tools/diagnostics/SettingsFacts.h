#pragma once
// What check knows about the settings keys themselves, behind an interface so that a test can
// give facts of its own: the settings catalogue's by default.

#include <string>
#include <vector>

#include "cosim/SettingsCatalogue.h"
#include "query-table/SetupWalk.h"

namespace cosim::diagnostics {

/// One concrete key, such as "/Settings/CouplingParticipant/Fluid/ParticipantType".
struct KeyFacts {
  /// What the key holds in the user's words ("a real number"); empty when not known.
  std::string type;
  /// The store's type name of a value ("int", "string"), "Directory" for a listing; empty for
  /// a key that holds anything or is not known.
  std::string storedType;
  /// A value to write, as JSON, that adds no mistake to the current tree: a name that the
  /// tree declares where a name is meant, else the default or a neutral value; empty when
  /// none is known.
  std::string example;
  /// The accepted setting strings; empty for a key that is not a setting string.
  std::vector<std::string> acceptedStrings;
  /// What the run uses when the key is absent, for a reader ("None"); empty for a required key
  /// and for one that is not known.
  std::string whenAbsent;
};

/// A key of the tree that no query reads, with the known key it resembles.
struct UnknownKey {
  std::string key;
  std::string suggestion;
};

class SettingsFacts {
 public:
  virtual ~SettingsFacts() = default;

  virtual KeyFacts describe(const std::string& key) const = 0;

  /// describe() without the example, which takes the most finding: for a pass over every
  /// key of the tree.
  virtual KeyFacts describeValue(const std::string& key) const { return describe(key); }

  /// The keys of the current tree that no query reads and that resemble a known key.
  virtual std::vector<UnknownKey> unknownKeys() const = 0;

  /// unknownKeys(), where a walk of the tree has found "unknown" (as settings::findUnknownKeys
  /// gives them) already.
  virtual std::vector<UnknownKey> misspeltKeys(
      const std::vector<settings::UnknownKey>& unknown) const;

  /// Why "record" (a failing query) does not matter for this set-up ("the analysis is
  /// steady"), or empty when it does.
  virtual std::string unneededBecause(const querytable::Record& record,
                                      const querytable::SetupRecords& setup) const = 0;

  /// The settings that decide whether "key" is read at all (the analysis type for the end
  /// time), at their full keys, with their tests; none when nothing does.
  virtual std::vector<settings::DecidingSetting> readDependsOn(const std::string& key) const;
};

/// The facts of the settings catalogue.
const SettingsFacts& catalogueSettingsFacts();

}  // namespace cosim::diagnostics
