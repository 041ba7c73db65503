#include "BenchSetup.h"

#include <boost/property_tree/json_parser.hpp>
#include <random>
#include <sstream>
#include <string_view>
#include <tuple>

namespace cosim::bench {

namespace {

bool sameShape(const SetupShape& a, const SetupShape& b) {
  return std::tie(a.keys, a.regionsPerParticipant, a.variablesPerParticipant,
                  a.transfersPerInterface, a.serverInterfaces, a.coupledPairs, a.seed) ==
         std::tie(b.keys, b.regionsPerParticipant, b.variablesPerParticipant,
                  b.transfersPerInterface, b.serverInterfaces, b.coupledPairs, b.seed);
}

}  // namespace

BenchSetup::BenchSetup(const SetupShape& shape) : _setup(generateSetup(shape)) {
  // Written first: the writer may go through the store, which the handles then point into.
  std::ostringstream out;
  writeSettingsFile(_setup, out);
  _text = out.str();
  refillStore();
  // The peers are built before the probe arrays, as the store is: where a structure lies
  // against the arrays streamed through changes the lookups' times by a third.
  floor();
  document();
  propertyTree();
}

void BenchSetup::refillStore() {
  // Handles into the old tree must not outlive it.
  _handles.clear();
  _probes = Probes();
  fillStore(_setup);
  _root = Database();
}

const FloorMap& BenchSetup::floor() {
  if (!_floor) {
    _floor = std::make_unique<FloorMap>();
    _floor->reserve(_setup.settings.size());
    for (const Setting& setting : _setup.settings) _floor->emplace(setting.key, setting.value);
  }
  return *_floor;
}

const boost::property_tree::ptree& BenchSetup::propertyTree() {
  if (!_tree) {
    _tree = std::make_unique<boost::property_tree::ptree>();
    TextStream in(_text);
    boost::property_tree::read_json(in, *_tree);
  }
  return *_tree;
}

const nlohmann::json& BenchSetup::document() {
  if (!_document) _document = std::make_unique<nlohmann::json>(nlohmann::json::parse(_text));
  return *_document;
}

const Probes& BenchSetup::probes() {
  if (!_probes.keys.empty()) return _probes;
  std::unordered_map<std::string_view, std::uint32_t> handleOf;
  std::mt19937_64 rng(_setup.shape.seed ^ 0x5eedULL);
  std::vector<const Setting*> settings;
  for (std::size_t i = 0; i < kSequenceLength; ++i) {
    const Setting& setting = _setup.settings[rng() % _setup.settings.size()];
    const auto [slot, added] =
        handleOf.emplace(setting.owner(), static_cast<std::uint32_t>(_handles.size()));
    if (added) _handles.emplace_back(std::string(setting.owner()));
    _probes.keys.push_back({slot->second, setting.type()});
    _probes.relativeKeys.emplace_back(setting.relativeKey());
    settings.push_back(&setting);
  }
  // Each array in one piece, in sequence order, as the timed loops read them.
  for (const Setting* setting : settings) _probes.absoluteKeys.push_back(setting->key);
  for (const Setting* setting : settings) _probes.treeKeys.push_back(setting->key.substr(1));
  for (const Setting* setting : settings) _probes.missingKeys.push_back(setting->key + "-unset");
  for (const std::string& key : _probes.treeKeys) _probes.missingTreeKeys.push_back(key + "-unset");
  for (const std::string& key : _probes.relativeKeys) {
    _probes.missingRelativeKeys.push_back(key + "-unset");
  }
  return _probes;
}

BenchSetup& benchSetup(const SetupShape& shape) {
  static std::unique_ptr<BenchSetup> current;
  if (!current || !sameShape(current->setup().shape, shape)) {
    current.reset();
    current = std::make_unique<BenchSetup>(shape);
  }
  return *current;
}

SetupShape sizedShape(std::size_t keys) {
  SetupShape shape;
  shape.keys = keys;
  return shape;
}

}  // namespace cosim::bench
