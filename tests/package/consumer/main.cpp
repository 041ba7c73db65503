// Fills a settings tree and asks the analysis queries, as a program built against the
// installed package would. Exits non-zero on the first wrong answer.

#include <cosim/CosimulationSettings.h>
#include <vorn/Database.h>

#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Check.h"

using consumer::check;
using consumer::failures;

int main() {
  Database tree;
  tree.set("/Settings/AnalysisType", "Transient");
  tree.set("/Settings/EndTimeBased", true);
  tree.set("/Settings/EndTime", 2.5);
  tree.set("/Settings/NumberOfSteps", 40);
  tree.set("/Settings/IterationsOnly", false);
  tree.set("/Settings/IsOptimizedOneWay", true);

  check(cosim::getAnalysisType() == vorn::AnalysisType::Transient, "getAnalysisType");
  check(cosim::isTransient() && !cosim::isSteady(), "isTransient");
  check(cosim::isEndTimeBased(), "isEndTimeBased");
  check(cosim::getEndTime() == 2.5, "getEndTime");
  check(cosim::getNumberOfSteps() == 40u, "getNumberOfSteps");
  check(!cosim::isIterationsOnly(), "isIterationsOnly");
  check(cosim::isOptimizedOneWay(), "isOptimizedOneWay");
  check(std::strcmp(cosim::kVersion, VORN_EXPECTED_VERSION) == 0, "kVersion");

  // The typed lookup that <vorn/Database.h> declares, for each of its five types, absolute
  // and relative keys.
  tree.set("/Settings/Library/Instancing/Sector/InstanceNames",
           std::vector<std::string>{"First", "Second"});
  Database settings("/Settings");
  check(tree.find<std::string>("/Settings/AnalysisType") == "Transient" &&
            settings.find<double>("EndTime") == 2.5 && settings.find<int>("NumberOfSteps") == 40 &&
            settings.find<bool>("EndTimeBased") &&
            settings.find<std::vector<std::string>>("Library/Instancing/Sector/InstanceNames") ==
                std::vector<std::string>{"First", "Second"},
        "find<T>");

  // The store's errors, thrown inside the query library, are caught here by their own type.
  tree.remove("/Settings/EndTime");
  bool caught = false;
  try {
    cosim::getEndTime();
  } catch (const Database::NotFound& error) {
    caught =
        std::string(error.what()).rfind("Exception: NotFound: find: EndTime at /Settings", 0) == 0;
  }
  check(caught, "Database::NotFound from getEndTime");

  tree.set("/Settings/AnalysisType", "steady");
  caught = false;
  try {
    cosim::isSteady();
  } catch (const std::runtime_error& error) {
    caught = std::string(error.what()) == "getAnalysisTypeEnum: unsupported analysis type: steady";
  }
  check(caught, "std::runtime_error from isSteady");

  if (failures == 0) std::cout << "consumer: all answers right\n";
  return failures == 0 ? 0 : 1;
}
