// new: a starting point for a set-up, with every required key and comments on what to change.

#include <ostream>
#include <string>

#include "cosim-settings/Commands.h"

namespace cosim::tool {

namespace {

// A transient fluid-structure coupling of two participants over one interface. "$comment"
// members are read by people and editors; the loader does not store them.
constexpr char kStartingPoint[] = R"({
  "$comment": "A coupled analysis of two participants. Rename the participants, regions, variables, interfaces and transfers as you like; cosim-settings check tells what is missing.",
  "Settings": {
    "$comment": "Analysis-wide settings: transient, 100 steps of 0.01 up to the end time 1.0.",
    "AnalysisType": "Transient",
    "EndTimeBased": true,
    "EndTime": 1.0,
    "NumberOfSteps": 100,
    "IterationsOnly": false,
    "IsOptimizedOneWay": false,
    "MinimumIterations": 1,
    "MaximumIterations": 10,
    "OutputControl": {
      "Results": {"Option": "ProgramControlled"}
    },
    "CouplingParticipant": {
      "Fluid": {
        "$comment": "One directory per participant; its name is how interfaces refer to it.",
        "DisplayName": "Fluid",
        "ParticipantType": "DEFAULT",
        "ParticipantAnalysisType": "Transient",
        "Region": {
          "wall": {
            "DisplayName": "Wall",
            "Topology": "Surface",
            "RegionDiscretizationType": "Mesh Region",
            "InputVariables": ["displacement"]
          }
        },
        "Variable": {
          "force": {
            "DisplayName": "Force",
            "QuantityType": "Force",
            "Location": "Element",
            "TensorType": "Vector",
            "IsExtensive": true,
            "InitialScalarValue": 0.0
          },
          "displacement": {
            "DisplayName": "Displacement",
            "QuantityType": "Incremental Displacement",
            "Location": "Node",
            "TensorType": "Vector",
            "InitialScalarValue": 0.0
          }
        }
      },
      "Structure": {
        "DisplayName": "Structure",
        "ParticipantType": "DEFAULT",
        "ParticipantAnalysisType": "Transient",
        "Region": {
          "wall": {
            "DisplayName": "Wall",
            "Topology": "Surface",
            "RegionDiscretizationType": "Mesh Region",
            "InputVariables": ["force"]
          }
        },
        "Variable": {
          "force": {
            "DisplayName": "Force",
            "QuantityType": "Force",
            "Location": "Node",
            "TensorType": "Vector",
            "IsExtensive": true,
            "InitialScalarValue": 0.0
          },
          "displacement": {
            "DisplayName": "Displacement",
            "QuantityType": "Incremental Displacement",
            "Location": "Node",
            "TensorType": "Vector",
            "InitialScalarValue": 0.0
          }
        }
      }
    },
    "CouplingInterface": {
      "FSI": {
        "$comment": "Side One and Side Two each name a participant and regions of it.",
        "DisplayName": "Fluid-structure interface",
        "SideOneParticipant": "Fluid",
        "SideOneRegions": ["wall"],
        "SideTwoParticipant": "Structure",
        "SideTwoRegions": ["wall"],
        "MappingControl": {
          "FaceAlignment": "ProgramControlled",
          "PoorIntersectionThreshold": 0.5,
          "StopIfPoorIntersection": true
        },
        "DataTransfer": {
          "Force": {
            "$comment": "Moves the fluid's force to the structure's force, on side Two.",
            "DisplayName": "Force",
            "Suppress": false,
            "TargetSide": "Two",
            "SourceVariable": "force",
            "TargetVariable": "force",
            "ConvergenceTarget": 0.01,
            "RelaxationFactor": 1.0,
            "RampingOption": "None",
            "MappingType": "Conservative"
          },
          "Displacement": {
            "DisplayName": "Displacement",
            "Suppress": false,
            "TargetSide": "One",
            "SourceVariable": "displacement",
            "TargetVariable": "displacement",
            "DisplacementType": "Incremental",
            "ConvergenceTarget": 0.01,
            "RelaxationFactor": 1.0,
            "RampingOption": "None",
            "MappingType": "ProfilePreserving"
          }
        }
      }
    }
  }
}
)";

}  // namespace

// Writes the starting point to "out", with a "$schema" member in front when "schema" is not empty.
// It loads no settings and runs no query, so it needs no earlier loadSetup and takes no error
// stream. The text is not parsed here either: a slip in the JSON of kStartingPoint would be
// written as it stands and would show only when the result is loaded. Whoever edits the template
// should therefore load the output once.
int runNew(const std::string& schema, std::ostream& out) {
  // A copy, because the constant cannot be changed in place. The raw string must begin with its
  // brace: withSchemaMember cuts off the first character, so a leading newline would be cut
  // instead and the output would have two opening braces.
  std::string text = kStartingPoint;
  // The template has members, so withSchemaMember puts its line after the opening brace and ends
  // it with a comma. For the schema "s.json" the output starts with "{", then "$schema": "s.json",
  // on its own line, then the template's first "$comment". An empty schema leaves the template
  // unchanged, byte for byte.
  if (!schema.empty()) text = withSchemaMember(text, schema);
  // The text is complete before the first write, so an exception while the member is added leaves
  // "out" untouched. No newline is added, since the template ends with one.
  out << text;
  // The state of "out" is not looked at here. checkOutput is the function that flushes a stream
  // and turns a status into kExitOutputFailed when the write did not succeed.
  return kExitSuccess;
}

}  // namespace cosim::tool
