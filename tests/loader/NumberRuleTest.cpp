// Numbers stored as the settings catalogue types their key, whatever way a JSON producer
// wrote them, and the editors' members "$schema" and "$comment", which are not settings.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cosim/Analysis.h"
#include "cosim/Variables.h"
#include "support/SettingsTest.h"
#include "support/TestNames.h"
#include "vorn/Database.h"
#include "vorn/SettingsFile.h"

namespace {

using cosim::testing::SettingsTest;

struct NumberCase {
  const char* key;  // below "/Settings"
  const char* literal;
  const char* type;  // stored type
  double value;
};

void PrintTo(const NumberCase& number, std::ostream* out) {
  *out << number.key << " = " << number.literal;
}

const NumberCase kNumbers[] = {
    // A real-typed key holds any number as a double, beyond 32 bits too.
    {"EndTime", "3", "double", 3.0},
    {"EndTime", "-0", "double", 0.0},
    {"EndTime", "3000000000", "double", 3e9},
    {"EndTime", "0.5", "double", 0.5},
    {"CouplingParticipant/P/Variable/V/InitialScalarValue", "300", "double", 300.0},
    {"CouplingInterface/I/MappingControl/PoorIntersectionThreshold", "1", "double", 1.0},
    // An integer-typed key holds an integral number as an int, however it is written.
    {"NumberOfSteps", "12", "int", 12},
    {"NumberOfSteps", "12.0", "int", 12},
    {"MaximumIterations", "1e1", "int", 10},
    {"MinimumIterations", "-2.0E0", "int", -2},
    {"CouplingParticipant/P/Variable/V/Attribute/Harmonic Index/IntegerValue", "2.0", "int", 2},
    // What does not fit exactly keeps the plain mapping, so that the query reports it.
    {"NumberOfSteps", "12.5", "double", 12.5},
    {"NumberOfSteps", "1e10", "double", 1e10},
    // Keys the catalogue does not describe, and keys of other types, keep the plain mapping.
    {"Unknown", "12.0", "double", 12.0},
    {"Unknown", "300", "int", 300},
    {"AnalysisType", "1.0", "double", 1.0},
    {"Library/ReferenceFrame/F/Origin", "1", "int", 1},
};

class LoaderEditorUse : public SettingsTest {};

class NumberRule : public SettingsTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberRule, StoresTheTypeOfTheKey) {
  const NumberCase& number = GetParam();
  // Nest the key's names as objects.
  std::string key = number.key;
  std::string text = number.literal;
  for (std::size_t end = key.size(); end != std::string::npos;) {
    const std::size_t slash = key.rfind('/', end - 1);
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    text = "{\"" + key.substr(start, end - start) + "\": " + text + "}";
    end = slash;
  }
  vorn::loadSettings("{\"Settings\": " + text + "}", "numbers.json");
  const std::string path = std::string("/Settings/") + number.key;
  ASSERT_EQ(Database().type(path), number.type);
  if (std::string(number.type) == "int") {
    EXPECT_EQ(Database().find<int>(path), static_cast<int>(number.value));
  } else {
    EXPECT_EQ(Database().find<double>(path), number.value);
  }
}

INSTANTIATE_TEST_SUITE_P(Loader, NumberRule, ::testing::ValuesIn(kNumbers),
                         [](const ::testing::TestParamInfo<NumberCase>& param) {
                           return std::to_string(param.index) + "_" +
                                  cosim::testing::testNameOf(std::string(param.param.key));
                         });

TEST_F(LoaderEditorUse, NumbersAsAnyProducerWritesThemAnswerQueries) {
  vorn::loadSettings(R"({"Settings": {"NumberOfSteps": 1.2e2, "CouplingParticipant": {"P":
      {"Variable": {"V": {"InitialScalarValue": 300}}}}}})",
                     "producer.json");
  EXPECT_EQ(cosim::getNumberOfSteps(), 120u);
  EXPECT_EQ(cosim::getInitialScalarValue("P", "V"), 300.0);
}

TEST_F(LoaderEditorUse, EditorMembersAreNotStored) {
  vorn::loadSettings(R"({"$schema": "schema/cosim-settings.schema.json",
      "$comment": "a set-up", "Settings": {"$comment": "analysis-wide", "EndTime": 1.0}})",
                     "editor.json");
  std::ostringstream out;
  vorn::writeSettings(out);
  EXPECT_EQ(out.str(), "{\n  \"Settings\": {\n    \"EndTime\": 1.0\n  }\n}\n");
}

TEST_F(LoaderEditorUse, EditorMembersMustBeStrings) {
  for (const char* text :
       {R"({"$schema": 1, "Settings": {}})", R"({"Settings": {"$comment": {"a": "b"}}})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(vorn::loadSettings(text, "editor.json"), vorn::SettingsFileError);
  }
}

}  // namespace
