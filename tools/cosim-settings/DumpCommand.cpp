// dump: the loaded tree written back as a settings file, to the output or to a file.

#include <exception>
#include <sstream>
#include <string>

#include "cosim-settings/Commands.h"
#include "cosim-settings/JsonOutput.h"
#include "vorn/SettingsFile.h"

namespace cosim::tool {

std::string withSchemaMember(const std::string& settingsText, const std::string& schema) {
  const std::string member = "\"$schema\": " + Json(schema).dump();
  // The writer opens the root object with "{" and a new line, or writes "{}" for no members.
  if (settingsText.rfind("{}", 0) == 0) return "{\n  " + member + "\n}" + settingsText.substr(2);
  return "{\n  " + member + "," + settingsText.substr(1);
}

int runDump(const DumpOptions& options, std::ostream& out, std::ostream& err) {
  if (!loadSetup(options.input, err)) return kExitUsage;
  // The loaded file's limit holds for what is written, so that the result loads again.
  try {
    if (options.schema.empty()) {
      if (options.outputFile.empty()) {
        vorn::writeSettings(out, options.input.maxBytes);
      } else {
        vorn::writeSettingsFile(options.outputFile, options.input.maxBytes);
      }
      return kExitSuccess;
    }
    std::ostringstream text;
    vorn::writeSettings(text, options.input.maxBytes);
    const std::string withSchema = withSchemaMember(text.str(), options.schema);
    if (options.outputFile.empty()) {
      out << withSchema;
    } else {
      vorn::writeTextFileAtomically(options.outputFile, withSchema);
    }
  } catch (const std::exception& error) {
    err << error.what() << "\n";
    return kExitOutputFailed;
  }
  return kExitSuccess;
}

}  // namespace cosim::tool
