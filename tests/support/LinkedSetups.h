#pragma once
// Set-ups whose values are reached through links, as the settings files page recommends for a
// block that several places share: each object of one name in the fluid-structure example
// becomes a link to one shared block.

#include <fstream>
#include <sstream>
#include <string>

namespace cosim::testing {

/// The links to the shared "Stabilization" of both transfers, in ascending order.
inline const char* const kStabilizationLinks[] = {
    "/Settings/CouplingInterface/Interface-1/DataTransfer/Displacement/Stabilization",
    "/Settings/CouplingInterface/Interface-1/DataTransfer/Force/Stabilization"};

/// The fluid-structure example with every object named "block" ("Stabilization",
/// "MappingControl") a link to /Settings/Shared<block>, which holds "members" (JSON members
/// without the braces).
inline std::string setupWithSharedBlock(const std::string& block, const std::string& members) {
  std::ifstream in(std::string(VORN_EXAMPLES) + "/fluid-structure.json");
  std::stringstream read;
  read << in.rdbuf();
  std::string text = read.str();
  const std::string opening = "\"" + block + "\": {";
  const std::string shared = "/Settings/Shared" + block;
  // The example's blocks hold no objects: each ends at its first closing brace.
  for (std::size_t at = text.find(opening); at != std::string::npos;
       at = text.find(opening, at + 1)) {
    const std::size_t end = text.find('}', at) + 1;
    text.replace(at, end - at, opening + R"("$link": ")" + shared + "\"}");
  }
  const std::string top = "\"Settings\": {\n";
  text.insert(text.find(top) + top.size(),
              "    \"Shared" + block + "\": {\n      " + members + "\n    },\n");
  return text;
}

}  // namespace cosim::testing
