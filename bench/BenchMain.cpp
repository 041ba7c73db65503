// The store, the lookup and the queries against their peers. "--sizes=1000,100000" picks the
// set-up sizes (default about 1,000, 100,000 and 1,000,000 values), "--interfaces=1,10"
// the interface counts of the iteration-limit walk.

#include <benchmark/benchmark.h>

#include "BenchSuite.h"

int main(int argc, char** argv) {
  using namespace cosim::bench;
  const std::vector<std::size_t> sizes =
      takeSizesOption(argc, argv, "sizes", {1000, 100000, 1000000});
  const std::vector<std::size_t> interfaceCounts =
      takeSizesOption(argc, argv, "interfaces", {1, 10, 100, 1000, 10000});
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  registerFixedHashBenchmarks();
  for (std::size_t keys : sizes) {
    registerLookupBenchmarks(keys);
    registerQueryBenchmarks(keys);
    registerLoadBenchmarks(keys);
    registerMemoryBenchmarks(keys);
  }
  registerIterationBenchmarks(interfaceCounts);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
