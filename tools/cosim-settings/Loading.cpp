/*
 * Loads a settings file and turns a failed load into a return value, so that callers need no
 * handler of their own. One function prints the failure and returns false; the other hands it back
 * as findings, placed with whatever the source map holds by then.
 */
#include <exception>
#include <optional>
#include <ostream>

#include "cosim-settings/Commands.h"
#include "diagnostics/Diagnose.h"
#include "vorn/SettingsFile.h"

namespace cosim::tool {

bool loadSetup(const SettingsInput& input, std::ostream& err, vorn::SourceMap* source) {
  try {
    if (source != nullptr) {
      vorn::loadSettingsFileWithSourceMap(input.file, *source, input.maxBytes);
    } else {
      vorn::loadSettingsFile(input.file, input.maxBytes);
    }
    return true;
  } catch (const vorn::SettingsFileError& error) {
    err << error.what() << "\n";
  } catch (const std::exception& error) {
    err << input.file << ": " << diagnostics::failureInWords(error) << "\n";
  }
  return false;
}

// An empty optional means that the file loaded; findings mean that it did not.
std::optional<diagnostics::Findings> loadSetupWithSourceMap(const SettingsInput& input,
                                                            vorn::SourceMap& source) {
  try {
    vorn::loadSettingsFileWithSourceMap(input.file, source, input.maxBytes);
    return std::nullopt;
  } catch (const std::exception& error) {
    return diagnostics::loadFailure(error, source);
  }
}

}  // namespace cosim::tool
