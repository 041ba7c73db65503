// One exported query of each family on each set-up, asked for random participants,
// interfaces and transfers; and the iteration limit over a growing number of interfaces.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "BenchSetup.h"
#include "BenchSuite.h"
#include "cosim/CosimulationSettings.h"

namespace cosim::bench {

namespace {

// Times exported settings queries and, for those whose keys are listed, a floor benchmark that
// does only the map look-ups for the same values. Registration stores sizes, function pointers and
// callables; the set-up is fetched when a benchmark runs, before its timed loop. Query and floor
// draw their arguments from the same list with the same seed, so the two times can be compared
// pick for pick. A separate benchmark varies the number of interfaces instead of the number of
// keys.
constexpr std::size_t kArgumentsLength = 1 << 12;

// "kArgumentsLength" random picks among "items", the same for every query of one family.
template <class Item>
std::vector<const Item*> randomPicks(const std::vector<Item>& items, std::uint64_t seed) {
  // The standard fixes this engine's sequence for a given seed, so equal lists give equal picks in
  // every run.
  std::mt19937_64 rng(seed);
  std::vector<const Item*> picks;
  picks.reserve(kArgumentsLength);
  // The list must not be empty, as its size is the divisor. The pointers refer into the list
  // itself, so it must stay alive and unresized while the picks are used. A list shorter than the
  // pick count simply yields repeats.
  for (std::size_t i = 0; i < kArgumentsLength; ++i) picks.push_back(&items[rng() % items.size()]);
  return picks;
}

// "ask" takes one pick; a null "items" asks without arguments.
template <class Item, class Ask>
void runQuery(benchmark::State& state, std::size_t keys,
              const std::vector<Item>& (*items)(const Setup&), Ask ask) {
  BenchSetup& bench = benchSetup(sizedShape(keys));
  // Drawn before the loop so that random numbers are not timed. The seed 7 must match the one in
  // runFloor, or query and floor would read different items.
  const std::vector<const Item*> picks = randomPicks(items(bench.setup()), 7);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ask(*picks[i]));
    // The mask wraps the index without a division and works only because the length is a power of
    // two: after 4095 comes 4096 & 4095 = 0.
    i = (i + 1) & (kArgumentsLength - 1);
  }
  state.counters["keys"] = static_cast<double>(bench.keyCount());
}

// These accessors return references, not copies: randomPicks keeps addresses of the elements,
// which would dangle if a temporary list were returned.
const std::vector<std::string>& participants(const Setup& setup) { return setup.participantNames; }
const std::vector<std::string>& interfaces(const Setup& setup) { return setup.interfaceNames; }
const std::vector<TransferName>& transfers(const Setup& setup) { return setup.transfers; }
const std::vector<ParticipantItem>& regions(const Setup& setup) { return setup.regions; }
const std::vector<ParticipantItem>& variables(const Setup& setup) { return setup.variables; }

// The full keys of the values that one query reads for one pick.
template <class Item>
using FloorKeys = std::vector<std::string> (*)(const Item&);

// The floor of a query: the values it reads, each found by its full key in the map and
// copied out, for the same picks.
template <class Item>
void runFloor(benchmark::State& state, std::size_t keys,
              const std::vector<Item>& (*items)(const Setup&), FloorKeys<Item> floorKeys) {
  BenchSetup& bench = benchSetup(sizedShape(keys));
  const FloorMap& floor = bench.floor();
  // The key strings are joined here, outside the timed loop, so the floor holds look-ups and
  // copies but no string building.
  std::vector<std::vector<std::string>> pickKeys;
  for (const Item* pick : randomPicks(items(bench.setup()), 7))
    pickKeys.push_back(floorKeys(*pick));
  std::size_t i = 0;
  for (auto _ : state) {
    for (const std::string& key : pickKeys[i]) {
      // The iterator is dereferenced unchecked, so every key a floor lists must exist in the map
      // for every pick.
      Value answer = floor.find(key)->second;
      benchmark::DoNotOptimize(answer);
    }
    i = (i + 1) & (kArgumentsLength - 1);
  }
}

// Registers the query and, where it reads single values ("floorKeys" not null), its floor.
template <class Item, class Ask>
void addQuery(const std::string& name, std::size_t keys,
              const std::vector<Item>& (*items)(const Setup&), Ask ask,
              FloorKeys<Item> floorKeys = nullptr) {
  // The lambda captures by value because it runs after this function has returned.
  benchmark::RegisterBenchmark(
      ("Query/" + name + "/" + std::to_string(keys)).c_str(),
      [keys, items, ask](benchmark::State& state) { runQuery(state, keys, items, ask); });
  if (floorKeys == nullptr) return;
  benchmark::RegisterBenchmark(("QueryFloor/" + name + "/" + std::to_string(keys)).c_str(),
                               [keys, items, floorKeys](benchmark::State& state) {
                                 runFloor(state, keys, items, floorKeys);
                               });
}

constexpr char kParticipants[] = "/Settings/CouplingParticipant/";
constexpr char kInterfaces[] = "/Settings/CouplingInterface/";

// For interface "I1", transfer "T1" and key "MappingType" this gives
// "/Settings/CouplingInterface/I1/DataTransfer/T1/MappingType".
std::string transferKey(const TransferName& transfer, const char* key) {
  return kInterfaces + transfer.interfaceName + "/DataTransfer/" + transfer.transferName + "/" +
         key;
}

