// The language server's analysis of one document, as it runs after a pause in typing: the
// text loaded with its source map, check's diagnostics, the document kept for the editor
// features. Per key, to show how an editor's wait grows with the set-up; per diagnostic on one
// long line, and the end of a session.

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstddef>
#include <istream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "BenchSuite.h"
#include "DiagnosticMessages.h"
#include "DocumentAnalysis.h"
#include "LanguageServer.h"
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

namespace cosim::bench {

namespace {

// A minified set-up (one line) whose first interface names "errors" regions that no
// participant declares: one diagnostic each, all on the same long line.
std::string minifiedWithErrors(std::size_t errors) {
  SetupShape shape;
  shape.keys = 1000;
  auto document = nlohmann::ordered_json::parse(settingsText(generateSetup(shape)));
  auto& interface = document["Settings"]["CouplingInterface"].begin().value();
  nlohmann::ordered_json regions = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < errors; ++i) regions.push_back("nowhere-" + std::to_string(i));
  interface["SideOneRegions"] = std::move(regions);
  return document.dump();
}

// Input that holds "bytes" and then blocks, as a client that keeps its end open does,
// until it is released.
class OpenInput : public std::streambuf {
 public:
  explicit OpenInput(std::string bytes) : _bytes(std::move(bytes)) {
    setg(_bytes.data(), _bytes.data(), _bytes.data() + _bytes.size());
  }
  void release() {
    const std::lock_guard<std::mutex> lock(_mutex);
    _released = true;
    _wake.notify_all();
  }

 protected:
  int_type underflow() override {
    std::unique_lock<std::mutex> lock(_mutex);
    _wake.wait(lock, [this] { return _released; });
    return traits_type::eof();
  }

 private:
  std::string _bytes;
  std::mutex _mutex;
  std::condition_variable _wake;
  bool _released = false;
};

std::string framed(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

void registerLspErrorBenchmarks() {
  for (const std::size_t errors : {1000, 2000, 4000, 8000}) {
    // What the server does after a pause in typing: analyse, then publish every diagnostic.
    benchmark::RegisterBenchmark(
        ("Lsp/MinifiedErrors/" + std::to_string(errors)).c_str(),
        [errors](benchmark::State& state) {
          const std::string text = minifiedWithErrors(errors);
          std::size_t published = 0;
          for (auto _ : state) {
            const auto analysis = lsp::analyseDocument(text, "bench.json");
            published = lsp::publishedDiagnostics(*analysis, "file:///bench.json").size();
          }
          if (published < errors) state.SkipWithError("fewer diagnostics than errors");
          state.counters["per_error"] = benchmark::Counter(
              static_cast<double>(state.iterations()) * static_cast<double>(errors),
              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        })
        ->Unit(benchmark::kMillisecond);
    // A code action at the cursor, as editors ask on every move, from the analysis at hand.
    benchmark::RegisterBenchmark(
        ("Lsp/CodeAction/" + std::to_string(errors)).c_str(),
        [errors](benchmark::State& state) {
          const auto analysis = lsp::analyseDocument(minifiedWithErrors(errors), "bench.json");
          const lsp::TextRange cursor{{0, 100}, {0, 100}};
          for (auto _ : state) {
            benchmark::DoNotOptimize(lsp::quickFixes(*analysis, "file:///bench.json", cursor));
          }
        })
        ->Unit(benchmark::kMicrosecond);
  }
  // From a session's start to its end while the client keeps the input open after "exit".
  benchmark::RegisterBenchmark("Lsp/ExitWithTheInputOpen", [](benchmark::State& state) {
    const std::string session =
        framed(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})") +
        framed(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})") +
        framed(R"({"jsonrpc":"2.0","method":"exit"})");
    // A reader still waiting on its input is left behind, so the inputs outlive the runs.
    static std::vector<std::unique_ptr<OpenInput>> inputs;
    static std::vector<std::unique_ptr<std::istream>> streams;
    for (auto _ : state) {
      inputs.push_back(std::make_unique<OpenInput>(session));
      streams.push_back(std::make_unique<std::istream>(inputs.back().get()));
      std::ostringstream out;
      if (lsp::serve(*streams.back(), out) != 0) state.SkipWithError("not a clean exit");
      inputs.back()->release();
    }
  })->Unit(benchmark::kMillisecond)->Iterations(10);
}

}  // namespace cosim::bench
