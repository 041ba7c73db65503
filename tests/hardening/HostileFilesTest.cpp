// Hostile settings files, made by the test: nesting far past the loader's depth, a name of a
// megabyte, an array of a million elements, a file of many megabytes, bytes that are not
// UTF-8. Each loads correctly or is refused with the loader's error, leaving the tree as it
// was, and none takes more than a bounded amount of memory.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cosim/CosimulationSettings.h"
#include "support/ScratchDirectory.h"
#include "support/SettingsTest.h"
#include "vorn/Database.h"
#include "vorn/SettingsFile.h"

namespace {

// Far more than any of these files needs, and far less than an unbounded reader would take
// for the deep or huge ones; sanitizer builds included.
constexpr long kMemoryBoundMegabytes = 3072;

long peakResidentMegabytes() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS counters{};
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<long>(counters.PeakWorkingSetSize / (1024 * 1024));
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
#endif
}

std::string dumpTree() {
  std::ostringstream out;
  vorn::writeSettings(out);
  return out.str();
}

// The value at "key" when it holds a "type" ("int", "vector<string>", ...), else null.
template <class T>
const T* valueAt(const std::string& key, const std::string& type) {
  const Database::GenericData* item = Database().item(key);
  if (item == nullptr || item->type() != type) return nullptr;
  return &static_cast<const Database::Data<T>*>(item)->value();
}

std::string repeated(const std::string& text, std::size_t count) {
  std::string result;
  result.reserve(text.size() * count);
  for (std::size_t i = 0; i < count; ++i) result += text;
  return result;
}

// A settings file whose "Settings" object holds "body".
std::string settingsFile(const std::string& body) { return R"({"Settings": {)" + body + "}}"; }

std::string nestedArrays(std::size_t depth) {
  return settingsFile(R"("Deep": )" + repeated("[", depth) + repeated("]", depth));
}

// Objects nested so that the innermost is at "depth", the document's object being level 1.
std::string nestedObjects(std::size_t depth) {
  return repeated(R"({"a": )", depth - 1) + "{}" + repeated("}", depth - 1);
}

std::string manyParticipants(std::size_t count) {
  std::string body = R"("CouplingParticipant": {)";
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) body += ",";
    body += R"("P)" + std::to_string(i) + R"(": {"DisplayName": "Participant number )" +
            std::to_string(i) +
            R"(", "ParticipantType": "TARVEN", "ParticipantAnalysisType": "Steady",
               "Region": {"Surface": {"Topology": "Surface", "InputVariables": ["a", "b", "c"]}}})";
  }
  return settingsFile(body + "}");
}

enum class Expect { Refused, Loaded, Either };

struct HostileFile {
  const char* name;
  std::function<std::string()> text;
  Expect expect;
  // Checks the tree after a load.
  std::function<void()> checkLoaded;
};

