// The language server's analysis of one document, as it runs after a pause in typing: the
// text loaded with its source map, check's diagnostics, the document kept for the editor
// features. Per key, to show how an editor's wait grows with the set-up; the answers while a
// client types into it; per diagnostic on one long line, and the end of a session.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BenchSuite.h"
#include "generator/SetupGenerator.h"
#include "lsp/DiagnosticMessages.h"
#include "lsp/DocumentAnalysis.h"
#include "lsp/LanguageFeatures.h"
#include "lsp/LanguageServer.h"
#include "lsp/TextPositions.h"

namespace cosim::bench {

namespace {

// Typing is measured up to this size; at a million keys one run would take minutes.
constexpr std::size_t kLargestTypedDocument = 100000;

void registerLspTypingBenchmark(std::size_t keys);

}  // namespace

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
  if (keys <= kLargestTypedDocument) registerLspTypingBenchmark(keys);
}

}  // namespace cosim::bench

namespace cosim::bench {

namespace {

// The server's input as a client's pipe: what the client writes, read as it comes, blocking
// until more comes or the client closes its end.
class PipeInput : public std::streambuf {
 public:
  void write(const std::string& bytes) {
    {
      const std::lock_guard<std::mutex> lock(_mutex);
      _pending += bytes;
    }
    _wake.notify_all();
  }
  void close() {
    {
      const std::lock_guard<std::mutex> lock(_mutex);
      _closed = true;
    }
    _wake.notify_all();
  }

 protected:
  int_type underflow() override {
    std::unique_lock<std::mutex> lock(_mutex);
    _wake.wait(lock, [this] { return !_pending.empty() || _closed; });
    if (_pending.empty()) return traits_type::eof();
    _reading.swap(_pending);
    _pending.clear();
    setg(_reading.data(), _reading.data(), _reading.data() + _reading.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::mutex _mutex;
  std::condition_variable _wake;
  std::string _pending;
  std::string _reading;
  bool _closed = false;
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
          const std::string text = minifiedSetupWithErrors(errors);
          std::size_t published = 0;
          for (auto _ : state) {
            const auto analysis = lsp::analyseDocument(text, "bench.json");
            published = lsp::publishedDiagnostics(*analysis, "file:///bench.json", {}).size();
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
          const auto analysis = lsp::analyseDocument(minifiedSetupWithErrors(errors), "bench.json");
          const lsp::TextRange cursor{{0, 100}, {0, 100}};
          for (auto _ : state) {
            benchmark::DoNotOptimize(lsp::quickFixes(*analysis, "file:///bench.json", cursor, {}));
          }
        })
        ->Unit(benchmark::kMicrosecond);
  }
  // From a session's start to its end while the client keeps the input open after "exit".
  benchmark::RegisterBenchmark(
      "Lsp/ExitWithTheInputOpen",
      [](benchmark::State& state) {
        const std::string session =
            framed(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})") +
            framed(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})") +
            framed(R"({"jsonrpc":"2.0","method":"exit"})");
        // A reader still waiting on its input is left behind, so the inputs outlive the runs
        // and the process too: they are never destroyed, since a reader may still read one
        // while the process exits.
        static auto* const inputs = new std::vector<std::unique_ptr<PipeInput>>();
        static auto* const streams = new std::vector<std::unique_ptr<std::istream>>();
        for (auto _ : state) {
          inputs->push_back(std::make_unique<PipeInput>());
          inputs->back()->write(session);
          streams->push_back(std::make_unique<std::istream>(inputs->back().get()));
          std::ostringstream out;
          if (lsp::serve(*streams->back(), out) != 0) state.SkipWithError("not a clean exit");
          inputs->back()->close();
        }
      })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(10);
}

}  // namespace cosim::bench

namespace cosim::bench {

namespace {

using lsp::Json;

// The server's output as the client reads it: each message, with the time it was flushed.
class PipeOutput : public std::streambuf {
 public:
  struct Arrival {
    lsp::Clock::time_point at;
    Json message;
  };

  /// The first message that "wanted" holds for; the messages before it are set aside.
  template <typename Predicate>
  Arrival next(Predicate wanted) {
    std::optional<Arrival> found;
    while (!found) found = next(wanted, std::chrono::hours(1));
    return std::move(*found);
  }

