// One typed lookup of an existing key, and one of a missing key, in the store and in each
// peer, over the same random sequence of keys; and the index hash alone.

#include <benchmark/benchmark.h>

#include <boost/property_tree/ptree.hpp>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "BenchSetup.h"
#include "BenchSuite.h"
#include "vorn/Database.h"
#include "vorn/kernel/StoreIndex.h"

namespace cosim::bench {

namespace {

using Tree = boost::property_tree::ptree;
using TreePath = Tree::path_type;
using Json = nlohmann::json;

// "makeRead" takes the set-up and its probes and gives the read of probe i, so that everything a
// read needs is found before the timed loop.
template <class MakeRead>
void runHits(benchmark::State& state, std::size_t keys, MakeRead makeRead) {
  BenchSetup& bench = benchSetup(sizedShape(keys));
  auto read = makeRead(bench, bench.probes());
  std::size_t i = 0;
  for (auto _ : state) {
    read(i);
    i = (i + 1) & (kSequenceLength - 1);
  }
  state.counters["keys"] = static_cast<double>(bench.keyCount());
}

// Keeps a result alive without the memory clobber of DoNotOptimize, which would make every
// iteration reload the set-up's pointers and add its cost to the floor and the store alike.
// A number is kept by its value, anything else by its address: the reference a lookup gives.
template <class T>
void keep(const T& value) {
#if defined(__GNUC__)
  if constexpr (std::is_arithmetic_v<T>) {
    asm volatile("" : : "r"(value));
  } else {
    const void* address = &value;
    asm volatile("" : : "r"(address));
  }
#else
  benchmark::DoNotOptimize(&value);
#endif
}

void keepFlag(bool flag) {
#if defined(__GNUC__)
  asm volatile("" : : "r"(flag));
#else
  benchmark::DoNotOptimize(flag);
#endif
}

// The floor: a flat map by full key, the type checked with get_if.
template <class T>
void floorRead(const FloorMap& floor, const std::string& key) {
  const auto found = floor.find(key);
  if (found == floor.end()) throw std::out_of_range(key);
  const T* value = std::get_if<T>(&found->second);
  if (value == nullptr) throw std::invalid_argument(key);
  keep(*value);
}

void floorHit(const FloorMap& floor, const Probe& probe, const std::string& key) {
  switch (probe.type) {
    case ValueType::Int:
      return floorRead<int>(floor, key);
    case ValueType::Double:
      return floorRead<double>(floor, key);
    case ValueType::String:
      return floorRead<std::string>(floor, key);
    case ValueType::Bool:
      return floorRead<bool>(floor, key);
    case ValueType::StringList:
      return floorRead<std::vector<std::string>>(floor, key);
  }
}

void storeRead(Database& handle, const std::string& key, ValueType type) {
  switch (type) {
    case ValueType::Int:
      return keep(handle.find<int>(key));
    case ValueType::Double:
      return keep(handle.find<double>(key));
    case ValueType::String:
      return keep(handle.find<std::string>(key));
    case ValueType::Bool:
      return keep(handle.find<bool>(key));
    case ValueType::StringList:
      return keep(handle.find<std::vector<std::string>>(key));
  }
}

// The property tree holds text; get<T> converts it, as its users read it.
void treeHit(const Tree& tree, const Probe& probe, const std::string& treeKey) {
  const TreePath path(treeKey, '/');
  switch (probe.type) {
    case ValueType::Int:
      return keep(tree.get<int>(path));
    case ValueType::Double:
      return keep(tree.get<double>(path));
    // A copy, which must be made, not optimised away.
    case ValueType::String:
      return benchmark::DoNotOptimize(tree.get<std::string>(path));
    case ValueType::Bool:
      return keep(tree.get<bool>(path));
    case ValueType::StringList:
      return keep(tree.get_child(path).size());
  }
}

// nlohmann: the pointer is parsed from the key, the type checked by get_ref.
void jsonHit(const Json& document, const Probe& probe, const std::string& key) {
  const Json& value = document.at(Json::json_pointer(key));
  switch (probe.type) {
    case ValueType::Int:
      if (!value.is_number_integer()) throw std::invalid_argument(key);
      return keep(value.get<int>());
    case ValueType::Double:
      return keep(value.get_ref<const Json::number_float_t&>());
    case ValueType::String:
      return keep(value.get_ref<const Json::string_t&>());
    case ValueType::Bool:
      return keep(value.get_ref<const Json::boolean_t&>());
    case ValueType::StringList:
      return keep(value.get_ref<const Json::array_t&>());
  }
}

template <class MakeRead>
void addHits(const std::string& name, std::size_t keys, MakeRead makeRead) {
  benchmark::RegisterBenchmark(
      name.c_str(), [keys, makeRead](benchmark::State& state) { runHits(state, keys, makeRead); });
}

void registerLookups(std::size_t keys) {
  const std::string size = "/" + std::to_string(keys);
  addHits("Hit/Floor" + size, keys, [](BenchSetup& bench, const Probes& probes) {
    return [&floor = bench.floor(), &probes](std::size_t i) {
      floorHit(floor, probes.keys[i], probes.absoluteKeys[i]);
    };
  });
  addHits("Hit/FindAbsolute" + size, keys, [](BenchSetup& bench, const Probes& probes) {
    return [&root = bench.root(), &probes](std::size_t i) {
      storeRead(root, probes.absoluteKeys[i], probes.keys[i].type);
    };
  });
  addHits("Hit/FindRelative" + size, keys, [](BenchSetup& bench, const Probes& probes) {
    return [&handles = bench.handles(), &probes](std::size_t i) {
      storeRead(handles[probes.keys[i].handle], probes.relativeKeys[i], probes.keys[i].type);
    };
  });
  addHits("Hit/PropertyTree" + size, keys, [](BenchSetup& bench, const Probes& probes) {
    return [&tree = bench.propertyTree(), &probes](std::size_t i) {
      treeHit(tree, probes.keys[i], probes.treeKeys[i]);
    };
  });
  addHits("Hit/NlohmannPointer" + size, keys, [](BenchSetup& bench, const Probes& probes) {
    return [&document = bench.document(), &probes](std::size_t i) {
      jsonHit(document, probes.keys[i], probes.absoluteKeys[i]);
    };
  });

  addHits("Miss/Floor" + size, keys, [](BenchSetup& bench, const Probes& probes) {
    return [&floor = bench.floor(), &probes](std::size_t i) {
      keepFlag(floor.find(probes.missingKeys[i]) == floor.end());
    };
  });
  addHits("Miss/ExistsAbsolute" + size, keys, [](BenchSetup& bench, const Probes& probes) {
    return [&root = bench.root(), &probes](std::size_t i) {
      keepFlag(root.exists(probes.missingKeys[i]));
    };
  });
  addHits("Miss/ExistsRelative" + size, keys, [](BenchSetup& bench, const Probes& probes) {
    return [&handles = bench.handles(), &probes](std::size_t i) {
      keepFlag(handles[probes.keys[i].handle].exists(probes.missingRelativeKeys[i]));
    };
  });
  addHits("Miss/PropertyTree" + size, keys, [](BenchSetup& bench, const Probes& probes) {
    return [&tree = bench.propertyTree(), &probes](std::size_t i) {
      keepFlag(!!tree.get_child_optional(TreePath(probes.missingTreeKeys[i], '/')));
    };
  });
  addHits("Miss/NlohmannPointer" + size, keys, [](BenchSetup& bench, const Probes& probes) {
    return [&document = bench.document(), &probes](std::size_t i) {
      keepFlag(document.contains(Json::json_pointer(probes.missingKeys[i])));
    };
  });
}

// The rule the store's buckets depend on, one byte at a time, as the reference that a faster
// hash must agree with.
std::uint64_t referenceHash(const std::string& key) {
  std::uint64_t h = 0;
  for (char c : key) h = h * 31 + static_cast<std::uint64_t>(static_cast<signed char>(c));
  return h;
}

// The hash alone, not the fetch of a key from a large set-up: a few thousand of the
// sequence's keys, held together so that they stay in the cache.
constexpr std::size_t kHashedKeys = 1 << 12;

template <class Hash>
void runHashes(benchmark::State& state, std::size_t keys, Hash hash) {
  BenchSetup& bench = benchSetup(sizedShape(keys));
  const std::vector<std::string> hashed(bench.probes().absoluteKeys.begin(),
                                        bench.probes().absoluteKeys.begin() + kHashedKeys);
  for (const Setting& setting : bench.setup().settings) {
    if (vorn::kernel::Index::hash(setting.key) != referenceHash(setting.key)) {
      state.SkipWithError(("the index hash changed its value for " + setting.key).c_str());
      return;
    }
  }
  std::size_t i = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string& key = hashed[i];
    benchmark::DoNotOptimize(hash(key));
    bytes += key.size();
    i = (i + 1) & (kHashedKeys - 1);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// A key of the set-up's typical length, hashed again and again.
const std::string kKey58 = "/Settings/CouplingInterface/Interface-1/SideTwoParticipant";

template <class Hash>
void runHash58(benchmark::State& state, Hash hash) {
  std::string key = kKey58;
  for (auto _ : state) {
    benchmark::DoNotOptimize(key);
    benchmark::DoNotOptimize(hash(key));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * key.size()));
}

std::uint64_t indexHash(const std::string& key) { return vorn::kernel::Index::hash(key); }

std::uint64_t standardHash(const std::string& key) { return std::hash<std::string>()(key); }

void registerHashes(std::size_t keys) {
  const std::string size = "/" + std::to_string(keys);
  benchmark::RegisterBenchmark(("Hash/Index" + size).c_str(), [keys](benchmark::State& state) {
    runHashes(state, keys, indexHash);
  });
  benchmark::RegisterBenchmark(("Hash/StdHash" + size).c_str(), [keys](benchmark::State& state) {
    runHashes(state, keys, standardHash);
  });
}

}  // namespace

void registerLookupBenchmarks(std::size_t keys) {
  registerLookups(keys);
  registerHashes(keys);
}

void registerFixedHashBenchmarks() {
  static_assert(sizeof("/Settings/CouplingInterface/Interface-1/SideTwoParticipant") == 59);
  benchmark::RegisterBenchmark("Hash/Index/58B",
                               [](benchmark::State& state) { runHash58(state, indexHash); });
  benchmark::RegisterBenchmark("Hash/StdHash/58B",
                               [](benchmark::State& state) { runHash58(state, standardHash); });
}

}  // namespace cosim::bench
