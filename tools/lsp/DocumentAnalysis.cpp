#include "lsp/DocumentAnalysis.h"

#include <exception>
#include <memory>
#include <mutex>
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

}  // namespace

std::shared_ptr<const DocumentAnalysis> analyseDocument(const std::string& text,
                                                        const std::string& sourceName,
                                                        std::size_t maxBytes,
                                                        const std::atomic<bool>* superseded) {
  const auto stale = [superseded] { return superseded != nullptr && superseded->load(); };
  auto analysis = std::make_shared<DocumentAnalysis>();
  {
    const std::lock_guard<std::mutex> lock(settingsTreeMutex());
    if (stale()) return nullptr;
    try {
      vorn::loadSettingsWithSourceMap(text, sourceName, analysis->source, maxBytes);
      if (stale()) return nullptr;
      try {
        analysis->findings = diagnostics::diagnose(querytable::SetupRecords(), analysis->source);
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
  if (!analysis->loaded()) return analysis;
  if (stale()) return nullptr;
  // The loader accepted the text, so it is JSON; parsed outside the lock, from our own copy.
  auto document = std::make_unique<nlohmann::ordered_json>(
      nlohmann::ordered_json::parse(analysis->source.text(), nullptr, false));
  if (!document->is_discarded()) analysis->document = std::move(document);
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
