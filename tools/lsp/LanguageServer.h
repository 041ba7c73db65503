#pragma once
// The language server of settings files: JSON-RPC requests and notifications in, answers,
// diagnostics and errors out. Each open document is analysed a short pause after its last
// change, one analysis at a time, by the thread that handles the messages.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "DocumentAnalysis.h"
#include "vorn/SettingsFile.h"

namespace cosim::lsp {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

struct ServerOptions {
  /// How long after the last change a document is analysed.
  std::chrono::milliseconds pause{300};
  /// A message longer than this is skipped and answered with an error.
  std::size_t maxMessageBytes = std::size_t{64} << 20;
  /// A document longer than this is refused by the loader, with one diagnostic.
  std::size_t maxDocumentBytes = vorn::kDefaultMaxSettingsFileBytes;
};

class LanguageServer {
 public:
  using Send = std::function<void(const Json&)>;

  LanguageServer(Send send, ServerOptions options);

  /// Handles one message body, received at "now".
  void handle(const std::string& body, Clock::time_point now);
  /// Answers a message that could not be framed.
  void rejectFrame(const std::string& reason);

  /// When the next analysis is due, if one is waiting.
  std::optional<Clock::time_point> nextAnalysis() const;
  /// Runs every analysis due at "now", one after the other, and publishes its diagnostics.
  void analyseDue(Clock::time_point now);

  bool exited() const { return _exited; }
  /// 0 after shutdown then exit (or the end of the input after shutdown); 1 otherwise.
  int exitStatus() const { return _shutdown ? 0 : 1; }

 private:
  struct Document {
    std::string text;
    std::optional<Clock::time_point> due;
    std::shared_ptr<const DocumentAnalysis> latest;
    /// The latest analysis that loaded, for the features while the text does not parse.
    std::shared_ptr<const DocumentAnalysis> loaded;
  };

  Json dispatch(const std::string& method, const Json& params, Clock::time_point now);
  void notify(const std::string& method, const Json& params, Clock::time_point now);
  void analyse(const std::string& uri, Document& document);
  /// Makes "document" due at "when" (or at nothing), in the queue of documents due.
  void schedule(const std::string& uri, Document& document,
                std::optional<Clock::time_point> when);
  /// The open document of "params"' text document, analysed if a change waits; throws
  /// an invalid-params error for one never opened.
  Document& openDocument(const Json& params);
  void sendError(const Json& id, int code, const std::string& message);

  Send _send;
  ServerOptions _options;
  std::map<std::string, Document> _documents;
  /// The documents due, soonest first, so that no message walks every open document.
  std::set<std::pair<Clock::time_point, std::string>> _due;
  bool _initialized = false;
  bool _shutdown = false;
  bool _exited = false;
};

/// Serves the protocol on "in" and "out" until the exit notification or the end of the
/// input; returns the exit status.
int serve(std::istream& in, std::ostream& out, const ServerOptions& options = {});

}  // namespace cosim::lsp
