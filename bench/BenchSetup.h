#pragma once
// The set-up that the benchmarks of one size share: the generated values, the store filled
// with them, the peers holding the same values, and the random sequences of keys to look up.

#include <boost/property_tree/ptree.hpp>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <nlohmann/json.hpp>
#include <streambuf>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "generator/SetupGenerator.h"
#include "vorn/Database.h"

namespace cosim::bench {

/// Reads a text in place, without the copy that an istringstream makes.
class TextStream : private std::streambuf, public std::istream {
 public:
  explicit TextStream(const std::string& text) : std::istream(this) {
    char* begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
  }
};

/// The practical floor: a flat map from the full key to a typed value.
using FloorMap = std::unordered_map<std::string, Value>;

/// One key of a lookup sequence. The other forms of the same key are kept in arrays of their
/// own (BenchSetup::Probes), so that each benchmark streams only what it reads.
struct Probe {
  std::uint32_t handle;  // into BenchSetup::handles()
  ValueType type;
};

/// The keys are copies in sequence order, not pointers into the set-up, so that reading the
/// next key streams through memory and the timed lookup alone goes where the set-up is.
struct Probes {
  std::vector<Probe> keys;
  std::vector<std::string> absoluteKeys;  // as the store, the floor and nlohmann take them
  std::vector<std::string> treeKeys;      // without the leading "/", for the property tree
  std::vector<std::string> relativeKeys;  // below the probe's handle
  // Keys that name nothing, in an existing directory, in the same three forms.
  std::vector<std::string> missingKeys;
  std::vector<std::string> missingTreeKeys;
  std::vector<std::string> missingRelativeKeys;
};

/// Lookups cycle through this many random keys, more than the small set-up holds, so that
/// the large set-ups are read all over and not from a few cached lines.
constexpr std::size_t kSequenceLength = 1 << 16;

class BenchSetup {
 public:
  explicit BenchSetup(const SetupShape& shape);
  BenchSetup(const BenchSetup&) = delete;
  BenchSetup& operator=(const BenchSetup&) = delete;

  const Setup& setup() const { return _setup; }
  std::size_t keyCount() const { return _setup.settings.size(); }
  /// The settings file of the set-up.
  const std::string& text() const { return _text; }
  const FloorMap& floor();
  const boost::property_tree::ptree& propertyTree();
  const nlohmann::json& document();
  const Probes& probes();
  /// A handle without a path, for absolute keys.
  Database& root() { return _root; }
  /// One handle per directory that a probe's relative key is read below.
  std::vector<Database>& handles() { return _handles; }

  /// Fills the store with this set-up again, after a benchmark replaced its content.
  void refillStore();

 private:
  Setup _setup;
  std::string _text;
  std::unique_ptr<FloorMap> _floor;
  std::unique_ptr<boost::property_tree::ptree> _tree;
  std::unique_ptr<nlohmann::json> _document;
  Probes _probes;
  std::vector<Database> _handles;
  Database _root;
};

/// The set-up of "shape", generated and written into the store on first use; asking for
/// another shape releases the previous one, since the store holds one tree at a time.
BenchSetup& benchSetup(const SetupShape& shape);

/// The shape of the set-up of about "keys" values used throughout the suite.
SetupShape sizedShape(std::size_t keys);

}  // namespace cosim::bench
