// The language server's analysis of one document, as it runs after a pause in typing: the
// text loaded with its source map, check's diagnostics, the document kept for the editor
// features. Per key, to show how an editor's wait grows with the set-up.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "BenchSuite.h"
#include "DocumentAnalysis.h"
#include "generator/SetupGenerator.h"

namespace cosim::bench {

void registerLspBenchmarks(std::size_t keys) {
  benchmark::RegisterBenchmark(
      ("Lsp/Analysis/" + std::to_string(keys)).c_str(),
      [keys](benchmark::State& state) {
        SetupShape shape;
        shape.keys = keys;
        const Setup setup = generateSetup(shape);
        const std::string text = settingsText(setup);
        std::size_t errors = 0;
        std::size_t warnings = 0;
        for (auto _ : state) {
          const auto analysis = lsp::analyseDocument(text, "bench.json");
          errors = analysis->findings.count(diagnostics::Severity::Error);
          warnings = analysis->findings.count(diagnostics::Severity::Warning);
          benchmark::DoNotOptimize(analysis);
        }
        // The generated set-up runs; its warnings (legal but suspect choices) are analysed too.
        if (errors != 0) state.SkipWithError("the generated set-up has errors");
        state.counters["warnings"] = static_cast<double>(warnings);
        state.counters["keys"] = static_cast<double>(setup.settings.size());
        state.counters["bytes"] = static_cast<double>(text.size());
        state.counters["per_key"] = benchmark::Counter(
            static_cast<double>(state.iterations()) * static_cast<double>(setup.settings.size()),
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
      })
      ->Unit(benchmark::kMillisecond);
}

}  // namespace cosim::bench
