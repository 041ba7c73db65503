#include <exception>
#include <optional>
#include <ostream>
#include <string>

#include "Commands.h"
#include "Diagnose.h"
#include "vorn/SettingsFile.h"

namespace cosim::tool {

bool loadSetup(const std::string& file, std::ostream& err, vorn::SourceMap* source) {
  try {
    if (source != nullptr) {
      vorn::loadSettingsFileWithSourceMap(file, *source);
    } else {
      vorn::loadSettingsFile(file);
    }
    return true;
  } catch (const vorn::SettingsFileError& error) {
    // A file that cannot be read has no line, column or pointer to name.
    if (diagnostics::isUnreadable(error)) {
      err << error.file() << ": " << error.reason() << "\n";
    } else {
      err << error.what() << "\n";
    }
  } catch (const std::exception& error) {
    // Store errors carry the call stack after their first line; a user needs only that.
    const std::string text = error.what();
    err << file << ": " << text.substr(0, text.find('\n')) << "\n";
  }
  return false;
}

std::optional<diagnostics::Findings> loadSetupWithSourceMap(const std::string& file,
                                                            vorn::SourceMap& source) {
  try {
    vorn::loadSettingsFileWithSourceMap(file, source);
    return std::nullopt;
  } catch (const std::exception& error) {
    return diagnostics::loadFailure(error, source);
  }
}

}  // namespace cosim::tool
