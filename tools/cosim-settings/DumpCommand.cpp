// dump: the loaded tree written back as a settings file.

#include <sstream>
#include <string>

#include "Commands.h"
#include "JsonOutput.h"
#include "vorn/SettingsFile.h"

namespace cosim::tool {

std::string withSchemaMember(const std::string& settingsText, const std::string& schema) {
  const std::string member = "\"$schema\": " + Json(schema).dump();
  // The writer opens the root object with "{" and a new line, or writes "{}" for no members.
  if (settingsText.rfind("{}", 0) == 0) return "{\n  " + member + "\n}" + settingsText.substr(2);
  return "{\n  " + member + "," + settingsText.substr(1);
}

int runDump(const std::string& file, const std::string& schema, std::ostream& out,
            std::ostream& err) {
  if (!loadSetup(file, err)) return kExitUsage;
  if (schema.empty()) {
    vorn::writeSettings(out);
    return kExitSuccess;
  }
  std::ostringstream text;
  vorn::writeSettings(text);
  out << withSchemaMember(text.str(), schema);
  return kExitSuccess;
}

}  // namespace cosim::tool
