/*
 * Runs the JSON-RPC side of the settings language server: it checks and parses each message,
 * answers requests, follows document edits and publishes diagnostics. A change updates the
 * document's text and puts it in a queue ordered by due time; a job then carries a copy of the
 * text to the analysis, and its result returns through finishAnalysis, which publishes it unless
 * it is stale. One analysis runs at a time, guarded by _analysing. Each job shares a flag with its
 * document, which both cancels the job and identifies it. Requests wait only when their document
 * has no finished analysis yet.
 */
#include "lsp/LanguageServer.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "cosim/Version.h"
#include "lsp/DiagnosticMessages.h"
#include "lsp/LanguageFeatures.h"
#include "lsp/MessageFraming.h"
#include "lsp/TextPositions.h"

namespace cosim::lsp {

namespace {

// JSON-RPC and protocol error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;

// With this kind the client sends edits as ranges. A change without a range is still accepted and
// replaces the whole text.
constexpr int kIncrementalSync = 2;

// Far more than any client's message holds (a document's text is one value).
constexpr std::size_t kMaxMessageValues = std::size_t{1} << 20;

// A request that is answered with an error rather than a result.
struct RequestError : std::runtime_error {
  // The message and code given here go unchanged into the error answer that handle sends.
  RequestError(int errorCode, const std::string& message)
      : std::runtime_error(message), code(errorCode) {}
  int code;
};

// Thrown out of a request whose wait the client's exit ended.
struct ClientExited {};

// The file of a "file://" URI, for the name in the findings; other URIs as they are.
std::string sourceNameOf(const std::string& uri) {
  constexpr std::string_view kScheme = "file://";
  return uri.compare(0, kScheme.size(), kScheme) == 0 ? uri.substr(kScheme.size()) : uri;
}

// Lines and characters are unsigned integers; a negative, fractional or too large one is
// refused rather than converted.
std::size_t positionNumber(const Json& position, const char* name) {
  // A missing member throws the JSON library's exception, which handle answers as invalid
  // parameters for a request and drops for a notification.
  const Json& number = position.at(name);
  if (!number.is_number_unsigned()) {
    throw RequestError(kInvalidParams, std::string("a position's \"") + name +
                                           "\" must be an unsigned integer, not " + number.dump());
  }
  return number.get<std::size_t>();
}

TextPosition positionOf(const Json& position) {
  return {positionNumber(position, "line"), positionNumber(position, "character")};
}

// What is announced here has to match what dispatch and notify handle. The includeText option asks
// for the full text on save, which didSave uses to replace the server's copy.
Json capabilities() {
  return {
      {"capabilities",
       {{"textDocumentSync",
         {{"openClose", true}, {"change", kIncrementalSync}, {"save", {{"includeText", true}}}}},
        {"completionProvider", {{"triggerCharacters", {"\"", ":"}}}},
        {"hoverProvider", true},
        {"definitionProvider", true},
        {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}}}},
      {"serverInfo", {{"name", "cosim-settings"}, {"version", kVersion}}}};
}

}  // namespace

// Turns exceptions of the analysis into a failed analysis, so the caller gets a result to hand to
// finishAnalysis and the server does not stay marked as analysing.
FinishedAnalysis runAnalysis(AnalysisJob job) {
  FinishedAnalysis finished;
  const std::string sourceName = sourceNameOf(job.uri);
  try {
    finished.analysis = analyseDocument(job.text, sourceName, job.maxBytes, job.superseded.get());
  } catch (const std::exception& error) {
    // Out of memory, most likely: the document stays open, with that one diagnostic.
    finished.analysis = failedAnalysis(sourceName, error.what());
  } catch (...) {
    finished.analysis = failedAnalysis(sourceName, "an unknown failure");
  }
  // The job moves last because the analysis and both handlers come before it, and the analysis
  // reads its text and flag. It travels back with the result since finishAnalysis needs its URI
  // and flag.
  finished.job = std::move(job);
  return finished;
}

