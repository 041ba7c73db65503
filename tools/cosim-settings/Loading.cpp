/*
 * Loads a settings file and turns a failure into something the caller can report: loadSetup gives
 * false and a message on "err", loadSetupWithSourceMap gives findings. Neither returns the
 * settings, so callers load first and then run their queries without a handle.
 */
#include <exception>
#include <optional>
#include <ostream>
#include <string>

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
    // Store errors carry the call stack after their first line; a user needs only that.
    const std::string text = error.what();
    // Without a newline, find gives npos and substr keeps the whole text.
    err << input.file << ": " << text.substr(0, text.find('\n')) << "\n";
  }
  return false;
}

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