  /// As next, or nothing once "patience" has passed without such a message.
  template <typename Predicate>
  std::optional<Arrival> next(Predicate wanted, std::chrono::milliseconds patience) {
    std::unique_lock<std::mutex> lock(_mutex);
    const auto deadline = lsp::Clock::now() + patience;
    for (;;) {
      while (!_arrived.empty()) {
        Arrival arrival = std::move(_arrived.front());
        _arrived.pop_front();
        if (wanted(arrival.message)) return arrival;
        _setAside.push_back(std::move(arrival));
        if (_setAside.size() > kSetAsideKept) _setAside.pop_front();
      }
      if (!_wake.wait_until(lock, deadline, [this] { return !_arrived.empty(); })) {
        return std::nullopt;
      }
    }
  }

  /// The last message set aside that "wanted" holds for and that arrived at "since" or
  /// later: one that came while the client waited for another.
  template <typename Predicate>
  std::optional<Arrival> setAside(Predicate wanted, lsp::Clock::time_point since) {
    const std::lock_guard<std::mutex> lock(_mutex);
    for (auto it = _setAside.rbegin(); it != _setAside.rend(); ++it) {
      if (it->at >= since && wanted(it->message)) return *it;
    }
    return std::nullopt;
  }

 protected:
  int_type overflow(int_type character) override {
    if (!traits_type::eq_int_type(character, traits_type::eof())) {
      _bytes.push_back(traits_type::to_char_type(character));
    }
    return traits_type::not_eof(character);
  }
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    _bytes.append(bytes, static_cast<std::size_t>(count));
    return count;
  }
  // Each message is flushed whole: its header, then its body.
  int sync() override {
    const auto at = lsp::Clock::now();
    for (;;) {
      const std::size_t headerEnd = _bytes.find("\r\n\r\n");
      if (headerEnd == std::string::npos) break;
      const std::size_t length = std::stoul(_bytes.substr(_bytes.find(':') + 1));
      if (_bytes.size() < headerEnd + 4 + length) break;
      Json message = Json::parse(_bytes.substr(headerEnd + 4, length));
      _bytes.erase(0, headerEnd + 4 + length);
      {
        const std::lock_guard<std::mutex> lock(_mutex);
        _arrived.push_back({at, std::move(message)});
      }
      _wake.notify_all();
    }
    return 0;
  }

 private:
  std::string _bytes;
  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<Arrival> _arrived;
  static constexpr std::size_t kSetAsideKept = 64;
  std::deque<Arrival> _setAside;
};

// A client typing into one large document: the server on a thread of its own, on pipes.
class TypingClient {
 public:
  TypingClient(const std::string& text, const lsp::ServerOptions& options)
      : _in(&_input),
        _out(&_output),
        _text(text),
        _server([this, options] { lsp::serve(_in, _out, options); }) {
    request("initialize", {{"capabilities", Json::object()}});
    notify("textDocument/didOpen",
           {{"textDocument",
             {{"uri", kUri}, {"languageId", "json"}, {"version", 1}, {"text", _text}}}});
    diagnostics();
  }
  TypingClient(const TypingClient&) = delete;
  TypingClient& operator=(const TypingClient&) = delete;
  ~TypingClient() {
    request("shutdown", nullptr);
    notify("exit", nullptr);
    _input.close();
    _server.join();
  }

  /// Replaces "length" bytes at "offset" with "replacement", as an incremental change.
  void edit(std::size_t offset, std::size_t length, const std::string& replacement) {
    const lsp::DocumentLines lines(_text);
    const lsp::TextRange range = lines.rangeOf(offset, offset + length);
    _text.replace(offset, length, replacement);
    notify("textDocument/didChange",
           {{"textDocument", {{"uri", kUri}, {"version", ++_version}}},
            {"contentChanges",
             Json::array({{{"range", lsp::rangeJson(range)}, {"text", replacement}}})}});
  }

  /// Asks "method" at "position" and gives the time its answer arrived.
  lsp::Clock::time_point ask(const std::string& method, const lsp::TextPosition& position) {
    return request(method,
                   {{"textDocument", {{"uri", kUri}}},
                    {"position", {{"line", position.line}, {"character", position.character}}}})
        .at;
  }

  /// The next diagnostics published, and when.
  PipeOutput::Arrival diagnostics() { return _output.next(isDiagnostics); }

  /// The diagnostics of the text as it stands after "lastEdit": the next ones published, or,
  /// where none comes within "patience", those that arrived after the edit while an answer
  /// was awaited (a small document's analysis can finish before its answers are read).
  std::optional<PipeOutput::Arrival> diagnosticsSince(lsp::Clock::time_point lastEdit,
                                                      std::chrono::milliseconds patience) {
    if (auto found = _output.next(isDiagnostics, patience)) return found;
    return _output.setAside(isDiagnostics, lastEdit);
  }

  const std::string& text() const { return _text; }

 private:
  static constexpr const char* kUri = "file:///bench/typing.json";