// Sets up the synchronous default: starting a job runs it to the end and parks the result in
// _ranHere, and awaiting takes it out, so each await needs a start before it. The lambdas hold
// this server's address, so the object must not be moved or copied.
LanguageServer::LanguageServer(Send send, ServerOptions options)
    : _send(std::move(send)), _options(options) {
  runAnalysesWith([this](AnalysisJob job) { _ranHere = runAnalysis(std::move(job)); },
                  [this] {
                    FinishedAnalysis finished = std::move(*_ranHere);
                    // Moving the value out leaves the optional engaged, so it is emptied
                    // explicitly.
                    _ranHere.reset();
                    return finished;
                  });
}

// Replaces all three hooks together. A null awaitUnlessExit is allowed: openDocument then falls
// back to the plain await. Changing them during an analysis would lose its result, since the new
// await knows nothing of it.
void LanguageServer::runAnalysesWith(StartAnalysis start, AwaitAnalysis await,
                                     AwaitAnalysisUnlessExit awaitUnlessExit) {
  _start = std::move(start);
  _await = std::move(await);
  _awaitUnlessExit = std::move(awaitUnlessExit);
}

void LanguageServer::sendError(const Json& id, int code, const std::string& message) {
  _send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void LanguageServer::rejectFrame(const std::string& reason) {
  // No request id could be read from a message that was not framed, so the error carries a null
  // id.
  sendError(nullptr, kInvalidRequest, reason);
}

void LanguageServer::handle(const std::string& body, Clock::time_point now) {
  // The parsed message takes some 30 bytes a value, so their number is bounded as the
  // nesting is (by the loader's depth limit): a message cannot exhaust the memory.
  const JsonShape shape = shapeOf(body);
  if (shape.depth > vorn::kMaxSettingsDepth || shape.values > kMaxMessageValues) {
    sendError(nullptr, kParseError,
              shape.depth > vorn::kMaxSettingsDepth
                  ? "the message is nested deeper than " + std::to_string(vorn::kMaxSettingsDepth) +
                        " levels"
                  : "the message holds more than " + std::to_string(kMaxMessageValues) + " values");
    return;
  }
  // The last argument turns parse exceptions off; bad input yields a discarded value, tested next.
  const Json message = Json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    sendError(nullptr, kParseError, "the message is not JSON");
    return;
  }
  const bool isObject = message.is_object();
  // The end iterator stands for an absent member, also when the message is not an object, so the
  // checks below need no separate case.
  const auto method = isObject ? message.find("method") : message.end();
  const auto id = isObject ? message.find("id") : message.end();
  if (isObject && method == message.end() && id != message.end()) return;  // a client's answer
  if (!isObject || method == message.end() || !method->is_string() ||
      (id != message.end() && !id->is_number_integer() && !id->is_string())) {
    // The error is sent under the request's own id if that is an integer or a string. An id such
    // as 1.5 or null is itself the problem, so the answer carries null.
    sendError(id != message.end() && (id->is_number_integer() || id->is_string()) ? *id : nullptr,
              kInvalidRequest, "not a JSON-RPC request or notification");
    return;
  }
  const std::string name = method->get<std::string>();
  // Static, so that the reference below stays valid when the message has no parameters.
  static const Json kNoParams = Json::object();
  const auto found = message.find("params");
  const Json& params = found != message.end() ? *found : kNoParams;
  if (id == message.end()) {
    try {
      notify(name, params, now);
    } catch (...) {
      // A notification has no answer; a malformed one is dropped.
    }
    return;
  }
  try {
    // After shutdown every request is refused, initialize included; before initialize, every other
    // request is.
    if (_shutdown) throw RequestError(kInvalidRequest, "the server is shut down");
    if (!_initialized && name != "initialize") {
      throw RequestError(kServerNotInitialized, "the server is not initialised");
    }
    // The answer is sent only once dispatch has returned, so a request that throws gets an error
    // and no result. ClientExited gets neither, as nobody is left to read it.
    Json result = dispatch(name, params, now);
    _send({{"jsonrpc", "2.0"}, {"id", *id}, {"result", std::move(result)}});
  } catch (const ClientExited&) {
  } catch (const RequestError& error) {
    // RequestError and the JSON library's exception both derive from std::exception, so their
    // handlers must stay before the general one, or their errors would go out as internal errors.
    sendError(*id, error.code, error.what());
  } catch (const nlohmann::json::exception& error) {
    // Missing or wrongly typed parameters surface here, thrown by the lookups in dispatch and its
    // helpers.
    sendError(*id, kInvalidParams, error.what());
  } catch (const std::exception& error) {
    sendError(*id, kInternalError, error.what());
  } catch (...) {
    sendError(*id, kInternalError, "the request failed");
  }
}

