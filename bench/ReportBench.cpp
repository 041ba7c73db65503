// The whole report walk (every query for every entity) on each set-up size, per key, to show
// how its cost grows with the set-up, and the language server's analysis of the same set-up
// as a document. "--sizes=1000,100000" picks the sizes; "--mistakes=1000,8000" adds check's
// output on one-line files of that many mistakes.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "BenchSuite.h"
#include "generator/SetupGenerator.h"
#include "query-table/SetupWalk.h"

namespace {

void runReportWalk(benchmark::State& state, const cosim::bench::Setup& setup) {
  std::size_t records = 0;
  std::size_t errors = 0;
  for (auto _ : state) {
    records = 0;
    errors = 0;
    cosim::querytable::walkSetup([&](const cosim::querytable::Record& record) {
      ++records;
      if (record.error) ++errors;
    });
  }
  // Every query of a generated set-up has an answer; a failing one means the generator
  // wrote something the queries refuse, and the walk measured error paths.
  if (errors != 0) {
    state.SkipWithError((std::to_string(errors) + " of the walk's queries failed").c_str());
  }
  const double keys = static_cast<double>(setup.settings.size());
  state.counters["keys"] = keys;
  state.counters["records"] = static_cast<double>(records);
  state.counters["per_key"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * keys,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace cosim::bench;
  const std::vector<std::size_t> sizes =
      takeSizesOption(argc, argv, "sizes", {1000, 100000, 1000000});
  // Taken by the other benchmark program; accepted here so that both share one command line.
  takeSizesOption(argc, argv, "interfaces", {});
  const std::vector<std::size_t> mistakes = takeSizesOption(argc, argv, "mistakes", {});
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
#ifdef COSIM_BENCH_HAS_COMMAND
  registerCheckBenchmarks(mistakes);
#endif
  for (std::size_t keys : sizes) {
    benchmark::RegisterBenchmark(("Report/Walk/" + std::to_string(keys)).c_str(),
                                 [keys](benchmark::State& state) {
                                   // Kept between the runs of one size.
                                   static Setup setup;
                                   if (setup.shape.keys != keys || setup.settings.empty()) {
                                     SetupShape shape;
                                     shape.keys = keys;
                                     setup = generateSetup(shape);
                                     fillStore(setup);
                                   }
                                   runReportWalk(state, setup);
                                 })
        ->Unit(benchmark::kMillisecond);
#ifdef COSIM_BENCH_HAS_LSP
    registerLspBenchmarks(keys);
#endif
#ifdef COSIM_BENCH_HAS_COMMAND
    registerCommandBenchmarks(keys);
#endif
  }
#ifdef COSIM_BENCH_HAS_LSP
  registerLspErrorBenchmarks();
#endif
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
