// The server on a pair of streams: a reader thread frames the messages as they come, an
// analysis thread runs the analyses one at a time, and the calling thread handles the
// messages, starts the analyses due and publishes those that finish. So a request is
// answered while a long analysis runs.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "lsp/LanguageServer.h"
#include "lsp/MessageFraming.h"

namespace cosim::lsp {

namespace {

struct EndOfInput {};
struct BadFrame {
  std::string reason;
};
using Incoming = std::variant<std::string, BadFrame, EndOfInput, FinishedAnalysis>;

class Inbox {
 public:
  void push(Incoming item) {
    {
      const std::lock_guard<std::mutex> lock(_mutex);
      _items.push_back(std::move(item));
    }
    _ready.notify_one();
  }

  /// The next message, or nothing when "deadline" passes first.
  std::optional<Incoming> pop(const std::optional<Clock::time_point>& deadline) {
    std::unique_lock<std::mutex> lock(_mutex);
    const auto ready = [this] { return !_items.empty(); };
    if (deadline) {
      if (!_ready.wait_until(lock, *deadline, ready)) return std::nullopt;
    } else {
      _ready.wait(lock, ready);
    }
    Incoming item = std::move(_items.front());
    _items.pop_front();
    return item;
  }

  /// The analysis that finishes next, leaving the messages that came before it in place.
  FinishedAnalysis popFinished() { return *popFinished(false); }

  /// The same, or nothing, "untilExit", once the client's exit waits with no shutdown before
  /// it: the exit stays in place for the loop to handle.
  std::optional<FinishedAnalysis> popFinished(bool untilExit) {
    std::unique_lock<std::mutex> lock(_mutex);
    auto found = _items.end();
    bool exited = false;
    _ready.wait(lock, [&] {
      found = _items.end();
      bool shutdown = false;
      for (auto item = _items.begin(); item != _items.end(); ++item) {
        if (std::holds_alternative<FinishedAnalysis>(*item)) {
          found = item;
          return true;
        }
        if (!untilExit) continue;
        const auto* body = std::get_if<std::string>(&*item);
        const std::string method = body == nullptr ? "" : methodOf(*body);
        if (method == "shutdown") shutdown = true;
        if (method == "exit" && !shutdown) exited = true;
      }
      return exited;
    });
    if (found == _items.end()) return std::nullopt;
    FinishedAnalysis finished = std::get<FinishedAnalysis>(std::move(*found));
    _items.erase(found);
    return finished;
  }

 private:
  // The method of a short message, as the exit and shutdown are; empty for any other.
  static std::string methodOf(const std::string& body) {
    constexpr std::size_t kShortMessage = 256;
    if (body.size() > kShortMessage || body.find("\"method\"") == std::string::npos) return "";
    const Json message = Json::parse(body, nullptr, false);
    if (!message.is_object()) return "";
    const auto method = message.find("method");
    return method != message.end() && method->is_string() ? method->get<std::string>() : "";
  }

 public:
 private:
  std::mutex _mutex;
  std::condition_variable _ready;
  std::deque<Incoming> _items;
};

// The thread the analyses run on, one at a time; each result goes to the inbox.
class AnalysisThread {
 public:
  AnalysisThread(std::shared_ptr<Inbox> inbox, bool leaveAtEnd)
      : _state(std::make_shared<State>()), _leaveAtEnd(leaveAtEnd) {
    _thread = std::thread([state = _state, inbox = std::move(inbox)] { run(*state, *inbox); });
  }
  AnalysisThread(const AnalysisThread&) = delete;
  AnalysisThread& operator=(const AnalysisThread&) = delete;
  /// The analysis in flight is superseded, so that the end waits for one stage at most, or
  /// none where it is left to run on: its thread holds what it uses.
  ~AnalysisThread() {
    bool busy = false;
    {
      const std::lock_guard<std::mutex> lock(_state->mutex);
      _state->stopping = true;
      busy = _state->running != nullptr;
      if (busy) *_state->running = true;
    }
    _state->wake.notify_one();
    if (busy && _leaveAtEnd) {
      _thread.detach();
    } else {
      _thread.join();
    }
  }

