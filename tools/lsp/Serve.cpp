// The server on a pair of streams: a reader thread frames the messages as they come, the
// calling thread handles them and, in the pauses between them, runs the analyses due.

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

#include "LanguageServer.h"
#include "MessageFraming.h"

namespace cosim::lsp {

namespace {

struct EndOfInput {};
struct BadFrame {
  std::string reason;
};
using Incoming = std::variant<std::string, BadFrame, EndOfInput>;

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

 private:
  std::mutex _mutex;
  std::condition_variable _ready;
  std::deque<Incoming> _items;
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
  for (;;) {
    // Whatever a message or an analysis throws (the server catches what it expects) ends
    // neither the loop nor the process: the message is dropped and the server goes on.
    try {
      std::optional<Incoming> item = inbox->pop(server.nextAnalysis());
      if (item) {
        if (std::holds_alternative<EndOfInput>(*item)) break;
        if (const auto* bad = std::get_if<BadFrame>(&*item)) {
          server.rejectFrame(bad->reason);
        } else {
          server.handle(std::get<std::string>(*item), Clock::now());
        }
        if (server.exited()) break;
      }
      server.analyseDue(Clock::now());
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
