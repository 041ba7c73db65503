#include "lsp/DocumentAnalysis.h"

#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

#include "diagnostics/Diagnose.h"
#include "query-table/SetupWalk.h"

namespace cosim::lsp {

namespace {

std::mutex& settingsTreeMutex() {
  static std::mutex mutex;
  return mutex;
}

// The findings of a text that loaded but whose diagnostics could not be completed: one
// error, so that the editor shows why the others are missing.
diagnostics::Findings analysisFailure(const std::string& sourceName, const std::string& reason) {
  diagnostics::Findings findings;
  findings.file = sourceName;
  diagnostics::Diagnostic diagnostic;
  diagnostic.rule = diagnostics::Rule::QueryFailure;
  diagnostic.message = "the settings could not be checked: " + reason.substr(0, reason.find('\n'));
  diagnostic.libraryMessage = reason;
  findings.diagnostics.push_back(std::move(diagnostic));
  return findings;
}

// The loader places its refusal by line and column; the editor's range needs the byte.
void placeLoadError(diagnostics::Findings& findings, const vorn::SourceMap& source) {
  for (diagnostics::Diagnostic& diagnostic : findings.diagnostics) {
    if (diagnostic.line != 0) {
      diagnostic.offset = offsetOfPlace(source.text(), diagnostic.line, diagnostic.column);
    }
  }
}

// The document kept for completion, hover and definition; null when it does not parse.
std::unique_ptr<const nlohmann::ordered_json> parsedDocument(const std::string& text) {
  auto document =
      std::make_unique<nlohmann::ordered_json>(nlohmann::ordered_json::parse(text, nullptr, false));
  if (document->is_discarded()) return nullptr;
  return document;
}

// The parse of "text" on a thread of its own, or, where no thread can be started, when its
// result is asked for.
std::future<std::unique_ptr<const nlohmann::ordered_json>> startParsing(const std::string& text) {
  try {
    return std::async(std::launch::async, parsedDocument, std::cref(text));
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, parsedDocument, std::cref(text));
  }
}

}  // namespace

std::shared_ptr<const DocumentAnalysis> analyseDocument(const std::string& text,
                                                        const std::string& sourceName,
                                                        std::size_t maxBytes,
                                                        const std::atomic<bool>* superseded) {
  const auto stale = [superseded] { return superseded != nullptr && superseded->load(); };
  auto analysis = std::make_shared<DocumentAnalysis>();
  // Once the loader has accepted the text, it is JSON: the document is parsed from the
  // analysis's own copy on a thread of its own while the diagnostics are made, as it needs
  // none of their work and takes about as long as they do.
  std::future<std::unique_ptr<const nlohmann::ordered_json>> document;
  {
    const std::lock_guard<std::mutex> lock(settingsTreeMutex());
    if (stale()) return nullptr;
    try {
      vorn::loadSettingsWithSourceMap(text, sourceName, analysis->source, maxBytes);
      if (stale()) return nullptr;
      document = startParsing(analysis->source.text());
      try {
        auto records = std::make_shared<const querytable::SetupRecords>();
        analysis->findings = diagnostics::diagnose(*records, analysis->source);
        analysis->records = std::move(records);
      } catch (const std::exception& error) {
        analysis->findings = analysisFailure(sourceName, error.what());
      } catch (...) {
        analysis->findings = analysisFailure(sourceName, "an unknown failure");
      }
    } catch (const std::exception& error) {
      analysis->findings = diagnostics::loadFailure(error, analysis->source);
      placeLoadError(analysis->findings, analysis->source);
    }
  }
  if (stale()) return nullptr;
  // The loader reads the text without a byte order mark; the client counts it, as one unit.
  const bool withoutMark = analysis->source.text().size() + 3 == text.size();
  analysis->lines = DocumentLines(analysis->source.text(), withoutMark ? 1 : 0);
  for (const diagnostics::Diagnostic& diagnostic : analysis->findings.diagnostics) {
    // A diagnostic that the file gives no place for stands at its start.
    analysis->ranges.push_back(
        diagnostic.line == 0
            ? TextRange{}
            : analysis->lines.rangeOf(diagnostic.offset, diagnostic.offset + diagnostic.length));
  }
  if (document.valid()) analysis->document = document.get();
  if (!analysis->loaded()) return analysis;
  if (stale()) return nullptr;
  return analysis;
}

std::shared_ptr<const DocumentAnalysis> failedAnalysis(const std::string& sourceName,
                                                       const std::string& reason) {
  auto analysis = std::make_shared<DocumentAnalysis>();
  analysis->findings = analysisFailure(sourceName, reason);
  analysis->ranges.resize(analysis->findings.diagnostics.size());
  return analysis;
}

}  // namespace cosim::lsp
