// The server on a pair of streams: a reader thread frames the messages as they come, the
// calling thread handles them and, in the pauses between them, runs the analyses due.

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

}  // namespace

int serve(std::istream& in, std::ostream& out, const ServerOptions& options) {
  auto inbox = std::make_shared<Inbox>();
  auto readerDone = std::make_shared<std::promise<void>>();
  std::future<void> readerFinished = readerDone->get_future();
  std::thread reader([&in, inbox, readerDone, limit = options.maxMessageBytes] {
    for (;;) {
      try {
        std::optional<std::string> body = readMessage(in, limit);
        if (!body) break;
        inbox->push(std::move(*body));
      } catch (const FramingError& error) {
        inbox->push(BadFrame{error.what()});
      } catch (const std::exception&) {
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
  int status = 1;
  for (;;) {
    std::optional<Incoming> item = inbox->pop(server.nextAnalysis());
    if (item) {
      if (std::holds_alternative<EndOfInput>(*item)) break;
      if (const auto* bad = std::get_if<BadFrame>(&*item)) {
        server.rejectFrame(bad->reason);
      } else {
        server.handle(std::get<std::string>(*item), Clock::now());
      }
      if (server.exited()) {
        status = server.exitStatus();
        break;
      }
    }
    server.analyseDue(Clock::now());
    // A client that has closed its end gets no more answers.
    if (outputFailed) break;
  }
  // The reader ends with the input; one still blocked in reading is left to the process's end.
  if (readerFinished.wait_for(std::chrono::seconds(1)) == std::future_status::ready) {
    reader.join();
  } else {
    reader.detach();
  }
  return status;
}

}  // namespace cosim::lsp
