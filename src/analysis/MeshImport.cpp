#include "cosim/MeshImport.h"

#include <list>
#include <string>

#include "vorn/Database.h"

namespace cosim {

namespace {

constexpr char kMeshImportKey[] = "/Settings/AnalysisControl/MeshImportOnInitialization";

}  // namespace

bool isMeshImportOnInitialization() {
  Database handle;
  // Raw strings on purpose: a type or analysis type that the conversions would reject is
  // simply no match here.
  for (const std::string& participant :
       handle.findDirPaths("/Settings/CouplingParticipant", false)) {
    if (handle.find<std::string>(participant + "/ParticipantType") != "ULMO") continue;
    if (handle.find<std::string>(participant + "/ParticipantAnalysisType") == "Transient") {
      return false;
    }
  }
  if (!handle.exists(kMeshImportKey)) return true;
  return handle.find<bool>(kMeshImportKey);
}

}  // namespace cosim
