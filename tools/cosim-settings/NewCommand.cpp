// new: a starting point for a set-up of one kind, with every required key and comments on what
// to change.

#include <ostream>
#include <string>

#include "cosim-settings/Commands.h"
#include "cosim-settings/StartingPoints.h"

namespace cosim::tool {

int runNew(const NewOptions& options, std::ostream& out) {
  // The kind is one of the words that the command line accepts.
  const StartingPoint* point = findStartingPoint(options.kind);
  const std::string& schema = options.schema;
  std::string text(point->text);
  if (!schema.empty()) text = withSchemaMember(text, schema);
  out << text;
  return kExitSuccess;
}

}  // namespace cosim::tool
