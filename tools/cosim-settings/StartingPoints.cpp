/*
 * Holds complete example settings files as JSON text built into the program, one for each kind of
 * coupling, and looks one up by its short kind name. The table belongs to startingPoints();
 * findStartingPoint() searches that same table and hands out a pointer into it, so both give
 * access to the same entries and a caller owns none of them. Each text is a whole settings tree
 * whose parts refer to one another by name: an interface names two participants and their regions,
 * and a transfer names a variable at each end. The compiler sees only strings, so it cannot catch
 * a name that no longer matches.
 */
#include "cosim-settings/StartingPoints.h"

namespace cosim::tool {

// Each a realistic coupling that check --strict accepts, with every required key and
// "$comment" members on what to change; the loader does not store comments. A setting that
// the kind's run ignores (an iteration limit where every interface is served, relaxation in
// an optimized one-way analysis) is left out rather than written to no effect.
const std::vector<StartingPoint>& startingPoints() {
  // A renamed entry must be followed through its text. In "fsi", the transfer "Force" has
  // TargetSide "Two", so SourceVariable "force" is looked for under side One's participant, Fluid,
  // and TargetVariable "force" under Structure, whose region "wall" lists it in InputVariables. In
  // "one-way" the two ends differ: "pressure-force" becomes "force". The raw literals keep quotes
  // and line breaks as written: a text starts at its brace, because that follows the opening
  // parenthesis directly, and ends with a newline. A closing parenthesis right before a double
  // quote would end the literal early, so no "$comment" may end in one.
  static const std::vector<StartingPoint> points = {
      {"fsi", "transient fluid-structure",
       R"({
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
)"},
      {"cht", "steady conjugate heat transfer",
       R"({
  "$comment": "A steady conjugate heat transfer: a fluid and a solid exchange temperature and heat flow across their shared wall until both agree. Rename the participants, regions, variables, interfaces and transfers as you like; cosim-settings check tells what is missing.",
  "Settings": {
    "$comment": "Analysis-wide settings: steady, so no end time or steps; at least 2 and at most 100 coupling iterations.",
    "AnalysisType": "Steady",
    "IterationsOnly": true,
    "IsOptimizedOneWay": false,
    "MinimumIterations": 2,
    "MaximumIterations": 100,
    "OutputControl": {
      "Results": {"Option": "LastIteration"}
    },
    "CouplingParticipant": {
      "Fluid": {
        "$comment": "The flow side: it takes the wall temperature and gives the heat flow into the wall.",
        "DisplayName": "Coolant flow",
        "ParticipantType": "DEFAULT",
        "ParticipantAnalysisType": "Steady",
        "Region": {
          "wall": {
            "DisplayName": "Cooled wall",
            "Topology": "Surface",
            "RegionDiscretizationType": "Mesh Region",
            "InputVariables": ["temperature"]
          }
        },
        "Variable": {
          "temperature": {
            "DisplayName": "Temperature",
            "QuantityType": "Temperature",
            "Location": "Element",
            "TensorType": "Scalar",
            "IsExtensive": false,
            "InitialScalarValue": 293.15
          },
          "heatflow": {
            "DisplayName": "Heat flow",
            "QuantityType": "Heat Rate",
            "Location": "Element",
            "TensorType": "Scalar",
            "IsExtensive": true,
            "InitialScalarValue": 0.0
          }
        }
      },
      "Solid": {
        "$comment": "The conducting side: it takes the heat flow and gives the wall temperature.",
        "DisplayName": "Heated solid",
        "ParticipantType": "DEFAULT",
        "ParticipantAnalysisType": "Steady",
        "Region": {
          "wall": {
            "DisplayName": "Cooled wall",
            "Topology": "Surface",
            "RegionDiscretizationType": "Mesh Region",
            "InputVariables": ["heatflow"]
          }
        },
        "Variable": {
          "temperature": {
            "DisplayName": "Temperature",
            "QuantityType": "Temperature",
            "Location": "Node",
            "TensorType": "Scalar",
            "IsExtensive": false,
            "InitialScalarValue": 293.15
          },
          "heatflow": {
            "DisplayName": "Heat flow",
            "QuantityType": "Heat Rate",
            "Location": "Node",
            "TensorType": "Scalar",
            "IsExtensive": true,
            "InitialScalarValue": 0.0
          }
        }
      }
    },
    "CouplingInterface": {
      "Wall": {
        "$comment": "The solid on side One, the fluid on side Two.",
        "DisplayName": "Solid to fluid",
        "SideOneParticipant": "Solid",
        "SideOneRegions": ["wall"],
        "SideTwoParticipant": "Fluid",
        "SideTwoRegions": ["wall"],
        "MappingControl": {
          "FaceAlignment": "ProgramControlled",
          "PoorIntersectionThreshold": 0.5,
          "StopIfPoorIntersection": true,
          "ConservativeIntensive": "ProgramControlled"
        },
        "DataTransfer": {
          "Temperature": {
            "$comment": "The solid's wall temperature to the fluid, profile-preserving: a temperature is no amount to conserve.",
            "DisplayName": "Temperature",
            "Suppress": false,
            "TargetSide": "Two",
            "SourceVariable": "temperature",
            "TargetVariable": "temperature",
            "ConvergenceTarget": 0.01,
            "RelaxationFactor": 1.0,
            "RampingOption": "None",
            "Stabilization": {"Option": "None"},
            "MappingType": "ProfilePreserving",
            "UnmappedValueOption": "Nearest Value"
          },
          "HeatFlow": {
            "$comment": "The fluid's heat flow to the solid, conserved, under-relaxed and stabilised: the usual way to keep a steady thermal coupling from oscillating.",
            "DisplayName": "Heat flow",
            "Suppress": false,
            "TargetSide": "One",
            "SourceVariable": "heatflow",
            "TargetVariable": "heatflow",
            "ConvergenceTarget": 0.01,
            "RelaxationFactor": 0.5,
            "RampingOption": "None",
            "Stabilization": {"Option": "Aitken", "CoupleWithGlobalStabilization": false},
            "MappingType": "Conservative",
            "UnmappedValueOption": "Nearest Value"
          }
        }
      }
    }
  }
}
)"},
      {"server", "a structure served by a server participant",
       R"({
  "$comment": "A structure coupled to a data server: the server (a participant of a server type, here MECH-SRV) serves the loads that the structure takes, and its only interface is served, so the run takes no coupling iterations. Rename the participants, regions, variables, interfaces and transfers as you like; cosim-settings check tells what is missing.",
  "Settings": {
    "$comment": "Analysis-wide settings: transient, 100 steps up to the end time 0.1. With every interface served there are no coupling iterations to limit.",
    "AnalysisType": "Transient",
    "EndTimeBased": true,
    "EndTime": 0.1,
    "NumberOfSteps": 100,
    "IterationsOnly": false,
    "IsOptimizedOneWay": false,
    "OutputControl": {
      "Results": {"Option": "EveryStep"}
    },
    "CouplingParticipant": {
      "Structure": {
        "DisplayName": "Structure",
        "ParticipantType": "DEFAULT",
        "ParticipantAnalysisType": "Transient",
        "Region": {
          "loaded-surface": {
            "DisplayName": "Loaded surface",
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
          }
        }
      },
      "LoadServer": {
        "$comment": "A server participant: MECH-SRV serves mechanical data (CFD-SRV flow data); it computes nothing of its own.",
        "DisplayName": "Load server",
        "ParticipantType": "MECH-SRV",
        "ParticipantAnalysisType": "Transient",
        "Region": {
          "load-surface": {
            "DisplayName": "Load surface",
            "Topology": "Surface",
            "RegionDiscretizationType": "Mesh Region",
            "InputVariables": []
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
          }
        }
      }
    },
    "CouplingInterface": {
      "Loads": {
        "$comment": "Served: the server on side One.",
        "DisplayName": "Served loads",
        "SideOneParticipant": "LoadServer",
        "SideOneRegions": ["load-surface"],
        "SideTwoParticipant": "Structure",
        "SideTwoRegions": ["loaded-surface"],
        "MappingControl": {
          "FaceAlignment": "ProgramControlled",
          "PoorIntersectionThreshold": 0.5,
          "StopIfPoorIntersection": true,
          "ConservativeIntensive": "ProgramControlled"
        },
        "DataTransfer": {
          "Force": {
            "DisplayName": "Force",
            "Suppress": false,
            "TargetSide": "Two",
            "SourceVariable": "force",
            "TargetVariable": "force",
            "ConvergenceTarget": 0.01,
            "RelaxationFactor": 1.0,
            "RampingOption": "Linear",
            "MappingType": "Conservative",
            "UnmappedValueOption": "Nearest Value"
          }
        }
      }
    }
  }
}
)"},
      {"one-way", "optimized one-way mapping",
       R"({
  "$comment": "A one-way mapping: a fluid's results mapped once per step onto a structure, nothing sent back. As an optimized one-way analysis, each step takes one coupling iteration, with no relaxation, ramping or stabilisation, so the file sets none. Rename the participants, regions, variables, interfaces and transfers as you like; cosim-settings check tells what is missing.",
  "Settings": {
    "$comment": "Analysis-wide settings: transient, 50 steps up to the end time 0.5, optimized one-way.",
    "AnalysisType": "Transient",
    "EndTimeBased": true,
    "EndTime": 0.5,
    "NumberOfSteps": 50,
    "IterationsOnly": false,
    "IsOptimizedOneWay": true,
    "OutputControl": {
      "Results": {"Option": "EveryStep"}
    },
    "CouplingParticipant": {
      "Fluid": {
        "DisplayName": "Fluid",
        "ParticipantType": "DEFAULT",
        "ParticipantAnalysisType": "Transient",
        "Region": {
          "wall": {
            "DisplayName": "Wall",
            "Topology": "Surface",
            "RegionDiscretizationType": "Mesh Region",
            "InputVariables": []
          }
        },
        "Variable": {
          "pressure-force": {
            "DisplayName": "Pressure force",
            "QuantityType": "Force",
            "Location": "Element",
            "TensorType": "Vector",
            "IsExtensive": true,
            "InitialScalarValue": 0.0
          },
          "temperature": {
            "DisplayName": "Wall temperature",
            "QuantityType": "Temperature",
            "Location": "Element",
            "TensorType": "Scalar",
            "IsExtensive": false,
            "InitialScalarValue": 293.15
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
            "InputVariables": ["force", "temperature"]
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
          "temperature": {
            "DisplayName": "Temperature",
            "QuantityType": "Temperature",
            "Location": "Node",
            "TensorType": "Scalar",
            "IsExtensive": false,
            "InitialScalarValue": 293.15
          }
        }
      }
    },
    "CouplingInterface": {
      "Mapping": {
        "DisplayName": "Fluid to structure",
        "SideOneParticipant": "Fluid",
        "SideOneRegions": ["wall"],
        "SideTwoParticipant": "Structure",
        "SideTwoRegions": ["wall"],
        "MappingControl": {
          "FaceAlignment": "ProgramControlled",
          "PoorIntersectionThreshold": 0.5,
          "StopIfPoorIntersection": true,
          "ConservativeIntensive": "ProgramControlled"
        },
        "DataTransfer": {
          "Force": {
            "$comment": "The force, conserved: the structure carries the load that the fluid exerts.",
            "DisplayName": "Force",
            "Suppress": false,
            "TargetSide": "Two",
            "SourceVariable": "pressure-force",
            "TargetVariable": "force",
            "ConvergenceTarget": 0.01,
            "MappingType": "Conservative",
            "UnmappedValueOption": "Nearest Value"
          },
          "Temperature": {
            "$comment": "The wall temperature, profile-preserving, for the structure's thermal strain.",
            "DisplayName": "Temperature",
            "Suppress": false,
            "TargetSide": "Two",
            "SourceVariable": "temperature",
            "TargetVariable": "temperature",
            "ConvergenceTarget": 0.01,
            "MappingType": "ProfilePreserving",
            "UnmappedValueOption": "Nearest Value"
          }
        }
      }
    }
  }
}
)"},
  };
  // The vector is a local static: it is built once, at the first call, even if several threads
  // arrive together, and it lasts until the program ends. Returning it by reference is therefore
  // sound, and so is keeping a pointer to one of its elements, since a const vector never grows or
  // moves them. With a plain local variable here, both the reference and the pointers from
  // findStartingPoint() would dangle. An entry added to the table is found by that function with
  // no further change, provided its kind differs from the earlier ones.
  return points;
}

