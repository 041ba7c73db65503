#pragma once
// One analysis of an open document: check's findings on its text and, when it loaded, the
// document itself with the place of every member, for completion, hover and definition.

#include <atomic>
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>  // IWYU pragma: keep
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/Diagnostic.h"
#include "lsp/TextPositions.h"
#include "query-table/SetupWalk.h"
#include "vorn/SettingsFile.h"
#include "vorn/SourceMap.h"

namespace cosim::lsp {

struct DocumentAnalysis {
  diagnostics::Findings findings;
  /// The text analysed and where each member of it was written.
  vorn::SourceMap source;
  /// The protocol positions of the source map's offsets, counted once per analysis.
  DocumentLines lines{std::string_view()};
  /// The range of each diagnostic of "findings", in the same order.
  std::vector<TextRange> ranges;
  /// The document as JSON; null when it did not load.
  std::unique_ptr<const nlohmann::ordered_json> document;
  /// Every answer of the run, for hover to give the answers of a key with their causes; null
  /// when the text did not load.
  std::shared_ptr<const querytable::SetupRecords> records;

  bool loaded() const { return findings.loaded; }
};

/// Loads "text" into the settings tree and runs check's diagnostics on it, as
/// "cosim-settings check" does on a file. The tree is process-wide: analyses are serialised,
/// each fills the tree from its own text, and nothing else reads the tree in between. What
/// the diagnostics throw becomes a diagnostic of its own. Once "superseded" is raised (a
/// newer text waits), the analysis stops at the end of the stage it is in and gives null.
std::shared_ptr<const DocumentAnalysis> analyseDocument(
    const std::string& text, const std::string& sourceName,
    std::size_t maxBytes = vorn::kDefaultMaxSettingsFileBytes,
    const std::atomic<bool>* superseded = nullptr);

/// The analysis of a text that could not be checked for "reason": that one error.
std::shared_ptr<const DocumentAnalysis> failedAnalysis(const std::string& sourceName,
                                                       const std::string& reason);

}  // namespace cosim::lsp