  void start(AnalysisJob job) {
    {
      const std::lock_guard<std::mutex> lock(_state->mutex);
      _state->job = std::move(job);
    }
    _state->wake.notify_one();
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<AnalysisJob> job;
    std::shared_ptr<std::atomic<bool>> running;
    bool stopping = false;
  };

  static void run(State& state, Inbox& inbox) {
    for (;;) {
      AnalysisJob job;
      {
        std::unique_lock<std::mutex> lock(state.mutex);
        state.running.reset();
        state.wake.wait(lock, [&state] { return state.stopping || state.job; });
        if (state.stopping) return;
        job = std::move(*state.job);
        state.job.reset();
        state.running = job.superseded;
      }
      // The analyses retired are released once the result is in, so that neither the
      // answers nor the diagnostics wait for it.
      std::vector<std::shared_ptr<const DocumentAnalysis>> retired = std::move(job.retired);
      job.retired.clear();
      FinishedAnalysis finished;
      finished.job.uri = job.uri;
      finished.job.superseded = job.superseded;
      try {
        finished = runAnalysis(std::move(job));
      } catch (...) {
        // Not even the failure could be recorded (no memory left): no result, and the
        // server goes on.
      }
      inbox.push(std::move(finished));
      retired.clear();
    }
  }

  std::shared_ptr<State> _state;
  bool _leaveAtEnd;
  std::thread _thread;
};

// How long the end waits for the reader to finish the message it is in; a reader blocked on
// a client that keeps its end open is left to the process's end instead.
constexpr std::chrono::milliseconds kReaderGrace{50};

}  // namespace

int serve(std::istream& in, std::ostream& out, const ServerOptions& options) {
  auto inbox = std::make_shared<Inbox>();
  auto readerDone = std::make_shared<std::promise<void>>();
  auto stopReading = std::make_shared<std::atomic<bool>>(false);
  std::future<void> readerFinished = readerDone->get_future();
  std::thread reader([&in, inbox, readerDone, stopReading, limit = options.maxMessageBytes] {
    while (!*stopReading) {
      try {
        std::optional<std::string> body = readMessage(in, limit);
        if (!body) break;
        inbox->push(std::move(*body));
      } catch (const FramingError& error) {
        inbox->push(BadFrame{error.what()});
      } catch (...) {
        break;
      }
    }
    inbox->push(EndOfInput{});
    readerDone->set_value();
  });

  bool outputFailed = false;
  LanguageServer server(
      [&](const Json& message) {
        writeMessage(out, message.dump(-1, ' ', false, Json::error_handler_t::replace));
        if (!out) outputFailed = true;
      },
      options);
  AnalysisThread analyst(inbox, options.leaveAnalysisAtEnd);
  server.runAnalysesWith([&analyst](AnalysisJob job) { analyst.start(std::move(job)); },
                         [inbox] { return inbox->popFinished(); },
                         [inbox] { return inbox->popFinished(true); });
  bool ended = false;
  while (!ended) {
    // Whatever a message or an analysis throws (the server catches what it expects) ends
    // neither the loop nor the process: the message is dropped and the server goes on.
    try {
      server.startDueAnalysis(Clock::now());
      std::optional<Incoming> item =
          inbox->pop(server.analysing() ? std::nullopt : server.nextAnalysis());
      if (item) {
        if (std::holds_alternative<EndOfInput>(*item)) {
          // The analyses already due still publish, as they would between messages.
          ended = true;
          server.analyseDue(Clock::now());
        } else if (auto* finished = std::get_if<FinishedAnalysis>(&*item)) {
          server.finishAnalysis(std::move(*finished));
        } else if (const auto* bad = std::get_if<BadFrame>(&*item)) {
          server.rejectFrame(bad->reason);
        } else {
          server.handle(std::get<std::string>(*item), Clock::now());
        }
        if (server.exited()) ended = true;
      }
    } catch (...) {
    }
    // A client that has closed its end gets no more answers.
    if (outputFailed) break;
  }
  const int status = server.exitStatus();
  *stopReading = true;
  // The reader ends with the input; one still blocked in reading is left to the process's end.
  if (readerFinished.wait_for(kReaderGrace) == std::future_status::ready) {
    reader.join();
  } else {
    reader.detach();
  }
  return status;
}

}  // namespace cosim::lsp