// Walks the table in order and gives the first entry whose kind equals the argument exactly, case
// included. For "cht" it passes over "fsi" and returns the address of the second entry; for "CHT"
// it passes all four and returns null, so a caller must test the result before using it. The
// pointer leads into the static table: it must not be deleted, and it stays valid after the call.
// The argument is only read during the search, so the text behind the view need not outlive the
// call. A linear scan is enough for a table this short.
const StartingPoint* findStartingPoint(std::string_view kind) {
  // The loop variable has to be a reference. With a copy, the address taken below would be that of
  // a temporary loop variable, gone by the time the caller reads it. The first use of this loop
  // may also be what builds the table, as no earlier call to startingPoints() is needed.
  for (const StartingPoint& point : startingPoints()) {
    // A string view compares characters and length, not addresses, so a kind typed by a user
    // matches as well as a literal does, while a prefix such as "one" does not match "one-way".
    // Were two entries to share a kind, the later one could never be reached here, though it would
    // still appear to a caller that goes through startingPoints().
    if (point.kind == kind) return &point;
  }
  // An unknown kind is an ordinary answer, told by null rather than by an exception or a default
  // entry. The caller decides what to do about it, and can go through startingPoints() to name the
  // kinds that do exist.
  return nullptr;
}

}  // namespace cosim::tool
