// check's output on one-line (minified) files of 1,000 to 8,000 mistakes, per mistake, to
// show that placing and writing the diagnostics stays linear however long the line.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSuite.h"
#include "cosim-settings/Commands.h"
#include "diagnostics/Diagnose.h"
#include "diagnostics/DiagnosticJson.h"
#include "diagnostics/DiagnosticText.h"
#include "generator/SetupGenerator.h"
#include "query-table/SetupWalk.h"
#include "vorn/SourceMap.h"

namespace cosim::bench {

namespace {

// "text" has no branch of its own in writeFindings: a name other than "json" and "sarif" is
// written as text.
constexpr const char* kFormats[] = {"text", "json", "sarif"};

// Places every diagnostic again and writes them all in "format", as check does.
void writeFindings(diagnostics::Findings& findings, const vorn::SourceMap& source,
                   const std::string& format, std::ostream& out) {
  // The positions are written into the findings themselves, hence the non-const reference; a later
  // call places the same diagnostics once more, so each timed iteration repeats this work.
  for (diagnostics::Diagnostic& diagnostic : findings.diagnostics) {
    diagnostics::locate(diagnostic, source);
  }
  if (format == "json") {
    out << diagnostics::findingsJson(findings).dump(2);
  } else if (format == "sarif") {
    out << diagnostics::sarifJson(findings, "bench").dump(2);
  } else {
    // Text goes to the stream one diagnostic at a time, while the two JSON forms are built as a
    // whole document first and then dumped.
    for (const diagnostics::Diagnostic& diagnostic : findings.diagnostics) {
      diagnostics::writeDiagnostic(out, findings.file, diagnostic, source, false);
    }
  }
}

void setCounters(benchmark::State& state, std::size_t errors, std::size_t bytes) {
  state.counters["errors"] = static_cast<double>(errors);
  state.counters["bytes"] = static_cast<double>(bytes);
  // The rate divides iterations times errors by the elapsed time, and the inversion turns it into
  // seconds per error: 10 iterations over 1,000 errors in 2 s give 5,000 per second, so 0.0002 s
  // each. Linear work keeps this figure level as the number of errors grows.
  state.counters["per_error"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(errors),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

void registerCheckBenchmarks(const std::vector<std::size_t>& mistakeCounts) {
  for (const std::size_t mistakes : mistakeCounts) {
    // A std::string of its own for each format, which the lambda copies along with the count: the
    // benchmarks run only after these loops have ended.
    for (const std::string format : kFormats) {
      // The positions and the writing alone: what one-line files once made quadratic.
      benchmark::RegisterBenchmark(
          ("Check/Output/" + format + "/" + std::to_string(mistakes)).c_str(),
          [mistakes, format](benchmark::State& state) {
            const std::string text = minifiedSetupWithErrors(mistakes);
            vorn::SourceMap source;
            // Loading and diagnosing happen once, ahead of the timed loop. The source map has to
            // stay alive through it, since writeFindings places each diagnostic with it.
            vorn::loadSettingsWithSourceMap(text, "minified.json", source);
            diagnostics::Findings findings =
                diagnostics::diagnose(querytable::SetupRecords(), source);
            for (auto _ : state) {
              std::ostringstream out;
              writeFindings(findings, source, format, out);
              benchmark::DoNotOptimize(out.tellp());
            }
            // Divides by the diagnostics actually found, not by the number of mistakes asked for.
            setCounters(state, findings.diagnostics.size(), text.size());
          })
          ->Unit(benchmark::kMillisecond);
    }
    // The whole command: loading, the query walk, the diagnosis and the JSON output.
    benchmark::RegisterBenchmark(("Check/Command/json/" + std::to_string(mistakes)).c_str(),
                                 [mistakes](benchmark::State& state) {
                                   const std::string text = minifiedSetupWithErrors(mistakes);
                                   const std::string path =
                                       (std::filesystem::temp_directory_path() /
                                        ("cosim-bench-check-" + std::to_string(mistakes) + ".json"))
                                           .string();
                                   // The unnamed stream is destroyed at the end of this statement,
                                   // which flushes and closes the file before runCheck opens it.
                                   std::ofstream(path, std::ios::binary) << text;
                                   tool::CheckOptions options;
                                   options.input.file = path;
                                   options.format = tool::Format::Json;
                                   std::size_t bytes = 0;
                                   for (auto _ : state) {
                                     // New streams for each run, so that tellp counts the output
                                     // of one run and not the sum of them all.
                                     std::ostringstream out;
                                     std::ostringstream err;
                                     tool::runCheck(options, out, err);
                                     bytes = static_cast<std::size_t>(out.tellp());
                                   }
                                   // Removed only after the last iteration, as every run reads the
                                   // file again. The library may call this function several times
                                   // while it settles the iteration count, and each call writes
                                   // the file anew.
                                   std::remove(path.c_str());
                                   state.counters["output_bytes"] = static_cast<double>(bytes);
                                   // The findings stay inside runCheck, so the number of mistakes
                                   // asked for is the divisor here.
                                   setCounters(state, mistakes, text.size());
                                 })
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace cosim::bench
