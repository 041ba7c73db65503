#include "DocumentAnalysis.h"

#include <exception>
#include <memory>
#include <mutex>
#include <utility>

#include "Diagnose.h"
#include "SetupWalk.h"

namespace cosim::lsp {

namespace {

std::mutex& settingsTreeMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

std::shared_ptr<const DocumentAnalysis> analyseDocument(const std::string& text,
                                                        const std::string& sourceName,
                                                        std::size_t maxBytes) {
  auto analysis = std::make_shared<DocumentAnalysis>();
  {
    const std::lock_guard<std::mutex> lock(settingsTreeMutex());
    try {
      vorn::loadSettingsWithSourceMap(text, sourceName, analysis->source, maxBytes);
    } catch (const std::exception& error) {
      analysis->findings = diagnostics::loadFailure(error, analysis->source);
      return analysis;
    }
    analysis->findings = diagnostics::diagnose(catalog::SetupRecords(), analysis->source);
  }
  // The loader accepted the text, so it is JSON; parsed outside the lock, from our own copy.
  auto document = std::make_unique<nlohmann::ordered_json>(
      nlohmann::ordered_json::parse(analysis->source.text(), nullptr, false));
  if (!document->is_discarded()) analysis->document = std::move(document);
  return analysis;
}

}  // namespace cosim::lsp