Json LanguageServer::dispatch(const std::string& method, const Json& params,
                              Clock::time_point now) {
  if (method == "initialize") {
    if (_initialized) throw RequestError(kInvalidRequest, "the server is already initialised");
    _initialized = true;
    if (const auto options = params.find("initializationOptions");
        options != params.end() && options->is_object() && options->contains("rules")) {
      _rules = ruleChoicesOf(options->at("rules"));
    }
    return capabilities();
  }
  if (method == "shutdown") {
    // The diagnostics the client waits for come before the answer.
    analyseDue(now);
    _shutdown = true;
    return nullptr;
  }
  if (method == "textDocument/completion" || method == "textDocument/hover" ||
      method == "textDocument/definition") {
    // May block until the document's first analysis has finished, so "latest" is set from here on,
    // while "loaded" can still be null.
    Document& document = openDocument(params);
    const DocumentLines& lines = linesOf(document);
    // The offset is measured in the current text, not in the analysed one, so the cursor stays
    // right while an analysis is behind.
    const std::size_t offset = lines.offsetOf(positionOf(params.at("position")));
    const std::string& uri = params.at("textDocument").at("uri").get_ref<const std::string&>();
    if (method == "textDocument/completion") {
      return {{"isIncomplete", false},
              {"items", completionAt(document.text, lines, offset, document.loaded.get())}};
    }
    if (method == "textDocument/hover")
      return hoverAt(document.text, lines, offset, document.loaded.get());
    return definitionAt(document.text, offset, document.loaded.get(), uri);
  }
  if (method == "textDocument/codeAction") {
    Document& document = openDocument(params);
    const std::string& uri = params.at("textDocument").at("uri").get_ref<const std::string&>();
    const Json& range = params.at("range");
    // Fixes belong to the diagnostics on view, so they come from the latest analysis even if it
    // did not load.
    return quickFixes(*document.latest, uri,
                      {positionOf(range.at("start")), positionOf(range.at("end"))}, _rules);
  }
  throw RequestError(kMethodNotFound, "no method " + method);
}

