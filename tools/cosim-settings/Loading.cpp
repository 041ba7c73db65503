#include <exception>
#include <ostream>
#include <string>

#include "Commands.h"
#include "vorn/SettingsFile.h"

namespace cosim::tool {

bool loadSetup(const SettingsInput& input, std::ostream& err) {
  try {
    vorn::loadSettingsFile(input.file, input.maxBytes);
    return true;
  } catch (const vorn::SettingsFileError& error) {
    err << error.what() << "\n";
  } catch (const std::exception& error) {
    // Store errors carry the call stack after their first line; a user needs only that.
    const std::string text = error.what();
    err << input.file << ": " << text.substr(0, text.find('\n')) << "\n";
  }
  return false;
}

}  // namespace cosim::tool
