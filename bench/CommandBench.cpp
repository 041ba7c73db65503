// The command's whole run on a settings file, in-process the way it runs (output to a stream
// that discards it), against the library's own work on the same file: the load with the source
// map that check needs, the places of its members (which the map notes at its first look-up,
// as report's causes and any diagnostic ask for them), and the report walk of every query over
// every entity. Their ratio is
// what the command and its diagnostics add. Beside them, the command as a process of its own on
// the same file: its peak memory (maximum resident set, as the system counts it) and the size
// of what it writes, against a run that loads the tree and asks one query.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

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

#if defined(COSIM_BENCH_COMMAND_PATH)
struct ProcessRun {
  bool succeeded = false;
  double peakBytes = 0;
  double outputBytes = 0;
};

// Runs the command with "arguments" through cosim_bench_peak, its output into "outputPath".
ProcessRun runCommandProcess(const std::vector<std::string>& arguments,
                             const std::string& outputPath) {
  std::string line = std::string(COSIM_BENCH_PEAK_PATH) + " '" + outputPath + "' '" +
                     COSIM_BENCH_COMMAND_PATH + "'";
  for (const std::string& argument : arguments) line += " '" + argument + "'";
  ProcessRun run;
  FILE* measured = popen(line.c_str(), "r");
  if (measured == nullptr) return run;
  int status = -1;
  long long peak = 0;
  const bool read = std::fscanf(measured, "%d %lld", &status, &peak) == 2;
  if (pclose(measured) != 0 || !read) return run;
  // check exits 1 when it finds problems: it has still done its whole work.
  run.succeeded = status == 0 || status == 1;
  run.peakBytes = static_cast<double>(peak);
  std::error_code ignored;
  run.outputBytes = static_cast<double>(std::filesystem::file_size(outputPath, ignored));
  return run;
}

// "CommandPeak/<name>/<keys>": one process run of the command on the set-up's file, with its
// peak memory and output size as counters.
void registerCommandPeak(const std::string& name, std::size_t keys,
                         const std::vector<std::string>& arguments) {
  benchmark::RegisterBenchmark(("CommandPeak/" + name + "/" + std::to_string(keys)).c_str(),
                               [keys, name, arguments](benchmark::State& state) {
                                 const std::string path = settingsFile(keys);
                                 const std::string output = path + ".out";
                                 std::vector<std::string> words = arguments;
                                 words.push_back(path);
                                 if (name == "Load") words.push_back("getEndTime");
                                 ProcessRun run;
                                 for (auto _ : state) {
                                   run = runCommandProcess(words, output);
                                   if (!run.succeeded)
                                     state.SkipWithError((name + " failed on the set-up").c_str());
                                 }
                                 state.counters["peak_bytes"] = run.peakBytes;
                                 state.counters["output_bytes"] = run.outputBytes;
                                 std::remove(output.c_str());
                                 std::remove(path.c_str());
                               })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
}
#endif

}  // namespace

void registerCommandBenchmarks(std::size_t keys) {
  benchmark::RegisterBenchmark(
      ("Command/LibraryWork/" + std::to_string(keys)).c_str(),
      [keys](benchmark::State& state) {
        const std::string path = settingsFile(keys);
        for (auto _ : state) {
          vorn::SourceMap source;
          vorn::loadSettingsFileWithSourceMap(path, source);
          // The members' places, which the map notes at its first look-up.
          benchmark::DoNotOptimize(source.find(""));
          std::size_t records = 0;
          querytable::walkSetup([&](const querytable::Record&) { ++records; });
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
#if defined(COSIM_BENCH_COMMAND_PATH)
  registerCommandPeak("Load", keys, {"query"});
  registerCommandPeak("Check", keys, {"check"});
  registerCommandPeak("Report", keys, {"report"});
  registerCommandPeak("ReportJson", keys, {"report", "--format", "json"});
#endif
}

}  // namespace cosim::bench