void LanguageServer::notify(const std::string& method, const Json& params, Clock::time_point now) {
  // Comes before the state check below, so that the client can end the server at any time, even
  // before initialize.
  if (method == "exit") {
    _exited = true;
    return;
  }
  if (!_initialized || _shutdown) return;
  if (method == "textDocument/didOpen") {
    const Json& item = params.at("textDocument");
    const std::string uri = item.at("uri").get<std::string>();
    // The URI and text are read before the document is created, so a malformed message leaves no
    // empty document behind.
    std::string text = item.at("text").get<std::string>();
    Document& document = _documents[uri];
    supersede(document);
    document.lines.reset();
    document.text = std::move(text);
    // A newly opened document is due at once, without the pause that follows a change.
    schedule(uri, document, now);
  } else if (method == "textDocument/didChange") {
    const auto found = _documents.find(params.at("textDocument").at("uri").get<std::string>());
    if (found == _documents.end()) return;
    Document& document = found->second;
    supersede(document);
    // Each change moves the due time on: with a pause of 300 ms, changes at 0 and 200 ms lead to
    // one analysis due at 500 ms. Scheduling before the edits means that a malformed later change
    // still leaves the earlier ones to be analysed.
    schedule(found->first, document, now + _options.pause);
    // The changes apply in order, each range referring to the text that the previous changes left.
    for (const Json& change : params.at("contentChanges")) {
      const std::string& text = change.at("text").get_ref<const std::string&>();
      if (const auto range = change.find("range"); range != change.end()) {
        const TextPosition start = positionOf(range->at("start"));
        const TextPosition end = positionOf(range->at("end"));
        // The lines are counted once and follow each change, counted again only around it.
        linesOf(document);
        try {
          applyEdit(document.text, *document.lines, start, end, text);
        } catch (...) {
          // A failed edit may leave text and lines out of step, so the lines are dropped and
          // counted afresh on next use. Rethrowing skips the remaining changes, whose ranges
          // assume this one was applied.
          document.lines.reset();
          throw;
        }
      } else {
        document.text = text;
        document.lines.reset();
      }
    }
  } else if (method == "workspace/didChangeConfiguration") {
    const Json& settings = params.at("settings");
    // Settings without this server's section leave the chosen rules as they are; a section without
    // "rules" resets them to the defaults below.
    if (!settings.is_object() || !settings.contains("cosim-settings")) return;
    const Json& ours = settings.at("cosim-settings");
    _rules = ours.is_object() && ours.contains("rules") ? ruleChoicesOf(ours.at("rules"))
                                                        : RuleChoices();
    republish();
  } else if (method == "textDocument/didSave") {
    const auto found = _documents.find(params.at("textDocument").at("uri").get<std::string>());
    if (found == _documents.end()) return;
    if (const auto text = params.find("text"); text != params.end()) {
      supersede(found->second);
      found->second.lines.reset();
      found->second.text = text->get<std::string>();
    }
    // A save brings the analysis forward to now, whether or not the client sent the text along.
    schedule(found->first, found->second, now);
  } else if (method == "textDocument/didClose") {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    const auto found = _documents.find(uri);
    if (found != _documents.end()) {
      // Raises the flag directly because supersede spares a first analysis, which a closed
      // document no longer needs.
      if (found->second.running) *found->second.running = true;
      // The queue entry must go before the document does: startDueAnalysis looks its URI up with
      // at(), which would throw for a closed one.
      schedule(uri, found->second, std::nullopt);
      retire(std::move(found->second.latest));
      retire(std::move(found->second.loaded));
      _documents.erase(found);
      // An empty list makes the client clear the findings it still shows for the closed document.
      _send({{"jsonrpc", "2.0"},
             {"method", "textDocument/publishDiagnostics"},
             {"params", {{"uri", uri}, {"diagnostics", Json::array()}}}});
    }
  }
}

LanguageServer::Document& LanguageServer::openDocument(const Json& params) {
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  const auto found = _documents.find(uri);
  if (found == _documents.end()) throw RequestError(kInvalidParams, "not an open document: " + uri);
  // An answer comes from the last analysis that finished; a document's first is awaited.
  Document& document = found->second;
  // The analysis in flight may belong to another document, hence a loop. If A is running when B is
  // asked for, the first round takes in A's result, the second starts and awaits B, and then
  // "latest" is set.
  while (!document.latest) {
    if (!_analysing) startAnalysis(uri, document);
    if (!_awaitUnlessExit) {
      finishAnalysis(_await());
      continue;
    }
    std::optional<FinishedAnalysis> finished = _awaitUnlessExit();
    if (!finished) {
      // The client left without shutdown while the first analysis ran: no answer is due.
      _exited = true;
      throw ClientExited{};
    }
    finishAnalysis(std::move(*finished));
  }
  return document;
}

const DocumentLines& LanguageServer::linesOf(Document& document) {
  if (!document.lines) document.lines.emplace(document.text);
  return *document.lines;
}

void LanguageServer::schedule(const std::string& uri, Document& document,
                              std::optional<Clock::time_point> when) {
  // Entries are found by time and URI together, so the old one must be erased before "due" is
  // overwritten. This keeps at most one entry for each document.
  if (document.due) _due.erase({*document.due, uri});
  document.due = when;
  if (when) _due.emplace(*when, uri);
}

void LanguageServer::supersede(Document& document) {
  if (document.running && document.latest) *document.running = true;
}

void LanguageServer::retire(std::shared_ptr<const DocumentAnalysis> analysis) {
  if (analysis) _retired.push_back(std::move(analysis));
}