void runMaximumIterations(benchmark::State& state, std::size_t interfaceCount) {
  SetupShape shape;
  shape.coupledPairs = interfaceCount;
  shape.regionsPerParticipant = 1;
  shape.variablesPerParticipant = 2;
  shape.transfersPerInterface = 1;
  // Every interface a server one: the walk reads all of them before answering.
  shape.serverInterfaces = true;
  // Fetched before the loop because the query takes no argument that could name a set-up.
  BenchSetup& bench = benchSetup(shape);
  for (auto _ : state) benchmark::DoNotOptimize(getMaximumIterations());
  state.counters["interfaces"] = static_cast<double>(interfaceCount);
  // An inverted rate, hence seconds per interface: 1000 iterations over 50 interfaces in 0.1 s
  // make 50000 visits, or 2 microseconds each. A flat figure across the counts means the cost
  // grows linearly.
  state.counters["per_interface"] =
      benchmark::Counter(static_cast<double>(state.iterations() * interfaceCount),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["keys"] = static_cast<double>(bench.keyCount());
}

}  // namespace

void registerQueryBenchmarks(std::size_t keys) {
  // Queries without arguments still go through runQuery, which calls the accessor and dereferences
  // a pick each time; any non-empty list of strings serves, and their lambdas ignore the pick.
  const std::vector<std::string>& (*none)(const Setup&) = interfaces;
  // The unary plus on the second lambda turns it into a plain function pointer; without it the
  // compiler could not deduce Item from the lambda for FloorKeys.
  addQuery(
      "getAnalysisType", keys, none, [](const std::string&) { return getAnalysisType(); },
      +[](const std::string&) { return std::vector<std::string>{"/Settings/AnalysisType"}; });
  addQuery("getMaximumIterations", keys, none,
           [](const std::string&) { return getMaximumIterations(); });
  addQuery(
      "getResultsOption", keys, none, [](const std::string&) { return getResultsOption(); },
      +[](const std::string&) {
        return std::vector<std::string>{"/Settings/OutputControl/Results/Option"};
      });
  addQuery("isMeshImportOnInitialization", keys, none,
           [](const std::string&) { return isMeshImportOnInitialization(); });
  addQuery(
      "getParticipantDisplayName", keys, participants,
      [](const std::string& participant) { return getParticipantDisplayName(participant); },
      +[](const std::string& participant) {
        return std::vector<std::string>{kParticipants + participant + "/DisplayName"};
      });
  addQuery(
      "getRegionTopology", keys, regions,
      [](const ParticipantItem& region) {
        return getRegionTopology(region.participantName, region.itemName);
      },
      +[](const ParticipantItem& region) {
        return std::vector<std::string>{kParticipants + region.participantName + "/Region/" +
                                        region.itemName + "/Topology"};
      });
  addQuery(
      "getQuantityType", keys, variables,
      [](const ParticipantItem& variable) {
        return getQuantityType(variable.participantName, variable.itemName);
      },
      +[](const ParticipantItem& variable) {
        return std::vector<std::string>{kParticipants + variable.participantName + "/Variable/" +
                                        variable.itemName + "/QuantityType"};
      });
  addQuery(
      "getParticipantName", keys, interfaces,
      [](const std::string& interfaceName) {
        // Side Two has to agree with the SideTwoParticipant key of the floor below.
        return getParticipantName(interfaceName, vorn::InterfaceSide::Two);
      },
      +[](const std::string& interfaceName) {
        return std::vector<std::string>{kInterfaces + interfaceName + "/SideTwoParticipant"};
      });
  addQuery(
      "getFaceAlignment", keys, interfaces,
      [](const std::string& interfaceName) { return getFaceAlignment(interfaceName); },
      +[](const std::string& interfaceName) {
        return std::vector<std::string>{kInterfaces + interfaceName +
                                        "/MappingControl/FaceAlignment"};
      });
  addQuery("getTransferNames", keys, interfaces,
           [](const std::string& interfaceName) { return getTransferNames(interfaceName); });
  addQuery(
      "getStabilizationOption", keys, transfers,
      [](const TransferName& transfer) {
        return getStabilizationOption(transfer.interfaceName, transfer.transferName);
      },
      // Whether the analysis is one-way decides first; then the transfer's option.
      +[](const TransferName& transfer) {
        // Two keys make two look-ups per iteration, so this floor is higher than those of the
        // single-key queries.
        return std::vector<std::string>{"/Settings/IsOptimizedOneWay",
                                        transferKey(transfer, "Stabilization/Option")};
      });
  addQuery(
      "getMappingType", keys, transfers,
      [](const TransferName& transfer) {
        return getMappingType(transfer.interfaceName, transfer.transferName);
      },
      +[](const TransferName& transfer) {
        return std::vector<std::string>{transferKey(transfer, "MappingType")};
      });
}

void registerIterationBenchmarks(const std::vector<std::size_t>& interfaceCounts) {
  for (std::size_t count : interfaceCounts) {
    // The count is captured by value, since the loop variable is gone when the benchmark runs.
    benchmark::RegisterBenchmark(
        ("MaximumIterations/interfaces/" + std::to_string(count)).c_str(),
        [count](benchmark::State& state) { runMaximumIterations(state, count); });
  }
}

}  // namespace cosim::bench
