#pragma once
// The language server of settings files: JSON-RPC requests and notifications in, answers,
// diagnostics and errors out. Each open document is analysed a short pause after its last
// change, one analysis at a time; a newer change supersedes the analysis in flight. The
// requests answer from the last analysis that finished, so that on streams (serve) they are
// answered while the next analysis runs on a thread of its own.

#include <atomic>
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
#include <vector>

#include "lsp/DiagnosticMessages.h"
#include "lsp/DocumentAnalysis.h"
#include "lsp/TextPositions.h"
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
  /// At the end, an analysis in flight is left to run on (for a process that ends at once)
  /// rather than awaited to the end of its stage.
  bool leaveAnalysisAtEnd = false;
};

/// One analysis to run: a copy of the document's text as it was when the analysis started,
/// and the flag that a newer change of the document raises.
struct AnalysisJob {
  std::string uri;
  std::string text;
  std::size_t maxBytes = vorn::kDefaultMaxSettingsFileBytes;
  std::shared_ptr<std::atomic<bool>> superseded = std::make_shared<std::atomic<bool>>(false);
  /// Analyses the server no longer needs, for the analysis thread to release: freeing one of
  /// a large document takes as long as a hundred answers.
  std::vector<std::shared_ptr<const DocumentAnalysis>> retired;
};

struct FinishedAnalysis {
  AnalysisJob job;
  /// Null when the job was superseded before it finished.
  std::shared_ptr<const DocumentAnalysis> analysis;
};

/// Runs "job" on the calling thread; what the analysis throws becomes its one diagnostic.
FinishedAnalysis runAnalysis(AnalysisJob job);

class LanguageServer {
 public:
  using Send = std::function<void(const Json&)>;
  /// Starts an analysis; the server starts one only when the last has finished.
  using StartAnalysis = std::function<void(AnalysisJob)>;
  /// Waits for the analysis started last and gives it.
  using AwaitAnalysis = std::function<FinishedAnalysis()>;
  /// The same, or nothing once the client has sent exit without shutdown before it: a request
  /// that waits for a document's first analysis then ends the server at once.
  using AwaitAnalysisUnlessExit = std::function<std::optional<FinishedAnalysis>()>;

  LanguageServer(Send send, ServerOptions options);

  /// Hands the analyses to "start" and "await" (another thread, in serve) instead of running
  /// each at once on the calling thread. The results come back through finishAnalysis, or
  /// through "await" when the server must have one (an open document's first analysis, and
  /// those due at shutdown).
  void runAnalysesWith(StartAnalysis start, AwaitAnalysis await,
                       AwaitAnalysisUnlessExit awaitUnlessExit = nullptr);
  /// Starts the analysis due soonest if it is due at "now" and none is running.
  void startDueAnalysis(Clock::time_point now);
  /// Whether an analysis has started and not finished.
  bool analysing() const { return _analysing; }
  /// Takes in an analysis that finished: publishes its diagnostics, unless a newer change of
  /// its document superseded it or the document was closed.
  void finishAnalysis(FinishedAnalysis finished);

  /// Handles one message body, received at "now".
  void handle(const std::string& body, Clock::time_point now);
  /// Answers a message that could not be framed.
  void rejectFrame(const std::string& reason);

  /// When the next analysis is due, if one is waiting.
  std::optional<Clock::time_point> nextAnalysis() const;
  /// Waits for the analysis running, then runs every one due at "now", one after the other,
  /// and publishes their diagnostics.
  void analyseDue(Clock::time_point now);

  bool exited() const { return _exited; }
  /// 0 after shutdown then exit (or the end of the input after shutdown); 1 otherwise.
  int exitStatus() const { return _shutdown ? 0 : 1; }

 private:
  struct Document {
    std::string text;
    /// The lines of "text", counted for the first request after it was opened or replaced
    /// whole, and edited with each incremental change.
    std::optional<DocumentLines> lines;
    std::optional<Clock::time_point> due;
    /// The flag of the analysis of this document in flight, if one is.
    std::shared_ptr<std::atomic<bool>> running;
    std::shared_ptr<const DocumentAnalysis> latest;
    /// The latest analysis that loaded, for the features while the text does not parse.
    std::shared_ptr<const DocumentAnalysis> loaded;
  };

  Json dispatch(const std::string& method, const Json& params, Clock::time_point now);
  void notify(const std::string& method, const Json& params, Clock::time_point now);
  /// Starts the analysis of "uri", whose text has changed since its last.
  void startAnalysis(const std::string& uri, Document& document);
  /// Marks the analysis of "document" in flight stale. A document's first analysis is never
  /// superseded: the features need one to answer from.
  static void supersede(Document& document);
  /// Leaves "analysis" to the next job to release, off the thread that answers.
  void retire(std::shared_ptr<const DocumentAnalysis> analysis);
  void publish(const std::string& uri, Document& document,
               std::shared_ptr<const DocumentAnalysis> analysis);
  /// Makes "document" due at "when" (or at nothing), in the queue of documents due.
  void schedule(const std::string& uri, Document& document, std::optional<Clock::time_point> when);
  /// The open document of "params"' text document, with an analysis to answer from (its
  /// first is awaited); throws an invalid-params error for one never opened.
  Document& openDocument(const Json& params);
  static const DocumentLines& linesOf(Document& document);
  void sendError(const Json& id, int code, const std::string& message);

  /// Publishes the diagnostics of every open document's latest analysis again, after the
  /// client changed the rules' severities.
  void republish();
  /// The diagnostics of the document's latest analysis, with those of the last one that
  /// loaded where the latest did not.
  Json shownDiagnostics(const std::string& uri, const Document& document) const;

  Send _send;
  ServerOptions _options;
  /// The rules' severities that the client chose: "initializationOptions.rules", or
  /// "cosim-settings.rules" of its settings.
  RuleChoices _rules;
  StartAnalysis _start;
  AwaitAnalysis _await;
  AwaitAnalysisUnlessExit _awaitUnlessExit;
  /// The analyses replaced or dropped since the last job, which takes them to release.
  std::vector<std::shared_ptr<const DocumentAnalysis>> _retired;
  /// The last analysis run on the calling thread, for the default "await".
  std::optional<FinishedAnalysis> _ranHere;
  bool _analysing = false;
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
