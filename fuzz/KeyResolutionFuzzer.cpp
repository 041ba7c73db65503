// Arbitrary keys, with "/", "//", empty components and bytes 0x80-0xFF, through the store's
// key resolution on a fixed tree: handles opened on them, presence, the division at the last
// "/" and the typed lookup of the five value types. Only the store's own errors may come out.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "vorn/Database.h"

namespace {

void fillTree() {
  Database tree;
  tree.set("/Settings/AnalysisType", "Transient");
  tree.set("/Settings/NumberOfSteps", 500);
  tree.set("/Settings/EndTime", 0.5);
  tree.set("/Settings/IsOptimizedOneWay", true);
  tree.set("/Settings/Library/Instancing/Blades/InstanceNames",
           std::vector<std::string>{"Blade 1", ""});
  tree.set("/Settings/Library/Instancing/Blades/Angles", std::vector<double>{0.0, 120.0});
  tree.set("/Settings/Library/Instancing/Blades/Counts", std::vector<int>{1, 2});
  // Names with bytes above 0x7F hash as negative numbers.
  tree.set("/Settings/CouplingParticipant/Caf\xc3\xa9/ParticipantType", "ULMO");
  tree.set(
      "/Settings/CouplingParticipant/\xe9\xff/Variable/v/Attribute/Harmonic Index/IntegerValue",
      -3);
  tree.set("/Settings/CouplingParticipant/\xe9\xff/Variable/v/IsExtensive", false);
  tree.mkdir("/Settings/CouplingInterface/Empty");
  tree.link("/Settings/Alias", "/Settings/AnalysisType");
  tree.link("/Settings/AliasOfAlias", "/Settings/Alias");
  tree.link("/Settings/Dangling", "/Settings/Nowhere/Key");
  tree.link("/Settings/Loop", "/Settings/Loop");
  tree.link("/Settings/DirectoryLink", "/Settings/Library");
}

// Keys tried through every handle that an input opens, beside the input itself.
const char* const kFixedKeys[] = {"AnalysisType",      "Alias", "Loop", "Variable/v/IsExtensive",
                                  "/Settings/EndTime", ""};

template <class T>
void lookup(Database& handle, const std::string& key) {
  try {
    (void)handle.find<T>(key);
  } catch (const Database::Exception&) {
  }
}

void resolve(Database& handle, const std::string& key) {
  (void)handle.exists(key);
  (void)handle.item(key);
  lookup<int>(handle, key);
  lookup<double>(handle, key);
  lookup<std::string>(handle, key);
  lookup<std::vector<std::string>>(handle, key);
  lookup<bool>(handle, key);
  try {
    (void)handle.type(key);
  } catch (const Database::Exception&) {
  }
  try {
    (void)handle.findDirPaths(key, true);
  } catch (const Database::Exception&) {
  }
}

// The division at the last "/" keeps every byte: "dir" + "/" + "leaf" is the key again,
// except that a key with its only "/" in front keeps "/" as its directory.
void checkSplit(const std::string& key) {
  std::string dir = "stale";
  std::string leaf = "stale";
  Database::split(key, dir, leaf);
  if (leaf.find('/') != std::string::npos) std::abort();
  const std::size_t slash = key.rfind('/');
  const std::string joined = slash == std::string::npos ? dir + leaf
                             : slash == 0               ? dir + leaf
                                                        : dir + "/" + leaf;
  if (slash == std::string::npos && !dir.empty()) std::abort();
  if (joined != key) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fillTree();
  return 0;
}

// The input is a key; a NUL byte divides a directory to open from the key read through it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string path = nul == std::string::npos ? input : input.substr(0, nul);
  const std::string key = nul == std::string::npos ? input : input.substr(nul + 1);

  checkSplit(key);
  Database root;
  resolve(root, key);
  Database settings("/Settings");
  resolve(settings, key);
  try {
    Database opened(path);
    (void)opened.cwd();
    (void)opened.getEntries();
    resolve(opened, key);
    for (const char* fixed : kFixedKeys) resolve(opened, fixed);
  } catch (const Database::NotFound&) {
  }
  return 0;
}