void LanguageServer::startAnalysis(const std::string& uri, Document& document) {
  schedule(uri, document, std::nullopt);
  AnalysisJob job;
  job.uri = uri;
  // A copy, so that edits arriving while the analysis runs do not touch the text it reads.
  job.text = document.text;
  job.maxBytes = _options.maxDocumentBytes;
  job.retired = std::move(_retired);
  // A moved-from vector has no guaranteed content, so clearing it ensures that nothing is handed
  // over twice.
  _retired.clear();
  // Document and job now share one flag: raising it here reaches the running analysis, and
  // finishAnalysis compares the pointers to recognise the job.
  document.running = job.superseded;
  _analysing = true;
  _start(std::move(job));
}

void LanguageServer::startDueAnalysis(Clock::time_point now) {
  // The queue is ordered by time, so if its first entry is not due yet, none is.
  if (_analysing || _due.empty() || _due.begin()->first > now) return;
  // Copied, not referenced, because startAnalysis erases this queue entry while it still needs the
  // URI.
  const std::string uri = _due.begin()->second;
  startAnalysis(uri, _documents.at(uri));
}

void LanguageServer::finishAnalysis(FinishedAnalysis finished) {
  // Cleared before the early returns, since a dropped result must also let the next analysis
  // start.
  _analysing = false;
  const auto found = _documents.find(finished.job.uri);
  // A document closed and opened again since has an analysis of its own coming.
  if (found == _documents.end() || found->second.running != finished.job.superseded) return;
  found->second.running.reset();
  // A superseded result is discarded without publishing: the change that raised the flag also
  // scheduled a new analysis.
  if (*finished.job.superseded || !finished.analysis) {
    retire(std::move(finished.analysis));
    return;
  }
  publish(found->first, found->second, std::move(finished.analysis));
}

void LanguageServer::publish(const std::string& uri, Document& document,
                             std::shared_ptr<const DocumentAnalysis> analysis) {
  Json published;
  try {
    retire(document.latest);
    document.latest = std::move(analysis);
    // Advances only when the text loaded, so after a syntax error the features keep the last
    // analysis that did.
    if (document.latest->loaded()) document.loaded = document.latest;
    published = shownDiagnostics(uri, document);
  } catch (const std::exception& error) {
    // Out of memory, most likely: the document stays open, with that one diagnostic.
    document.latest = failedAnalysis(sourceNameOf(uri), error.what());
    published = publishedDiagnostics(*document.latest, uri, _rules);
  }
  _send({{"jsonrpc", "2.0"},
         {"method", "textDocument/publishDiagnostics"},
         {"params", {{"uri", uri}, {"diagnostics", std::move(published)}}}});
}

Json LanguageServer::shownDiagnostics(const std::string& uri, const Document& document) const {
  Json shown = publishedDiagnostics(*document.latest, uri, _rules);
  if (!document.latest->loaded() && document.loaded) {
    // While the text does not parse, the other problems found last stay in view.
    for (Json& kept : keptDiagnostics(*document.loaded, *document.latest, uri, _rules)) {
      shown.push_back(std::move(kept));
    }
  }
  return shown;
}

void LanguageServer::republish() {
  for (const auto& [uri, document] : _documents) {
    // A document still waiting for its first analysis has nothing to show; publish will use the
    // new rules when it finishes.
    if (!document.latest) continue;
    _send({{"jsonrpc", "2.0"},
           {"method", "textDocument/publishDiagnostics"},
           {"params", {{"uri", uri}, {"diagnostics", shownDiagnostics(uri, document)}}}});
  }
}

std::optional<Clock::time_point> LanguageServer::nextAnalysis() const {
  if (_due.empty()) return std::nullopt;
  // The time may already have passed, for example while another analysis was running.
  return _due.begin()->first;
}

void LanguageServer::analyseDue(Clock::time_point now) {
  // startDueAnalysis does nothing while an analysis runs, so the first round may simply wait for
  // that one. Starting a document takes it out of the queue, so the loop ends: with one running
  // and two due, three rounds finish them and the fourth returns.
  for (;;) {
    startDueAnalysis(now);
    if (!_analysing) return;
    finishAnalysis(_await());
  }
}

}  // namespace cosim::lsp
