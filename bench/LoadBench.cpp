// Loading the settings file of each set-up: into the store through the loader, against
// parsing the same text into a nlohmann-json document and a Boost property tree.

#include <benchmark/benchmark.h>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#if defined(COSIM_BENCH_HAS_SIMDJSON)
#include <simdjson.h>
#endif

#if defined(COSIM_BENCH_HAS_LOADER)
#include "vorn/SettingsFile.h"
#endif

#include "BenchSetup.h"
#include "BenchSuite.h"

namespace cosim::bench {

namespace {

template <class Parse>
void runLoad(benchmark::State& state, std::size_t keys, Parse parse) {
  BenchSetup& bench = benchSetup(sizedShape(keys));
  const std::string& text = bench.text();
  for (auto _ : state) parse(text);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["file_bytes"] = static_cast<double>(text.size());
  state.counters["keys"] = static_cast<double>(bench.keyCount());
}

template <class Parse>
void addLoad(const std::string& name, std::size_t keys, Parse parse) {
  benchmark::RegisterBenchmark(
      ("Load/" + name + "/" + std::to_string(keys)).c_str(),
      [keys, parse](benchmark::State& state) { runLoad(state, keys, parse); })
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

void registerLoadBenchmarks(std::size_t keys) {
#if defined(COSIM_BENCH_HAS_LOADER)
  benchmark::RegisterBenchmark(("Load/Store/" + std::to_string(keys)).c_str(),
                               [keys](benchmark::State& state) {
                                 runLoad(state, keys, [](const std::string& text) {
                                   vorn::loadSettings(text, "generated.json");
                                 });
                                 // The loader replaced the tree that the lookups' handles
                                 // point into.
                                 benchSetup(sizedShape(keys)).refillStore();
                               })
      ->Unit(benchmark::kMillisecond);
  // A file refused for a comma before its last "}": the syntax error is found and put in
  // words by a second pass over the whole text, which must stay linear in its size.
  benchmark::RegisterBenchmark(("Load/RefusedAtTheEnd/" + std::to_string(keys)).c_str(),
                               [keys](benchmark::State& state) {
                                 runLoad(state, keys, [](const std::string& text) {
                                   std::string refused = text;
                                   refused.insert(refused.rfind('}'), ",");
                                   try {
                                     vorn::loadSettings(refused, "generated.json");
                                   } catch (const vorn::SettingsFileError& error) {
                                     benchmark::DoNotOptimize(error.line());
                                   }
                                 });
                               })
      ->Unit(benchmark::kMillisecond);
#endif
  addLoad("NlohmannParse", keys,
          [](const std::string& text) { benchmark::DoNotOptimize(nlohmann::json::parse(text)); });
  addLoad("PropertyTreeReadJson", keys, [](const std::string& text) {
    TextStream in(text);
    boost::property_tree::ptree tree;
    boost::property_tree::read_json(in, tree);
    benchmark::DoNotOptimize(tree);
  });
#if defined(COSIM_BENCH_HAS_SIMDJSON)
  // Parsing alone, into simdjson's own document, for scale.
  addLoad("SimdjsonDom", keys, [](const std::string& text) {
    static simdjson::dom::parser parser;
    benchmark::DoNotOptimize(parser.parse(text).error());
  });
#endif
}

}  // namespace cosim::bench
