// Settings files with links to directories: the queries read through them once loaded, and
// the writer keeps each one a "$link", a link to an enclosing directory included.

#include <sstream>
#include <string>

#include "TreeSnapshot.h"
#include "cosim/TransferStabilization.h"
#include "support/SettingsTest.h"
#include "vorn/SettingsFile.h"

namespace {

class LinkedDirectoryFile : public cosim::testing::SettingsTest {};

TEST_F(LinkedDirectoryFile, LoadsAnswersAndWritesBackTheLinks) {
  const std::string file = R"({"Settings": {
    "IsOptimizedOneWay": false,
    "SharedStabilization": {"Option": "Quasi-Newton", "Up": {"$link": "/Settings"}},
    "CouplingInterface": {"FSI": {"DataTransfer": {"Force": {
      "Suppress": false,
      "Stabilization": {"$link": "/Settings/SharedStabilization"}}}}}}})";
  vorn::loadSettings(file, "linked.json");
  EXPECT_EQ(cosim::getStabilizationOption("FSI", "Force"), cosim::StabilizationOption::QuasiNewton);

  std::ostringstream out;
  vorn::writeSettings(out);
  const std::string text = out.str();
  EXPECT_NE(text.find(R"("Stabilization": {"$link": "/Settings/SharedStabilization"})"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("Up": {"$link": "/Settings"})"), std::string::npos) << text;
  const auto before = cosim::testing::snapshotTree();
  vorn::loadSettings(text, "written.json");
  EXPECT_EQ(cosim::testing::snapshotTree(), before);
}

}  // namespace
