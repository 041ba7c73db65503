// Bytes per key of each set-up, held in the store and in each peer, as the allocator counts
// them: the growth of the in-use bytes (mallinfo2) while the structure is built.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#if defined(COSIM_BENCH_HAS_LOADER)
#include "vorn/SettingsFile.h"
#endif

#include "BenchSetup.h"
#include "BenchSuite.h"
#include "vorn/Database.h"

namespace cosim::bench {

namespace {

double bytesInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

// "build" makes the structure and keeps it until "release" runs, after the count.
void runMemory(benchmark::State& state, std::size_t keys,
               const std::function<void(BenchSetup&)>& build,
               const std::function<void(BenchSetup&)>& release) {
  BenchSetup& bench = benchSetup(sizedShape(keys));
  double bytes = 0;
  for (auto _ : state) {
    // The store holds one tree: empty it, so that what is counted is this set-up alone.
    Database::clear();
    const double before = bytesInUse();
    build(bench);
    bytes = bytesInUse() - before;
    release(bench);
  }
  bench.refillStore();
  state.counters["bytes"] = bytes;
  state.counters["bytes_per_key"] = bytes / static_cast<double>(bench.keyCount());
  state.counters["keys"] = static_cast<double>(bench.keyCount());
}

void addMemory(const std::string& name, std::size_t keys, std::function<void(BenchSetup&)> build,
               std::function<void(BenchSetup&)> release) {
  benchmark::RegisterBenchmark(
      ("Memory/" + name + "/" + std::to_string(keys)).c_str(),
      [keys, build, release](benchmark::State& state) { runMemory(state, keys, build, release); })
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

void registerMemoryBenchmarks(std::size_t keys) {
  auto nothing = [](BenchSetup&) {};
  addMemory(
      "StoreWritten", keys,
      [](BenchSetup& bench) {
        Database::rebuild([&] {
          Database root;
          for (const Setting& setting : bench.setup().settings) {
            std::visit([&](const auto& value) { root.set(setting.key, value); }, setting.value);
          }
        });
      },
      nothing);
#if defined(COSIM_BENCH_HAS_LOADER)
  addMemory(
      "StoreLoaded", keys,
      [](BenchSetup& bench) { vorn::loadSettings(bench.text(), "generated.json"); }, nothing);
#endif
  static nlohmann::json document;
  addMemory(
      "NlohmannDocument", keys,
      [](BenchSetup& bench) { document = nlohmann::json::parse(bench.text()); },
      [](BenchSetup&) { document = nlohmann::json(); });
  static boost::property_tree::ptree tree;
  addMemory(
      "PropertyTree", keys,
      [](BenchSetup& bench) {
        TextStream in(bench.text());
        boost::property_tree::read_json(in, tree);
      },
      [](BenchSetup&) { tree.clear(); });
  static FloorMap floor;
  addMemory(
      "FloorMap", keys,
      [](BenchSetup& bench) {
        floor.reserve(bench.keyCount());
        for (const Setting& setting : bench.setup().settings)
          floor.emplace(setting.key, setting.value);
      },
      [](BenchSetup&) { floor = FloorMap(); });
}

}  // namespace cosim::bench
