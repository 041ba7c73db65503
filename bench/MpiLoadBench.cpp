// The time until every rank of an MPI job holds the settings tree: the collective load (one
// rank reads the file, the others receive its bytes) against every rank loading the file
// itself, with the peak memory of a rank. One way a run, so that the peak is that way's.
//   cosim_bench_mpi --write-setup=FILE [--values=N]    writes the generated set-up and exits
//   mpirun -n R cosim_bench_mpi --file=FILE --way=collective|each [benchmark options]
// Rank 0 reports; the others run the same iterations silently.

#include <benchmark/benchmark.h>
#include <mpi.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "BenchSetup.h"
#include "generator/SetupGenerator.h"
#include "vorn/Database.h"
#include "vorn/SettingsFile.h"
#include "vorn/SettingsFileOnAllRanks.h"

namespace {

// The value of "--name=value" among the arguments, removed from them; "" when absent.
std::string takeOption(int& argc, char** argv, std::string_view name) {
  const std::string prefix = "--" + std::string(name) + "=";
  std::string value;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (argument.substr(0, prefix.size()) == prefix) {
      value = std::string(argument.substr(prefix.size()));
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return value;
}

class SilentReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& /*context*/) override { return true; }
  void ReportRuns(const std::vector<Run>& /*runs*/) override {}
};

double peakMebibytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss counts KiB
}

double acrossRanks(double value, MPI_Op op) {
  double result = 0;
  MPI_Allreduce(&value, &result, 1, MPI_DOUBLE, op, MPI_COMM_WORLD);
  return result;
}

void loadOnEveryRank(benchmark::State& state, const std::string& file, bool collective) {
  for (auto _ : state) {
    // Every iteration loads into an empty tree, as a job does when it starts.
    Database::clear();
    MPI_Barrier(MPI_COMM_WORLD);
    const double start = MPI_Wtime();
    if (collective) {
      vorn::loadSettingsFileOnAllRanks(file, MPI_COMM_WORLD);
    } else {
      vorn::loadSettingsFile(file);
    }
    // Until the last rank holds its tree.
    state.SetIterationTime(acrossRanks(MPI_Wtime() - start, MPI_MAX));
  }
  int ranks = 0;
  MPI_Comm_size(MPI_COMM_WORLD, &ranks);
  state.counters["ranks"] = ranks;
  state.counters["peak_MiB_max"] = acrossRanks(peakMebibytes(), MPI_MAX);
  state.counters["peak_MiB_min"] = acrossRanks(peakMebibytes(), MPI_MIN);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string setupFile = takeOption(argc, argv, "write-setup");
  if (!setupFile.empty()) {
    const std::string values = takeOption(argc, argv, "values");
    const std::size_t keys = values.empty() ? 1000000 : std::stoull(values);
    std::ofstream out(setupFile, std::ios::binary);
    cosim::bench::writeSettingsFile(cosim::bench::generateSetup(cosim::bench::sizedShape(keys)),
                                    out);
    return out.good() ? 0 : 1;
  }
  const std::string file = takeOption(argc, argv, "file");
  const std::string way = takeOption(argc, argv, "way");
  if (file.empty() || (way != "collective" && way != "each")) {
    std::cerr << "usage: cosim_bench_mpi --file=FILE --way=collective|each, or "
                 "--write-setup=FILE [--values=N]\n";
    return 2;
  }
  MPI_Init(&argc, &argv);
  int rank = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  if (rank != 0) takeOption(argc, argv, "benchmark_out");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const bool collective = way == "collective";
  // The same fixed iterations on every rank, so that their collective calls meet.
  benchmark::RegisterBenchmark(
      ("LoadOnEveryRank/" + way).c_str(),
      [&](benchmark::State& state) { loadOnEveryRank(state, file, collective); })
      ->Iterations(3)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  SilentReporter silent;
  if (rank == 0) {
    benchmark::RunSpecifiedBenchmarks();
  } else {
    benchmark::RunSpecifiedBenchmarks(&silent);
  }
  benchmark::Shutdown();
  MPI_Finalize();
  return 0;
}
