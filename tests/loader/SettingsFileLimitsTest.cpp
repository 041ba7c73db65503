// The limits that the loader and the writer share, so that whatever is written loads back,
// and error messages of bounded length that show every byte.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "TreeSnapshot.h"
#include "support/SettingsTest.h"
#include "vorn/SettingsFile.h"

namespace {

using cosim::testing::SettingsTest;
using cosim::testing::snapshotTree;

class SettingsFileLimits : public SettingsTest {};

// A key of "components" names "d": the directory it names sits at depth components + 1,
// the document's object being depth 1.
std::string deepKey(std::size_t components) {
  std::string key;
  for (std::size_t i = 0; i < components; ++i) key += "/d";
  return key;
}

std::string written(std::size_t maxBytes = vorn::kDefaultMaxSettingsFileBytes) {
  std::ostringstream out;
  vorn::writeSettings(out, maxBytes);
  return out.str();
}

struct DepthCase {
  const char* what;
  std::function<void(Database&)> fill;
  bool refused;
};

TEST_F(SettingsFileLimits, WriterRefusesNestingThatLoadingRefuses) {
  const std::size_t deepest = vorn::kMaxSettingsDepth - 1;  // components of the deepest directory
  const std::vector<DepthCase> cases = {
      {"a directory at the deepest level", [&](Database& t) { t.mkdir(deepKey(deepest)); }, false},
      {"a number in the deepest directory", [&](Database& t) { t.set(deepKey(deepest + 1), 1); },
       false},
      {"a directory one level too deep", [&](Database& t) { t.mkdir(deepKey(deepest + 1)); }, true},
      {"an array in the deepest directory",
       [&](Database& t) { t.set(deepKey(deepest + 1), std::vector<std::string>{"a"}); }, true},
      {"a link in the deepest directory", [&](Database& t) { t.link(deepKey(deepest + 1), "/d"); },
       true},
  };
  for (const DepthCase& c : cases) {
    SCOPED_TRACE(c.what);
    Database::clear();
    Database root;
    c.fill(root);
    if (c.refused) {
      std::ostringstream out;
      EXPECT_THROW_MESSAGE(vorn::writeSettings(out), std::runtime_error,
                           "writeSettings: " + deepKey(deepest + 1) + ": nested deeper than " +
                               std::to_string(vorn::kMaxSettingsDepth) +
                               " levels of objects and arrays, which loading refuses");
      EXPECT_EQ(out.str(), "");
      continue;
    }
    const auto before = snapshotTree();
    vorn::loadSettings(written(), "written.json");
    EXPECT_EQ(snapshotTree(), before);
  }
}

TEST_F(SettingsFileLimits, WriterRefusesAFileLargerThanLoadingTakes) {
  tree.set("/Settings/Text", std::string(1000, 'x'));
  const std::string text = written();
  std::ostringstream out;
  EXPECT_THROW_MESSAGE(vorn::writeSettings(out, text.size() - 1), std::runtime_error,
                       "writeSettings: /: the file would hold more than " +
                           std::to_string(text.size() - 1) + " bytes, which loading refuses");
  EXPECT_EQ(out.str(), "");
  // Exactly at the limit it is written, and loads back under the same limit.
  EXPECT_EQ(written(text.size()), text);
  EXPECT_NO_THROW(vorn::loadSettings(text, "written.json", text.size()));
}

TEST_F(SettingsFileLimits, LoaderRefusesInputLargerThanTheLimit) {
  tree.set("/Settings/Kept", 1);
  const auto before = snapshotTree();
  const std::string text = "{\"Settings\": {\"A\": 1}}";
  EXPECT_THROW_MESSAGE(vorn::loadSettings(text, "big.json", text.size() - 1),
                       vorn::SettingsFileError,
                       "big.json: the file holds " + std::to_string(text.size()) +
                           " bytes, more than the limit of " + std::to_string(text.size() - 1) +
                           " bytes; the limit can be raised");
  EXPECT_EQ(snapshotTree(), before);
  EXPECT_NO_THROW(vorn::loadSettings(text, "big.json", text.size()));

  // A device without end is read no further than the limit.
  EXPECT_THROW_MESSAGE(vorn::loadSettingsFile("/dev/zero", 1 << 20), vorn::SettingsFileError,
                       "/dev/zero: the input holds more than the limit of 1048576 bytes; "
                       "the limit can be raised");
}

TEST_F(SettingsFileLimits, DefaultLimitIsDocumentedAndRefusesAnEndlessStream) {
  EXPECT_EQ(vorn::kDefaultMaxSettingsFileBytes, std::size_t{256} << 20);
  EXPECT_THROW(vorn::loadSettingsFile("/dev/zero"), vorn::SettingsFileError);
}

// A message of a refused file never holds a raw byte that is not UTF-8 or a control
// character but the tab, and stays short however long the name.
void expectShown(const std::string& message) {
  EXPECT_LT(message.size(), 1000u);
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    // A tab is kept, as in the store's messages: it moves no line and sets nothing.
    EXPECT_FALSE((byte < 0x20 && byte != '\t') || byte == 0x7F || byte >= 0xF5)
        << "raw byte " << int(byte);
  }
}

TEST_F(SettingsFileLimits, MessagesCutLongNamesAndEscapeRawBytes) {
  const std::string longName = "start" + std::string(1 << 20, 'k') + "end";
  try {
    vorn::loadSettings("{\"Settings\": {\"" + longName + "\": null}}", "long.json");
    ADD_FAILURE() << "loaded";
  } catch (const vorn::SettingsFileError& error) {
    const std::string message = error.what();
    expectShown(message);
    EXPECT_EQ(message.rfind("long.json:1:", 0), 0u) << message;
    EXPECT_NE(message.find("/Settings/startkkk"), std::string::npos) << message;
    EXPECT_NE(message.find("bytes left out"), std::string::npos) << message;
    EXPECT_NE(message.find("kkkend: null is not a settings value"), std::string::npos) << message;
    EXPECT_EQ(error.pointer(), "/Settings/" + longName);  // the accessor keeps it whole
  }

  struct RawCase {
    const char* what;
    std::string json;
    const char* shown;
  };
  const std::vector<RawCase> cases = {
      {"bytes that are not UTF-8", "{\"Settings\": {\"\xFF\xFE\": 1}}", "\\xFF"},
      {"an escape sequence", "{\"Settings\": {\"red\\u001b[31m\": null}}", "red\\x1B[31m"},
      {"a line break", "{\"Settings\": {\"two\\nlines\": null}}", "two\\nlines"},
      // As the store's messages show them.
      {"a C1 control", "{\"Settings\": {\"csi\\u009b\": null}}", "csi\\xC2\\x9B"},
      {"a tab", "{\"Settings\": {\"tab\\tkept\": null}}", "tab\tkept"},
  };
  for (const RawCase& c : cases) {
    try {
      vorn::loadSettings(c.json, "raw.json");
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const vorn::SettingsFileError& error) {
      SCOPED_TRACE(c.what);
      expectShown(error.what());
      EXPECT_NE(std::string(error.what()).find(c.shown), std::string::npos) << error.what();
    }
  }
}

TEST_F(SettingsFileLimits, WriterMessagesCutLongKeys) {
  const std::string longName(1 << 20, 'k');
  tree.set("/Settings/" + longName, std::nan(""));
  std::ostringstream out;
  try {
    vorn::writeSettings(out);
    ADD_FAILURE() << "written";
  } catch (const std::runtime_error& error) {
    expectShown(error.what());
    EXPECT_NE(std::string(error.what()).find("kk: JSON cannot hold NaN"), std::string::npos);
  }
}

}  // namespace
