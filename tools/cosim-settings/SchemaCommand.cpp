// schema and reference: the settings catalogue as a JSON Schema and as a Markdown page.

#include <ostream>

#include "cosim-settings/Commands.h"
#include "cosim-settings/SettingsSchema.h"

namespace cosim::tool {

int runSchema(std::ostream& out) {
  out << settingsSchema().dump(2) << "\n";
  return kExitSuccess;
}

int runReference(std::ostream& out) {
  out << settingsReferencePage();
  return kExitSuccess;
}

}  // namespace cosim::tool
