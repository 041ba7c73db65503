// Every C enumerator has the number of its C++ enumerator; a mismatch does not compile.

#include "cosim/CosimulationSettings.h"
#include "cosim/CosimulationSettingsC.h"

namespace {

// Checks at compile time that paired C and C++ enumerators carry equal numbers, and produces no
// code that runs. The rest of the C interface relies on this: toC hands answers to C by casting
// through int, and participantTypeArgument and sideArgument take C numbers in as int, with no
// table of names between them. Each check is one COSIM_C_SAME line that calls same. Only listed
// pairs are compared, so a new enumerator needs its own line here.
template <class CEnum, class Enum>
constexpr bool same(CEnum cValue, Enum value) {
  // The two arguments have different enumeration types, so both go through int, the same path that
  // toC takes.
  return static_cast<int>(cValue) == static_cast<int>(value);
}

// The # operator turns both arguments into text as they are written, so a failing build names the
// exact pair that differs. The use supplies the closing semicolon.
#define COSIM_C_SAME(cValue, value) \
  static_assert(same(cValue, value), #cValue " differs from " #value)

// These numbers answer both cosim_get_analysis_type and cosim_get_participant_analysis_type.
COSIM_C_SAME(COSIM_ANALYSIS_TYPE_STEADY, vorn::AnalysisType::Steady);
COSIM_C_SAME(COSIM_ANALYSIS_TYPE_TRANSIENT, vorn::AnalysisType::Transient);

// One C enumeration serves two queries, cosim_get_results_option and
// cosim_get_ascii_output_option, so a wrong number here would falsify both.
COSIM_C_SAME(COSIM_RESULTS_OPTION_PROGRAM_CONTROLLED, cosim::ResultsOption::ProgramControlled);
COSIM_C_SAME(COSIM_RESULTS_OPTION_OFF, cosim::ResultsOption::Off);
COSIM_C_SAME(COSIM_RESULTS_OPTION_LAST_STEP, cosim::ResultsOption::LastStep);
COSIM_C_SAME(COSIM_RESULTS_OPTION_EVERY_STEP, cosim::ResultsOption::EveryStep);
COSIM_C_SAME(COSIM_RESULTS_OPTION_STEP_INTERVAL, cosim::ResultsOption::StepInterval);
COSIM_C_SAME(COSIM_RESULTS_OPTION_LAST_ITERATION, cosim::ResultsOption::LastIteration);
COSIM_C_SAME(COSIM_RESULTS_OPTION_EVERY_ITERATION, cosim::ResultsOption::EveryIteration);
COSIM_C_SAME(COSIM_RESULTS_OPTION_ITERATION_INTERVAL, cosim::ResultsOption::IterationInterval);

// Participant types cross in both directions: out as the answer of cosim_get_participant_type, and
// in as the int argument of cosim_is_server_participant. A number from the first call can
// therefore be given to the second.
COSIM_C_SAME(COSIM_PARTICIPANT_TYPE_DEFAULT, cosim::ParticipantType::DEFAULT);
COSIM_C_SAME(COSIM_PARTICIPANT_TYPE_ZEB, cosim::ParticipantType::ZEB);
COSIM_C_SAME(COSIM_PARTICIPANT_TYPE_TARVEN, cosim::ParticipantType::TARVEN);
COSIM_C_SAME(COSIM_PARTICIPANT_TYPE_BROSK, cosim::ParticipantType::BROSK);
COSIM_C_SAME(COSIM_PARTICIPANT_TYPE_ULMO, cosim::ParticipantType::ULMO);
COSIM_C_SAME(COSIM_PARTICIPANT_TYPE_FMU, cosim::ParticipantType::FMU);
COSIM_C_SAME(COSIM_PARTICIPANT_TYPE_EXTERNALDATA, cosim::ParticipantType::EXTERNALDATA);
COSIM_C_SAME(COSIM_PARTICIPANT_TYPE_PELIN, cosim::ParticipantType::PELIN);
COSIM_C_SAME(COSIM_PARTICIPANT_TYPE_DEFAULT_SRV, cosim::ParticipantType::DEFAULT_SRV);
COSIM_C_SAME(COSIM_PARTICIPANT_TYPE_MECH_SRV, cosim::ParticipantType::MECH_SRV);
COSIM_C_SAME(COSIM_PARTICIPANT_TYPE_CFD_SRV, cosim::ParticipantType::CFD_SRV);

COSIM_C_SAME(COSIM_TOPOLOGY_SURFACE, cosim::Topology::Surface);
COSIM_C_SAME(COSIM_TOPOLOGY_VOLUME, cosim::Topology::Volume);

// Shared by the query for a participant's region and the one for a side of an interface.
COSIM_C_SAME(COSIM_REGION_DISCRETIZATION_TYPE_MESH_REGION,
             vorn::RegionDiscretizationType::MeshRegion);
COSIM_C_SAME(COSIM_REGION_DISCRETIZATION_TYPE_POINT_CLOUD_REGION,
             vorn::RegionDiscretizationType::PointCloudRegion);

// Unspecified is delivered as an ordinary answer along with COSIM_OK; it is not a failure status.
COSIM_C_SAME(COSIM_QUANTITY_TYPE_UNSPECIFIED, vorn::QuantityType::Unspecified);
COSIM_C_SAME(COSIM_QUANTITY_TYPE_FORCE, vorn::QuantityType::Force);
COSIM_C_SAME(COSIM_QUANTITY_TYPE_INCREMENTAL_DISPLACEMENT,
             vorn::QuantityType::IncrementalDisplacement);
COSIM_C_SAME(COSIM_QUANTITY_TYPE_TEMPERATURE, vorn::QuantityType::Temperature);
COSIM_C_SAME(COSIM_QUANTITY_TYPE_HEAT_RATE, vorn::QuantityType::HeatRate);
COSIM_C_SAME(COSIM_QUANTITY_TYPE_HEAT_TRANSFER_COEFFICIENT,
             vorn::QuantityType::HeatTransferCoefficient);
COSIM_C_SAME(COSIM_QUANTITY_TYPE_CONVECTION_REFERENCE_TEMPERATURE,
             vorn::QuantityType::ConvectionReferenceTemperature);
COSIM_C_SAME(COSIM_QUANTITY_TYPE_MODE_SHAPE, vorn::QuantityType::ModeShape);

COSIM_C_SAME(COSIM_TENSOR_TYPE_SCALAR, vorn::TensorType::Scalar);
COSIM_C_SAME(COSIM_TENSOR_TYPE_VECTOR, vorn::TensorType::Vector);

COSIM_C_SAME(COSIM_LOCATION_NODE, vorn::Location::Node);
COSIM_C_SAME(COSIM_LOCATION_ELEMENT, vorn::Location::Element);

COSIM_C_SAME(COSIM_DATA_TYPE_REAL, cosim::DataType::Real);
COSIM_C_SAME(COSIM_DATA_TYPE_COMPLEX, cosim::DataType::Complex);
COSIM_C_SAME(COSIM_DATA_TYPE_INTEGER, cosim::DataType::Integer);
COSIM_C_SAME(COSIM_DATA_TYPE_LOGICAL, cosim::DataType::Logical);
COSIM_C_SAME(COSIM_DATA_TYPE_STRING, cosim::DataType::String);
COSIM_C_SAME(COSIM_DATA_TYPE_NONE, cosim::DataType::None);

// Sides also cross in both directions. The answer of cosim_get_source_side can be passed as the
// side of cosim_get_region_names, and sideArgument casts it unchecked. With the two numbers
// swapped, the query would answer for the other side without reporting an error.
COSIM_C_SAME(COSIM_INTERFACE_SIDE_ONE, vorn::InterfaceSide::One);
COSIM_C_SAME(COSIM_INTERFACE_SIDE_TWO, vorn::InterfaceSide::Two);

// Unrecognized is a value like the others here, so callers receive it with COSIM_OK.
COSIM_C_SAME(COSIM_FACE_ALIGNMENT_OPPOSITE_ORIENTATION, cosim::FaceAlignment::OppositeOrientation);
COSIM_C_SAME(COSIM_FACE_ALIGNMENT_UNRECOGNIZED, cosim::FaceAlignment::Unrecognized);
COSIM_C_SAME(COSIM_FACE_ALIGNMENT_SAME_ORIENTATION, cosim::FaceAlignment::SameOrientation);
COSIM_C_SAME(COSIM_FACE_ALIGNMENT_PROGRAM_CONTROLLED, cosim::FaceAlignment::ProgramControlled);

COSIM_C_SAME(COSIM_STABILIZATION_OPTION_PROGRAM_CONTROLLED,
             cosim::StabilizationOption::ProgramControlled);
COSIM_C_SAME(COSIM_STABILIZATION_OPTION_QUASI_NEWTON, cosim::StabilizationOption::QuasiNewton);
COSIM_C_SAME(COSIM_STABILIZATION_OPTION_NONE, cosim::StabilizationOption::None);
COSIM_C_SAME(COSIM_STABILIZATION_OPTION_AITKEN, cosim::StabilizationOption::Aitken);

COSIM_C_SAME(COSIM_RAMPING_OPTION_NONE, cosim::RampingOption::None);
COSIM_C_SAME(COSIM_RAMPING_OPTION_LINEAR, cosim::RampingOption::Linear);

COSIM_C_SAME(COSIM_MAPPING_TYPE_CONSERVATIVE, cosim::MappingType::Conservative);
COSIM_C_SAME(COSIM_MAPPING_TYPE_PROFILE_PRESERVING, cosim::MappingType::ProfilePreserving);

COSIM_C_SAME(COSIM_UNMAPPED_VALUE_OPTION_NEAREST_VALUE, cosim::UnmappedValueOption::NearestValue);
COSIM_C_SAME(COSIM_UNMAPPED_VALUE_OPTION_EXTRAPOLATION, cosim::UnmappedValueOption::Extrapolation);
COSIM_C_SAME(COSIM_UNMAPPED_VALUE_OPTION_AVERAGE, cosim::UnmappedValueOption::Average);

}  // namespace