std::vector<HostileFile> hostileFiles() {
  const std::string longName(1 << 20, 'k');
  return {
      {"100000 nested arrays", [] { return nestedArrays(100000); }, Expect::Refused, nullptr},
      {"100000 nested objects", [] { return nestedObjects(100000); }, Expect::Refused, nullptr},
      {"objects nested to the deepest level allowed",
       [] { return nestedObjects(vorn::kMaxSettingsDepth); }, Expect::Loaded,
       [] {
         std::string key;
         for (std::size_t level = 2; level < vorn::kMaxSettingsDepth; ++level) key += "/a";
         EXPECT_EQ(Database().type(key + "/a"), "Directory");
       }},
      {"objects nested one level too deep",
       [] { return nestedObjects(vorn::kMaxSettingsDepth + 1); }, Expect::Refused, nullptr},
      {"a name of one megabyte", [longName] { return settingsFile("\"" + longName + "\": 7"); },
       Expect::Either,
       [longName] {
         const int* value = valueAt<int>("/Settings/" + longName, "int");
         ASSERT_NE(value, nullptr);
         EXPECT_EQ(*value, 7);
       }},
      {"an array of a million numbers",
       [] {
         std::string values = "0";
         for (int i = 1; i < 1000000; ++i) values += "," + std::to_string(i);
         return settingsFile(R"("Values": [)" + values + "]");
       },
       Expect::Loaded,
       [] {
         const auto* values = valueAt<std::vector<int>>("/Settings/Values", "vector<int>");
         ASSERT_NE(values, nullptr);
         ASSERT_EQ(values->size(), 1000000u);
         EXPECT_EQ(values->back(), 999999);
       }},
      {"an array of a million strings",
       [] { return settingsFile(R"("Names": [)" + repeated(R"("name",)", 999999) + R"("last"])"); },
       Expect::Loaded,
       [] {
         const auto* names = valueAt<std::vector<std::string>>("/Settings/Names", "vector<string>");
         ASSERT_NE(names, nullptr);
         ASSERT_EQ(names->size(), 1000000u);
         EXPECT_EQ(names->back(), "last");
       }},
      {"a set-up of many megabytes", [] { return manyParticipants(60000); }, Expect::Loaded,
       [] {
         EXPECT_EQ(cosim::getParticipantNames().size(), 60000u);
         EXPECT_EQ(cosim::getRegionTopology("P59999", "Surface"), cosim::Topology::Surface);
       }},
      {"a string that is not UTF-8", [] { return settingsFile("\"Name\": \"caf\xe9\""); },
       Expect::Refused, nullptr},
      {"a name that is not UTF-8", [] { return settingsFile("\"\xff\xfe\": 1"); }, Expect::Refused,
       nullptr},
      {"a file in UTF-16",
       [] {
         const std::string utf8 = settingsFile("\"A\": 1");
         std::string utf16 = "\xff\xfe";
         for (char c : utf8) utf16 += std::string{c, '\0'};
         return utf16;
       },
       Expect::Refused, nullptr},
      {"a NUL byte inside the text",
       [] { return settingsFile(std::string("\"A\": \"x\0y\"", 10)); }, Expect::Refused, nullptr},
  };
}

class HostileFiles : public cosim::testing::SettingsTest {};

TEST_F(HostileFiles, EachLoadsCorrectlyOrIsRefusedWithinBoundedMemory) {
  const cosim::testing::ScratchDirectory directory("vorn-hostile-files");
  const std::filesystem::path file = directory.path() / "hostile.json";
  for (const HostileFile& hostile : hostileFiles()) {
    SCOPED_TRACE(hostile.name);
    Database::clear();
    tree.set("/Settings/AnalysisType", "Steady");
    const std::string previous = dumpTree();
    {
      std::ofstream out(file, std::ios::binary);
      out << hostile.text();
    }
    bool loaded = false;
    try {
      vorn::loadSettingsFile(file.string());
      loaded = true;
    } catch (const vorn::SettingsFileError& error) {
      EXPECT_NE(hostile.expect, Expect::Loaded) << error.what();
      EXPECT_EQ(error.file(), file.string());
      EXPECT_FALSE(error.reason().empty());
      EXPECT_EQ(dumpTree(), previous) << "a refused file changed the tree";
    }
    if (loaded) {
      EXPECT_NE(hostile.expect, Expect::Refused) << "loaded";
      if (hostile.checkLoaded) hostile.checkLoaded();
    }
    EXPECT_LT(peakResidentMegabytes(), kMemoryBoundMegabytes);
  }
}

// Past the documented depth the refusal says so, with the place where the limit was passed.
TEST_F(HostileFiles, DeepNestingIsRefusedForItsDepth) {
  try {
    vorn::loadSettings(nestedObjects(100000), "deep.json");
    ADD_FAILURE() << "loaded";
  } catch (const vorn::SettingsFileError& error) {
    EXPECT_NE(error.reason().find(std::to_string(vorn::kMaxSettingsDepth)), std::string::npos)
        << error.what();
    EXPECT_EQ(error.line(), 1u);
  }
}

}  // namespace
