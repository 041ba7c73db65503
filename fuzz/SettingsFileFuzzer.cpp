// Arbitrary bytes as a settings file: the loader loads them or refuses them with its own
// error, a refused file leaves the previous tree as it was, and a loaded tree writes back to
// a file that loads to the same tree, as it does when the load records a source map, whose
// positions lead back to their bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "vorn/SettingsFile.h"
#include "vorn/SourceMap.h"

namespace {

// The tree in place before each input.
const char kPreviousTree[] = R"({"Settings": {
  "AnalysisType": "Steady", "NumberOfSteps": 3, "EndTime": 0.25, "IterationsOnly": false,
  "CouplingParticipant": {"Caf\u00e9": {"ParticipantType": "ULMO", "Tags": ["a", ""]}},
  "Library": {"Instancing": {}}
}})";

std::string dumpTree() {
  std::ostringstream out;
  vorn::writeSettings(out);
  return out.str();
}

std::string& previousDump() {
  static std::string dump;
  return dump;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vorn::loadSettings(kPreviousTree, "previous");
  previousDump() = dumpTree();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    vorn::loadSettings(text, "fuzz");
  } catch (const vorn::SettingsFileError&) {
    if (dumpTree() != previousDump()) std::abort();
    return 0;
  }
  const std::string loaded = dumpTree();
  // The position-recording load reads the same text to the same tree, within its bounds.
  vorn::SourceMap sourceMap;
  vorn::loadSettingsWithSourceMap(text, "fuzz", sourceMap);
  const vorn::SourceEntry* root = sourceMap.find("");
  if (dumpTree() != loaded || root == nullptr ||
      root->value.offset + root->value.length > sourceMap.text().size()) {
    std::abort();
  }
  // The root's first and last byte map to a line and column and back to themselves.
  for (const std::size_t offset :
       {root->value.offset, root->value.offset + root->value.length - 1}) {
    if (sourceMap.offsetOf(sourceMap.position(offset)) != offset) std::abort();
  }
  vorn::loadSettings(loaded, "written");
  if (dumpTree() != loaded) std::abort();
  vorn::loadSettings(kPreviousTree, "previous");
  return 0;
}
