// check --fix: the safe fixes applied in place, keeping the rest of the file byte for byte;
// what is left has no safe fix, and no fix adds a problem. --dry-run shows the same change as
// a unified diff and writes nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "RunProgram.h"
#include "diagnostics/RuleRegistry.h"
#include "nlohmann/json.hpp"
#include "support/LinkedSetups.h"

namespace cosim::testing {
namespace {

using json = nlohmann::ordered_json;

Outcome command(const std::vector<std::string>& arguments) {
  return runProgram(COSIM_SETTINGS_EXECUTABLE, arguments);
}

std::string written(const std::string& name, const std::string& text) {
  const std::string path = temporaryPath(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::set<std::pair<std::string, std::string>> problems(const std::string& path) {
  std::set<std::pair<std::string, std::string>> found;
  const json document = json::parse(command({"check", "--format", "json", path}).out);
  for (const json& diagnostic : document["diagnostics"]) {
    found.emplace(diagnostic["rule"], diagnostic["pointer"]);
  }
  return found;
}

// The fluid-structure example with a mistake of each rule whose fix is safe, written as a
// person would: the member order and the blanks of the file stay.
std::string withPlantedMistakes() {
  std::string text = readFile(std::string(VORN_EXAMPLES) + "/fluid-structure.json");
  const std::vector<std::pair<std::string, std::string>> mistakes = {
      {"\"MaximumIterations\": 10", "\"MaximumIterations\": \"10\""},
      {"\"RampingOption\": \"Linear\"", "\"rampingOption\": \"Linear\""},
      {"\"Option\": \"Quasi-Newton\"", "\"Option\": \"QuasiNewton\""},
      {"\"TargetSide\": \"Two\"", "\"TargetSide\": \"One\""},
      {"\"FaceAlignment\": \"ProgramControlled\"", "\"FaceAlignment\": \"ProgramControled\""},
  };
  for (const auto& [right, wrong] : mistakes) {
    const std::size_t at = text.find(right);
    if (at == std::string::npos) ADD_FAILURE() << right;
    text.replace(at, right.size(), wrong);
  }
  return text;
}

TEST(Fix, AppliesEverySafeFixAndKeepsTheRestOfTheFile) {
  const std::string original = readFile(std::string(VORN_EXAMPLES) + "/fluid-structure.json");
  const std::string path = written("planted.json", withPlantedMistakes());
  ASSERT_EQ(problems(path).size(), 5u);
  const Outcome fixed = command({"check", "--fix", path});
  EXPECT_EQ(fixed.status, 0) << fixed.out << fixed.err;
  EXPECT_NE(fixed.out.find("5 fixes applied; left: no problems"), std::string::npos) << fixed.out;
  // Byte for byte the example again.
  EXPECT_EQ(readFile(path), original);
}

TEST(Fix, LeavesOnlyWhatHasNoSafeFixAndAddsNothing) {
  for (const char* name : {"broken", "fluid-structure"}) {
    const std::string path = written(std::string(name) + ".json",
                                     readFile(std::string(VORN_EXAMPLES) + "/" + name + ".json"));
    const auto before = problems(path);
    command({"check", "--fix", path});
    const auto after = problems(path);
    for (const auto& problem : after) {
      EXPECT_EQ(before.count(problem), 1u) << name << ": the fix made " << problem.first;
    }
    // Nothing safe is left to apply.
    EXPECT_EQ(command({"check", "--fix", "--dry-run", path}).status, 0) << name;
  }
}

TEST(Fix, DryRunShowsAUnifiedDiffThatPatchApplies) {
  const std::string text = withPlantedMistakes();
  const std::string path = written("dry.json", text);
  const Outcome diff = command({"check", "--fix", "--dry-run", path});
  EXPECT_EQ(diff.status, 1);
  EXPECT_EQ(readFile(path), text) << "--dry-run wrote the file";
  EXPECT_EQ(diff.out.rfind("--- " + path + "\n+++ " + path + "\n@@ ", 0), 0u) << diff.out;
#ifndef _WIN32
  if (std::system("command -v patch >/dev/null 2>&1") != 0) GTEST_SKIP() << "no patch program";
  const std::string patchFile = written("dry.diff", diff.out);
  const Outcome patched =
      runShell("patch --quiet " + shellQuoted(path) + " < " + shellQuoted(patchFile));
  EXPECT_EQ(patched.status, 0) << patched.err;
  EXPECT_EQ(readFile(path), readFile(std::string(VORN_EXAMPLES) + "/fluid-structure.json"));
#endif
}

TEST(Fix, SafeFixesBelongToTheRulesThatMarkThem) {
  // A missing key needs a person to choose its value: --fix leaves it.
  std::string text = readFile(std::string(VORN_EXAMPLES) + "/fluid-structure.json");
  const std::string relaxation = "\"RelaxationFactor\": 0.75,";
  text.replace(text.find(relaxation), relaxation.size(), "");
  const std::string path = written("missing.json", text);
  const Outcome fixed = command({"check", "--fix", path});
  EXPECT_EQ(fixed.status, 1);
  EXPECT_EQ(readFile(path), text);
  EXPECT_FALSE(diagnostics::ruleEntry(diagnostics::Rule::MissingKey).fixIsSafe);
}

// Behind links the fixes edit the shared block where the values are written: the file still
// loads, and its problems are gone.
TEST(Fix, EditsTheSharedBlockBehindLinks) {
  const std::pair<const char*, const char*> setups[] = {
      {"Stabilization", R"("Option": "QuasiNewton", "CoupleWithGlobalStabilization": true)"},
      {"Stabilization", R"("Option": "Quasi-Newton", "CoupleWithGlobalStabilization": "true")"},
  };
  for (const auto& [block, members] : setups) {
    const std::string path = written("shared.json", setupWithSharedBlock(block, members));
    ASSERT_FALSE(problems(path).empty()) << members;
    const Outcome fixed = command({"check", "--fix", path});
    EXPECT_EQ(fixed.status, 0) << members << "\n" << fixed.out << fixed.err;
    EXPECT_TRUE(problems(path).empty()) << readFile(path);
    EXPECT_NE(readFile(path).find("{\"$link\": \"/Settings/Shared"), std::string::npos);
  }
}

}  // namespace
}  // namespace cosim::testing
