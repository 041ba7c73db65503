// dump: the loaded tree written back as a settings file.

#include <ostream>
#include <string>

#include "Commands.h"
#include "vorn/SettingsFile.h"

namespace cosim::tool {

int runDump(const std::string& file, std::ostream& out, std::ostream& err) {
  if (!loadSetup(file, err)) return kExitUsage;
  vorn::writeSettings(out);
  return kExitSuccess;
}

}  // namespace cosim::tool
