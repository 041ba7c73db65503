// Arbitrary keys, with "/", "//", empty components and bytes 0x80-0xFF, through the store's
// key resolution on a fixed tree with links to values and to directories (chains, cycles and
// links that lead nowhere among them): handles opened on them, presence, the division at the
// last "/" and the typed lookup of the five value types. Only the store's own errors may come
// out. Then the same key through handles whose directory was removed, cleared or replaced by a
// rebuild: every operation must raise NotFound, and touch no freed memory.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <stdexcept>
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
  tree.link("/Settings/Library/Up", "/Settings");
  tree.link("/Settings/LinkToDirectoryLink", "/Settings/DirectoryLink/Instancing");
  tree.link("/Settings/DanglingDirectory", "/Settings/Nowhere");
  tree.link("/Settings/Library/Self", "/Settings/Library/Self/Below");
}

// Keys tried through every handle that an input opens, beside the input itself.
const char* const kFixedKeys[] = {"AnalysisType",
                                  "Alias",
                                  "Loop",
                                  "Variable/v/IsExtensive",
                                  "/Settings/EndTime",
                                  "",
                                  "Up/Library/Up/NumberOfSteps",
                                  "/Settings/LinkToDirectoryLink/Blades/Angles",
                                  "/Settings/DanglingDirectory/Key"};

// Every read of a handle, each allowed to raise a store error.
const std::function<void(Database&, const std::string&)> kReads[] = {
    [](Database& h, const std::string& key) { (void)h.exists(key); },
    [](Database& h, const std::string& key) { (void)h.item(key); },
    [](Database& h, const std::string& key) { (void)h.find<int>(key); },
    [](Database& h, const std::string& key) { (void)h.find<double>(key); },
    [](Database& h, const std::string& key) { (void)h.find<std::string>(key); },
    [](Database& h, const std::string& key) { (void)h.find<std::vector<std::string>>(key); },
    [](Database& h, const std::string& key) { (void)h.find<bool>(key); },
    [](Database& h, const std::string& key) { (void)h.type(key); },
    [](Database& h, const std::string& key) { (void)h.findDirPaths(key, true); },
    [](Database& h, const std::string&) { (void)h.getEntries(); },
    [](Database& h, const std::string&) { (void)h.cwd(); },
};

void resolve(Database& handle, const std::string& key) {
  for (const auto& read : kReads) {
    try {
      read(handle, key);
    } catch (const Database::Exception&) {
    }
  }
}

// Every operation through a handle whose directory is gone raises NotFound, writes included.
void expectGone(Database& handle, const std::string& key) {
  const auto expectNotFound = [](const auto& operation) {
    try {
      operation();
    } catch (const Database::NotFound&) {
      return;
    }
    std::abort();
  };
  for (const auto& read : kReads) expectNotFound([&] { read(handle, key); });
  expectNotFound([&] { handle.set(key, 1); });
  expectNotFound([&] { handle.remove(key); });
}

// A scratch directory with handles on it, below it and through a link to it; "how" picks
// what takes the directory away.
void staleHandles(const std::string& key, unsigned char how) {
  Database root;
  root.set("/Scratch/A/B/Value", 1);
  root.link("/Settings/ScratchLink", "/Scratch/A");
  Database a("/Scratch/A");
  Database b("/Scratch/A/B");
  Database linked("/Settings/ScratchLink");
  switch (how % 4) {
    case 0:
      root.remove("/Scratch/A");
      break;
    case 1:
      root.remove("/Scratch");
      break;
    case 2:
      Database::rebuild(fillTree);
      break;
    default:
      // A fill that empties what it fills and fails: the previous tree, handles and all,
      // comes back.
      try {
        Database::rebuild([&key] {
          Database().set("/Scratch/A/New", 2);
          Database::clear();
          throw std::runtime_error(key);
        });
      } catch (const std::runtime_error&) {
      }
      if (a.find<int>("B/Value") != 1 || linked.cwd() != "/Scratch/A") std::abort();
      resolve(b, key);
      root.remove("/Scratch");
      break;
  }
  // Each error carries a stack trace, which is slow to make: every operation on one handle,
  // and one on the others.
  Database* handles[] = {&a, &b, &linked};
  expectGone(*handles[how / 4 % 3], key);
  for (Database* handle : handles) {
    try {
      (void)handle->cwd();
      std::abort();
    } catch (const Database::NotFound&) {
    }
  }
  root.remove("/Settings/ScratchLink");
  root.remove("/Scratch");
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
  staleHandles(key, size == 0 ? 0 : data[size - 1]);
  return 0;
}
