// The diagnostics engine in process, with facts about the keys given by the test: the seam
// through which a catalogue of the settings adds types, examples and unknown keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "diagnostics/Diagnose.h"
#include "diagnostics/DiagnosticText.h"
#include "nlohmann/json.hpp"
#include "query-table/SetupWalk.h"
#include "support/LinkedSetups.h"
#include "vorn/Database.h"
#include "vorn/SettingsFile.h"
#include "vorn/SourceMap.h"

namespace cosim::testing {
namespace {

using diagnostics::Diagnostic;

const std::string kInterface = "/Settings/CouplingInterface/Interface-1";

class KnownFacts : public diagnostics::SettingsFacts {
 public:
  diagnostics::KeyFacts describe(const std::string& key) const override {
    diagnostics::KeyFacts facts = diagnostics::catalogueSettingsFacts().describe(key);
    if (key == kInterface + "/MappingControl/PoorIntersectionThreshold") {
      facts.type = "a real number";
      facts.example = "0.5";
    }
    return facts;
  }
  std::vector<diagnostics::UnknownKey> unknownKeys() const override {
    return {{kInterface + "/DataTransfer/Force/RampingOptoin", "RampingOption"}};
  }
  std::string unneededBecause(const querytable::Record&,
                              const querytable::SetupRecords&) const override {
    return "";
  }
};

std::string brokenExampleWith(const std::string& from, const std::string& to) {
  std::ifstream in(std::string(VORN_EXAMPLES) + "/broken.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string content = text.str();
  content.replace(content.find(from), from.size(), to);
  return content;
}

const Diagnostic* withRule(const diagnostics::Findings& findings, diagnostics::Rule rule) {
  for (const Diagnostic& diagnostic : findings.diagnostics) {
    if (diagnostic.rule == rule) return &diagnostic;
  }
  return nullptr;
}

TEST(Diagnose, TakesTypesExamplesAndUnknownKeysFromTheFacts) {
  vorn::SourceMap source;
  vorn::loadSettingsWithSourceMap(
      brokenExampleWith("\"RampingOption\": \"Linear\"", "\"RampingOptoin\": \"Linear\""),
      "broken.json", source);
  const querytable::SetupRecords setup;
  const diagnostics::Findings findings = diagnostics::diagnose(setup, source, KnownFacts());

  const Diagnostic* unknown = withRule(findings, diagnostics::Rule::UnknownKey);
  ASSERT_NE(unknown, nullptr);
  // Without "RampingOption" beside it, the run takes that key's default.
  EXPECT_EQ(unknown->severity, diagnostics::Severity::Error);
  EXPECT_EQ(unknown->message,
            "\"RampingOptoin\" is not a known key, so the run uses the default of "
            "\"RampingOption\": None");
  EXPECT_EQ(unknown->suggestion, "RampingOption");
  // At the name, not the value.
  EXPECT_EQ(unknown->line, 124u);
  EXPECT_EQ(unknown->column, 13u);

  const Diagnostic* missing = withRule(findings, diagnostics::Rule::MissingKey);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->help, "add \"PoorIntersectionThreshold\": 0.5");
  EXPECT_NE(std::find(missing->notes.begin(), missing->notes.end(),
                      "\"PoorIntersectionThreshold\" holds a real number"),
            missing->notes.end());
  Database::clear();
}

// Sets the environment variable "name" to "value"; null removes it. On Windows an empty value
// removes it too, which reads as unset, as an empty NO_COLOR does.
void setVariable(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value == nullptr ? "" : value);
#else
  if (value == nullptr) {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
#endif
}

// The walk of the tree goes below the directories that the catalogue does not describe only
// to find links: one there is still followed, and only the directory counts as unknown.
TEST(Diagnose, FollowsALinkBelowADirectoryThatNoQueryReads) {
  vorn::SourceMap source;
  vorn::loadSettingsWithSourceMap(
      R"({"Settings": {"Notes": {"Old": {"Shared": {"$link": "/Settings/Nowhere"}}}}})",
      "links.json", source);
  const querytable::SetupRecords setup;
  const diagnostics::Findings findings = diagnostics::diagnose(setup, source);

  const Diagnostic* dangling = withRule(findings, diagnostics::Rule::DanglingLink);
  ASSERT_NE(dangling, nullptr);
  EXPECT_EQ(dangling->place.key, "/Settings/Notes/Old/Shared");
  ASSERT_EQ(findings.unknownKeys.size(), 1u);
  EXPECT_EQ(findings.unknownKeys.front().path, "/Settings/Notes");
}

// A value among the entities of a listing (a note beside the transfers) is passed over by the
// listing: a warning at the value, in the words of that listing, and no error.
TEST(Diagnose, WarnsOfAValueAmongTheEntitiesOfAListing) {
  struct Case {
    nlohmann::json::json_pointer listing;
    nlohmann::json value;
    std::string noun;
  };
  const std::vector<Case> cases = {
      {nlohmann::json::json_pointer("/Settings/CouplingParticipant"), "a note", "a participant"},
      {nlohmann::json::json_pointer("/Settings/CouplingInterface"), true, "an interface"},
      {nlohmann::json::json_pointer("/Settings/CouplingInterface/Interface-1/DataTransfer"),
       "beside the transfers", "a transfer"},
      {nlohmann::json::json_pointer("/Settings/CouplingParticipant/Fluid/Region"), 1, "a region"},
      {nlohmann::json::json_pointer("/Settings/Library/ReferenceFrame"), 0.5, "a reference frame"},
      {nlohmann::json::json_pointer("/Settings/Library/Instancing"), "none", "an instancing"},
  };
  std::ifstream in(std::string(VORN_EXAMPLES) + "/fluid-structure.json");
  const nlohmann::json example = nlohmann::json::parse(in);
  for (const Case& each : cases) {
    SCOPED_TRACE(each.listing.to_string());
    nlohmann::json setup = example;
    setup[each.listing / "Note"] = each.value;
    vorn::SourceMap source;
    vorn::loadSettingsWithSourceMap(setup.dump(2), "note.json", source);
    const diagnostics::Findings findings =
        diagnostics::diagnose(querytable::SetupRecords(), source);
    std::string messages;
    for (const Diagnostic& diagnostic : findings.diagnostics) messages += diagnostic.message + "\n";
    ASSERT_EQ(findings.diagnostics.size(), 1u) << messages;
    const Diagnostic& note = findings.diagnostics.front();
    EXPECT_EQ(note.severity, diagnostics::Severity::Warning);
    EXPECT_EQ(note.rule, diagnostics::Rule::NotAnEntity);
    EXPECT_EQ(note.place.key, each.listing.to_string() + "/Note");
    EXPECT_EQ(note.message, "\"Note\" is not " + each.noun + ": the run lists only objects here");
    Database::clear();
  }
}

// A note names a few of the declared participants however many the file declares: those
// within reach of the suggestion first, then the first of the list.
TEST(Diagnose, QuotesAFewOfManyDeclaredNames) {
  std::string extras;
  for (int i = 1; i <= 10; ++i) extras += "\"Extra-" + std::to_string(i) + "\": {}, ";
  std::string text = brokenExampleWith("\"Thermal\"", "\"Structur\"");
  const std::string participants = "\"CouplingParticipant\": {";
  text.insert(text.find(participants) + participants.size(), extras);
  vorn::SourceMap source;
  vorn::loadSettingsWithSourceMap(text, "broken.json", source);
  const diagnostics::Findings findings = diagnostics::diagnose(querytable::SetupRecords(), source);

  const Diagnostic* undeclared = withRule(findings, diagnostics::Rule::UndeclaredParticipant);
  ASSERT_NE(undeclared, nullptr);
  EXPECT_EQ(undeclared->suggestion, "Structure");
  EXPECT_NE(std::find(undeclared->notes.begin(), undeclared->notes.end(),
                      "the file declares \"Structure\", \"Extra-1\", \"Extra-10\", \"Extra-2\", "
                      "\"Extra-3\", \"Extra-4\", \"Extra-5\", \"Extra-6\" and 4 more"),
            undeclared->notes.end());
  Database::clear();
}

std::string reportOf(const diagnostics::Findings& findings, const vorn::SourceMap& source) {
  std::ostringstream out;
  for (const Diagnostic& diagnostic : findings.diagnostics) {
    diagnostics::writeDiagnostic(out, findings.file, diagnostic, source, false);
  }
  return out.str();
}

// A value that transfers reach through links is told once, where it is written, with the
// links that lead to it; its fix then edits that place, never a link.
TEST(Diagnose, TellsAValueBehindLinksOnceWhereItIsWritten) {
  struct Case {
    const char* name;
    std::string block;
    std::string members;
    std::string pointer;
    std::string markedText;
    std::string links;
  };
  const std::string both =
      std::string("s at ") + kStabilizationLinks[0] + " and " + kStabilizationLinks[1];
  const std::string mapping = " at /Settings/CouplingInterface/Interface-1/MappingControl";
  const Case cases[] = {
      {"unaccepted string", "Stabilization",
       R"("Option": "QuasiNewton", "CoupleWithGlobalStabilization": true)",
       "/Settings/SharedStabilization/Option", "\"QuasiNewton\"", both},
      {"misspelt key", "Stabilization",
       R"("Optoin": "Quasi-Newton", "CoupleWithGlobalStabilization": true)",
       "/Settings/SharedStabilization/Optoin", "\"Optoin\"", both},
      {"wrong type", "Stabilization",
       R"("Option": "Quasi-Newton", "CoupleWithGlobalStabilization": "true")",
       "/Settings/SharedStabilization/CoupleWithGlobalStabilization", "\"true\"", both},
      {"missing key", "MappingControl",
       R"("FaceAlignment": "ProgramControlled", "StopIfPoorIntersection": true)",
       "/Settings/SharedMappingControl/PoorIntersectionThreshold", "{", mapping},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    vorn::SourceMap source;
    vorn::loadSettingsWithSourceMap(setupWithSharedBlock(each.block, each.members), "shared.json",
                                    source);
    const querytable::SetupRecords setup;
    const diagnostics::Findings findings = diagnostics::diagnose(setup, source);
    ASSERT_EQ(findings.diagnostics.size(), 1u) << reportOf(findings, source);
    const Diagnostic& told = findings.diagnostics.front();
    EXPECT_EQ(told.pointer, each.pointer);
    EXPECT_EQ(source.text().substr(told.offset, told.length), each.markedText);
    if (each.markedText == "{") {
      EXPECT_EQ(source.text().rfind("\"SharedMappingControl\": {", told.offset),
                told.offset - std::string("\"SharedMappingControl\": ").size());
    }
    const std::string links = "reached through the link" + each.links;
    EXPECT_NE(std::find(told.notes.begin(), told.notes.end(), links), told.notes.end())
        << reportOf(findings, source);
  }
}

TEST(Diagnose, ColoursATerminalUnlessNoColorIsSet) {
  using diagnostics::ColorChoice;
  setVariable("NO_COLOR", nullptr);
  setVariable("TERM", "xterm");
  EXPECT_TRUE(diagnostics::useColor(ColorChoice::Auto, true));
  EXPECT_FALSE(diagnostics::useColor(ColorChoice::Auto, false));
  setVariable("NO_COLOR", "1");
  EXPECT_FALSE(diagnostics::useColor(ColorChoice::Auto, true));
  EXPECT_TRUE(diagnostics::useColor(ColorChoice::Always, false));
  setVariable("NO_COLOR", "");
  EXPECT_TRUE(diagnostics::useColor(ColorChoice::Auto, true));
  EXPECT_FALSE(diagnostics::useColor(ColorChoice::Never, true));
  setVariable("NO_COLOR", nullptr);
}

// A file that cannot be loaded for want of memory says so in words, not as the exception's
// type name; a store error shows its first line, without the call stack after it.
TEST(Diagnose, TellsALoadFailureInWords) {
  vorn::SourceMap source;
  EXPECT_EQ(diagnostics::loadFailure(std::bad_alloc(), source).diagnostics.at(0).message,
            "out of memory");
  EXPECT_EQ(diagnostics::loadFailure(std::runtime_error("no such key\n  at frame 1"), source)
                .diagnostics.at(0)
                .message,
            "no such key");
}

}  // namespace
}  // namespace cosim::testing
