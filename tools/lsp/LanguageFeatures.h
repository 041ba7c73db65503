#pragma once
// Completion, hover and definition at a cursor: the context from the current text, the
// keys from the settings catalogue, the declared names from the last analysis that loaded.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "lsp/DocumentAnalysis.h"
#include "lsp/TextPositions.h"

namespace cosim::lsp {

using Json = nlohmann::ordered_json;

/// The completion items at byte "offset" of "text", whose lines are "lines". "loaded" may be
/// null.
Json completionAt(const std::string& text, const DocumentLines& lines, std::size_t offset,
                  const DocumentAnalysis* loaded);

/// The hover at "offset", or null.
Json hoverAt(const std::string& text, const DocumentLines& lines, std::size_t offset,
             const DocumentAnalysis* loaded);

/// The location of the declaration that the value at "offset" names, or null.
Json definitionAt(const std::string& text, std::size_t offset, const DocumentAnalysis* loaded,
                  const std::string& uri);

/// {"start": {...}, "end": {...}} of bytes "from" to "to" of the text of "lines".
Json rangeJson(const DocumentLines& lines, std::size_t from, std::size_t to);
Json rangeJson(const TextRange& range);

}  // namespace cosim::lsp