  static bool isDiagnostics(const Json& message) {
    return message.value("method", "") == "textDocument/publishDiagnostics";
  }

  void send(const Json& message) {
    const std::string body = message.dump();
    _input.write(framed(body));
  }
  void notify(const std::string& method, const Json& params) {
    send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }
  PipeOutput::Arrival request(const std::string& method, const Json& params) {
    const int id = ++_lastId;
    send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
    return _output.next([id](const Json& message) { return message.value("id", 0) == id; });
  }

  PipeInput _input;
  PipeOutput _output;
  std::istream _in;
  std::ostream _out;
  std::string _text;
  int _lastId = 0;
  int _version = 1;
  std::thread _server;
};

double millisecondsBetween(lsp::Clock::time_point from, lsp::Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

void registerLspTypingBenchmark(std::size_t keys) {
  // Typing into a large document: each keystroke a change, a hover and a completion asked at
  // once, while the analysis that the change started runs; then the time from the last
  // keystroke to its diagnostics, against the analysis of the same text on its own.
  benchmark::RegisterBenchmark(
      ("Lsp/Typing/" + std::to_string(keys)).c_str(),
      [keys](benchmark::State& state) {
        SetupShape shape;
        shape.keys = keys;
        const std::string text = settingsText(generateSetup(shape));
        double alone = 0;
        for (int run = 0; run < 2; ++run) {
          const auto start = lsp::Clock::now();
          benchmark::DoNotOptimize(lsp::analyseDocument(text, "typing.json"));
          const double took = millisecondsBetween(start, lsp::Clock::now());
          alone = run == 0 ? took : std::min(alone, took);
        }
        // Every change starts an analysis at once (no pause), so that each answer is given
        // while one runs and every keystroke but the last supersedes one.
        lsp::ServerOptions options;
        options.pause = std::chrono::milliseconds(0);
        TypingClient client(text, options);
        // The keystrokes turn one relaxation factor from 0.75 to 0.65 and back; the hover and
        // the completion stand on another transfer's key name.
        const std::size_t typed = client.text().rfind("\"RelaxationFactor\": 0.75") + 22;
        const lsp::TextPosition asked =
            lsp::DocumentLines(client.text())
                .positionOf(client.text().find("\"RelaxationFactor\"") + 3);
        constexpr int kKeystrokes = 8;
        double hover = 0;
        double completion = 0;
        double diagnostics = 0;
        std::size_t answers = 0;
        std::size_t answersBeforeDiagnostics = 0;
        for (auto _ : state) {
          std::vector<lsp::Clock::time_point> answered;
          lsp::Clock::time_point lastKeystroke;
          for (int keystroke = 0; keystroke < kKeystrokes; ++keystroke) {
            client.edit(typed, 1, client.text()[typed] == '7' ? "6" : "7");
            lastKeystroke = lsp::Clock::now();
            const auto asking = lsp::Clock::now();
            answered.push_back(client.ask("textDocument/hover", asked));
            hover = std::max(hover, millisecondsBetween(asking, answered.back()));
            const auto completing = lsp::Clock::now();
            answered.push_back(client.ask("textDocument/completion", asked));
            completion = std::max(completion, millisecondsBetween(completing, answered.back()));
            if (keystroke + 1 < kKeystrokes) {
              std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
          }
          // A generous wait: twenty analyses of the text, and a second at the least.
          const auto patience = std::chrono::milliseconds(
              std::max<long long>(1000, static_cast<long long>(20 * alone)));
          const std::optional<PipeOutput::Arrival> found =
              client.diagnosticsSince(lastKeystroke, patience);
          if (!found) {
            state.SkipWithError("no diagnostics followed the last keystroke");
            break;
          }
          const PipeOutput::Arrival& published = *found;
          const double took = millisecondsBetween(lastKeystroke, published.at);
          diagnostics = std::max(diagnostics, took);
          state.SetIterationTime(took / 1000);
          for (const auto at : answered) answersBeforeDiagnostics += at < published.at ? 1 : 0;
          answers += answered.size();
        }
        state.counters["keys"] = static_cast<double>(keys);
        state.counters["hover_ms"] = hover;
        state.counters["completion_ms"] = completion;
        state.counters["diagnostics_ms"] = diagnostics;
        state.counters["analysis_ms"] = alone;
        state.counters["diagnostics_ratio"] = diagnostics / alone;
        state.counters["answered_in_analysis"] =
            static_cast<double>(answersBeforeDiagnostics) / static_cast<double>(answers);
      })
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(5);
}

}  // namespace

}  // namespace cosim::bench
