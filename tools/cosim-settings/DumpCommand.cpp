// dump: the loaded tree written back as a settings file, to the output or to a file.

#include <exception>
#include <ostream>
#include <string>

#include "Commands.h"
#include "vorn/SettingsFile.h"

namespace cosim::tool {

int runDump(const DumpOptions& options, std::ostream& out, std::ostream& err) {
  if (!loadSetup(options.input, err)) return kExitUsage;
  // The loaded file's limit holds for what is written, so that the result loads again.
  try {
    if (options.outputFile.empty()) {
      vorn::writeSettings(out, options.input.maxBytes);
    } else {
      vorn::writeSettingsFile(options.outputFile, options.input.maxBytes);
    }
  } catch (const std::exception& error) {
    err << error.what() << "\n";
    return kExitOutputFailed;
  }
  return kExitSuccess;
}

}  // namespace cosim::tool
