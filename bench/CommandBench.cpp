// The command's whole run on a settings file, in-process the way it runs (output to a stream
// that discards it), against the library's own work on the same file: the load with the source
// map that check needs, and the report walk of every query over every entity. Their ratio is
// what the command and its diagnostics add.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>

#include "BenchSuite.h"
#include "cosim-settings/Commands.h"
#include "generator/SetupGenerator.h"
#include "query-table/SetupWalk.h"
#include "vorn/SourceMap.h"

namespace cosim::bench {

namespace {

// Takes every character and keeps none, as /dev/null does, without a system call per write.
class DiscardingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type character) override { return traits_type::not_eof(character); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// The generated set-up of "keys" values as a file in the temporary directory, written once.
std::string settingsFile(std::size_t keys) {
  const std::string path =
      (std::filesystem::temp_directory_path() /
       ("cosim-bench-command-" + std::to_string(keys) + "-" +
        std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".json"))
          .string();
  SetupShape shape;
  shape.keys = keys;
  std::ofstream(path, std::ios::binary) << settingsText(generateSetup(shape));
  return path;
}

void perKey(benchmark::State& state, std::size_t keys) {
  state.counters["keys"] = static_cast<double>(keys);
  state.counters["per_key"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(keys),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// "Command/<name>/<keys>": one run of the subcommand on the set-up's file, its output
// discarded; "run" says whether the subcommand could do its work.
void registerCommandRun(const std::string& name, std::size_t keys,
                        bool (*run)(const std::string& path, std::ostream& out)) {
  benchmark::RegisterBenchmark(("Command/" + name + "/" + std::to_string(keys)).c_str(),
                               [keys, name, run](benchmark::State& state) {
                                 const std::string path = settingsFile(keys);
                                 DiscardingBuffer discard;
                                 std::ostream out(&discard);
                                 for (auto _ : state) {
                                   if (!run(path, out)) {
                                     state.SkipWithError((name + " failed on the set-up").c_str());
                                   }
                                 }
                                 perKey(state, keys);
                                 std::remove(path.c_str());
                               })
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

void registerCommandBenchmarks(std::size_t keys) {
  benchmark::RegisterBenchmark(("Command/LibraryWork/" + std::to_string(keys)).c_str(),
                               [keys](benchmark::State& state) {
                                 const std::string path = settingsFile(keys);
                                 for (auto _ : state) {
                                   vorn::SourceMap source;
                                   vorn::loadSettingsFileWithSourceMap(path, source);
                                   std::size_t records = 0;
                                   querytable::walkSetup(
                                       [&](const querytable::Record&) { ++records; });
                                   benchmark::DoNotOptimize(records);
                                 }
                                 perKey(state, keys);
                                 std::remove(path.c_str());
                               })
      ->Unit(benchmark::kMillisecond);
  registerCommandRun("Check", keys, [](const std::string& path, std::ostream& out) {
    tool::CheckOptions options;
    options.input.file = path;
    return tool::runCheck(options, out, out) != tool::kExitUsage;
  });
  registerCommandRun("Report", keys, [](const std::string& path, std::ostream& out) {
    tool::ReportOptions options;
    options.input.file = path;
    return tool::runReport(options, out, out) == tool::kExitSuccess;
  });
}

}  // namespace cosim::bench
