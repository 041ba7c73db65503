"""Type stub of cosim_settings, generated from the module by tools/generate_stub.py."""

from enum import IntEnum
from os import PathLike
from typing import Any, Dict, List, Literal, Optional, Sequence, Union, overload

__version__: str

class AnalysisType(IntEnum):
    """The C++ enumeration AnalysisType, with its numbers; 'setting' is the member's setting string, which str() and format() give."""
    Steady = 0
    Transient = 1
    @property
    def setting(self) -> str: ...

class DataType(IntEnum):
    """The C++ enumeration DataType, with its numbers; 'setting' is the member's setting string, which str() and format() give."""
    Real = 0
    Complex = 1
    Integer = 2
    Logical = 3
    String = 4
    None_ = 5
    @property
    def setting(self) -> str: ...

class FaceAlignment(IntEnum):
    """The C++ enumeration FaceAlignment, with its numbers; 'setting' is the member's setting string, which str() and format() give."""
    OppositeOrientation = -1
    Unrecognized = 0
    SameOrientation = 1
    ProgramControlled = 10
    @property
    def setting(self) -> Optional[str]: ...

class InterfaceSide(IntEnum):
    """The C++ enumeration InterfaceSide, with its numbers; 'setting' is the member's setting string, which str() and format() give."""
    One = 1
    Two = 2
    @property
    def setting(self) -> str: ...

class Location(IntEnum):
    """The C++ enumeration Location, with its numbers; 'setting' is the member's setting string, which str() and format() give."""
    Node = 0
    Element = 1
    @property
    def setting(self) -> str: ...

class MappingType(IntEnum):
    """The C++ enumeration MappingType, with its numbers; 'setting' is the member's setting string, which str() and format() give."""
    Conservative = 0
    ProfilePreserving = 1
    @property
    def setting(self) -> str: ...

class ParticipantType(IntEnum):
    """The C++ enumeration ParticipantType, with its numbers; 'setting' is the member's setting string, which str() and format() give."""
    DEFAULT = 0
    ZEB = 1
    TARVEN = 2
    BROSK = 3
    ULMO = 4
    FMU = 5
    EXTERNALDATA = 6
    PELIN = 7
    DEFAULT_SRV = 8
    MECH_SRV = 9
    CFD_SRV = 10
    @property
    def setting(self) -> str: ...

class QuantityType(IntEnum):
    """The C++ enumeration QuantityType, with its numbers; 'setting' is the member's setting string, which str() and format() give."""
    Unspecified = 0
    Force = 1
    IncrementalDisplacement = 2
    Temperature = 3
    HeatRate = 4
    HeatTransferCoefficient = 5
    ConvectionReferenceTemperature = 6
    ModeShape = 7
    @property
    def setting(self) -> str: ...

class RampingOption(IntEnum):
    """The C++ enumeration RampingOption, with its numbers; 'setting' is the member's setting string, which str() and format() give."""
    None_ = 0
    Linear = 1
    @property
    def setting(self) -> str: ...

class RegionDiscretizationType(IntEnum):
    """The C++ enumeration RegionDiscretizationType, with its numbers; 'setting' is the member's setting string, which str() and format() give."""
    MeshRegion = 0
    PointCloudRegion = 1
    @property
    def setting(self) -> str: ...

class ResultsOption(IntEnum):
    """The C++ enumeration ResultsOption, with its numbers; 'setting' is the member's setting string, which str() and format() give."""
    ProgramControlled = 0
    Off = 1
    LastStep = 2
    EveryStep = 3
    StepInterval = 4
    LastIteration = 5
    EveryIteration = 6
    IterationInterval = 7
    @property
    def setting(self) -> str: ...

class StabilizationOption(IntEnum):
    """The C++ enumeration StabilizationOption, with its numbers; 'setting' is the member's setting string, which str() and format() give."""
    ProgramControlled = 0
    QuasiNewton = 1
    None_ = 2
    Aitken = 3
    @property
    def setting(self) -> str: ...

class TensorType(IntEnum):
    """The C++ enumeration TensorType, with its numbers; 'setting' is the member's setting string, which str() and format() give."""
    Scalar = 0
    Vector = 1
    @property
    def setting(self) -> str: ...

class Topology(IntEnum):
    """The C++ enumeration Topology, with its numbers; 'setting' is the member's setting string, which str() and format() give."""
    Surface = 2
    Volume = 3
    @property
    def setting(self) -> str: ...

class UnmappedValueOption(IntEnum):
    """The C++ enumeration UnmappedValueOption, with its numbers; 'setting' is the member's setting string, which str() and format() give."""
    NearestValue = 0
    Extrapolation = 1
    Average = 2
    @property
    def setting(self) -> str: ...

_SideLike = Union[InterfaceSide, Literal["One", "Two"], int]
_ParticipantTypeLike = Union[ParticipantType, str, int]
_SettingValue = Union[bool, int, float, str, Sequence[str], Sequence[int], Sequence[float]]

class CosimSettingsError(Exception):
    """Base of the errors of the settings tree and its queries. str() and 'message' are the
    library's message without the call stack; 'stack' is the call stack at the throw, one
    frame a line, where the store gives one (else empty); 'text' is all of it.
    """
    message: str
    stack: str
    text: str

class ArgumentTypeError(CosimSettingsError, TypeError):
    """An argument of a type that the function does not take, such as None as a value or
    bytes as a name.
    """

class ArgumentValueError(CosimSettingsError, ValueError):
    """An argument of the right type that the function does not take, such as a side 'one',
    an unknown participant type code or an empty key.
    """

class NotFoundError(CosimSettingsError, LookupError):
    """A key or directory that names nothing (Database::NotFound)."""

class SettingNotAcceptedError(CosimSettingsError, ValueError):
    """A setting string or side that the library does not accept (std::runtime_error)."""

class SettingsFileError(CosimSettingsError, ValueError):
    """A settings file, text or mapping that cannot be loaded; the tree is left as it was.
    'file', 'line' and 'column' place it ('line' and 'column' are None for a mapping),
    'pointer' is the JSON pointer of the refused member and 'reason' says why.
    """
    file: str
    line: Optional[int]
    column: Optional[int]
    pointer: str
    reason: str

class WrongTypeError(CosimSettingsError, TypeError):
    """A value of another type than the one asked for, or a write that the tree
    refuses (Database::WrongType).
    """

class SettingsFileSystemError(OSError, SettingsFileError):
    """A settings file that the file system does not let be opened or read: a
    SettingsFileError and an OSError, with 'errno', 'strerror' and 'filename'; 'line' and
    'column' are None.
    """

class SettingsFileNotFoundError(FileNotFoundError, SettingsFileError):
    """A settings file that does not exist: a SettingsFileError and a FileNotFoundError, with
    'errno', 'strerror' and 'filename'; 'line' and 'column' are None.
    """

def all_server_transfers() -> bool:
    """True when there is at least one coupling interface and every one is a server interface.

    Reads:
      /Settings/CouplingInterface (required)

    C++: cosim::allServerTransfers
    """

def children(path: str) -> Dict[str, str]:
    """The members directly under the directory 'path' (a link to one is followed), name to
    kind in ascending byte order: the stored type ('int', 'double', 'string', 'bool',
    'vector<string>', 'vector<int>', 'vector<double>'), 'Directory' (for a link that leads
    to one too) or 'link'. Raises NotFoundError when 'path' names no directory.

    C++: Database::getEntries
    """

def clear() -> None:
    """Empties the tree; afterwards only the root exists.

    C++: Database::clear
    """

def dump(path: Union[str, bytes, PathLike[str], PathLike[bytes]]) -> None:
    """Writes the whole tree as a settings file at 'path' (keys sorted, doubles exact), in
    full or not at all: a new file beside it takes its place once written (a device, a
    FIFO or a path to standard output is written in place instead). Raises
    SettingNotAcceptedError, writing nothing, for a tree that no file can hold, and
    OSError, leaving 'path' as it was, when the file system refuses. 'path' is taken as
    load() takes it.

    C++: vorn::writeSettingsFile
    """

def dumps() -> str:
    """The whole tree as the text of a settings file, as dump() writes it.

    C++: vorn::writeSettings
    """

def exists(key: str) -> bool:
    """True when 'key' names a value, link or directory.

    C++: Database::exists
    """

def get_analysis_type() -> AnalysisType:
    """The analysis type: Steady or Transient.

    Reads:
      /Settings/AnalysisType (required)

    C++: cosim::getAnalysisType
    """

def get_ascii_output_format() -> str:
    """The ASCII output format's name, unchecked.

    Reads:
      /Settings/OutputControl/AsciiOutput/Format (when absent: "Orkt")

    C++: cosim::getAsciiOutputFormat
    """

def get_ascii_output_option() -> ResultsOption:
    """The ASCII output option: Off, EveryStep or EveryIteration.

    Reads:
      /Settings/OutputControl/AsciiOutput/Option (when absent: Off)

    C++: cosim::getAsciiOutputOption
    """

def get_convergence_target(interface_name: str, transfer_name: str) -> float:
    """The transfer's ConvergenceTarget.

    Reads:
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/ConvergenceTarget (required; not read for a suppressed transfer)

    C++: cosim::getConvergenceTarget
    """

def get_data_type(participant_name: str, variable_name: str) -> DataType:
    """The variable's DataType.

    Reads:
      /Settings/CouplingParticipant/{participant}/Variable/{variable}/DataType (when absent: Real)

    C++: cosim::getDataType
    """

def get_end_time() -> float:
    """The stored EndTime.

    Reads:
      /Settings/EndTime (required; read only for a transient analysis)

    C++: cosim::getEndTime
    """

def get_face_alignment(interface_name: str) -> FaceAlignment:
    """The stored MappingControl/FaceAlignment; Unrecognized for an unknown string.

    Reads:
      /Settings/CouplingInterface/{interface}/MappingControl/FaceAlignment (required)

    C++: cosim::getFaceAlignment
    """

def get_harmonic_index(participant_name: str, variable_name: str) -> int:
    """The stored Attribute/Harmonic Index/IntegerValue.

    Reads:
      /Settings/CouplingParticipant/{participant}/Variable/{variable}/Attribute/Harmonic Index (when absent: harmonic index 0)
      /Settings/CouplingParticipant/{participant}/Variable/{variable}/Attribute/Harmonic Index/IntegerValue (required; read only when the variable has an "Attribute/Harmonic Index" directory)

    C++: cosim::getHarmonicIndex
    """

def get_initial_scalar_value(participant_name: str, variable_name: str) -> float:
    """The variable's InitialScalarValue.

    Reads:
      /Settings/CouplingParticipant/{participant}/Variable/{variable}/InitialScalarValue (required)

    C++: cosim::getInitialScalarValue
    """

def get_input_variable_names(participant_name: str, region_name: str) -> List[str]:
    """The region's InputVariables, as stored.

    Reads:
      /Settings/CouplingParticipant/{participant}/Region/{region}/InputVariables (required)

    C++: cosim::getInputVariableNames
    """

def get_instancing_for_interface_side(interface_name: str, side: _SideLike) -> str:
    """The instancing of the side; the empty string for none.

    Reads:
      /Settings/CouplingInterface/{interface}/Side{Side}Instancing (when absent: the empty string: no instancing)

    C++: cosim::getInstancingForInterfaceSide
    """

def get_instancing_instance_names(instancing_name: str) -> List[str]:
    """The InstanceNames of the instancing.

    Reads:
      /Settings/Library/Instancing/{instancing}/InstanceNames (required)

    C++: cosim::getInstancingInstanceNames
    """

def get_instancing_names() -> List[str]:
    """The instancings that the settings library defines.

    Reads:
      /Settings/Library/Instancing (when absent: no instancings)

    C++: cosim::getInstancingNames
    """

def get_interface_display_name(interface_name: str) -> str:
    """The interface's DisplayName.

    Reads:
      /Settings/CouplingInterface/{interface}/DisplayName (required)

    C++: cosim::getInterfaceDisplayName
    """

def get_interface_names() -> List[str]:
    """The names of the interface directories, in ascending byte order.

    Reads:
      /Settings/CouplingInterface (required)

    C++: cosim::getInterfaceNames
    """

def get_location(participant_name: str, variable_name: str) -> Location:
    """The variable's Location: Node or Element.

    Reads:
      /Settings/CouplingParticipant/{participant}/Variable/{variable}/Location (required)

    C++: cosim::getLocation
    """

def get_mapping_type(interface_name: str, transfer_name: str) -> MappingType:
    """The transfer's MappingType.

    Reads:
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/MappingType (required; not read for a suppressed transfer)

    C++: cosim::getMappingType
    """

def get_maximum_iterations() -> int:
    """0 when all interfaces are server interfaces, else 1 for an optimized one-way coupling, else the stored MaximumIterations taken as unsigned.

    Reads:
      /Settings/IsOptimizedOneWay (required)
      /Settings/MaximumIterations (required; read only when some interface has no server participant and the analysis is not an optimized one-way analysis)

    C++: cosim::getMaximumIterations
    """

def get_minimum_iterations() -> int:
    """As getMaximumIterations, with the stored MinimumIterations.

    Reads:
      /Settings/IsOptimizedOneWay (required)
      /Settings/MinimumIterations (required; read only when some interface has no server participant and the analysis is not an optimized one-way analysis)

    C++: cosim::getMinimumIterations
    """

def get_number_of_steps() -> int:
    """The stored NumberOfSteps, its int taken bit for bit as unsigned.

    Reads:
      /Settings/NumberOfSteps (required; read only for a transient analysis)

    C++: cosim::getNumberOfSteps
    """

def get_participant_analysis_type(participant_name: str) -> AnalysisType:
    """The participant's own ParticipantAnalysisType.

    Reads:
      /Settings/CouplingParticipant/{participant}/ParticipantAnalysisType (required)

    C++: cosim::getParticipantAnalysisType
    """

def get_participant_display_name(participant_name: str) -> str:
    """The participant's DisplayName.

    Reads:
      /Settings/CouplingParticipant/{participant}/DisplayName (required)

    C++: cosim::getParticipantDisplayName
    """

def get_participant_name(interface_name: str, side: _SideLike) -> str:
    """The participant on the side; an unsupported side is refused before the tree is read.

    Reads:
      /Settings/CouplingInterface/{interface}/Side{Side}Participant (required)

    C++: cosim::getParticipantName
    """

def get_participant_names() -> List[str]:
    """The names of the participant directories, in ascending byte order.

    Reads:
      /Settings/CouplingParticipant (required)

    C++: cosim::getParticipantNames
    """

def get_participant_region_names(participant_name: str) -> List[str]:
    """The names of the participant's regions; empty when it has no Region directory.

    Reads:
      /Settings/CouplingParticipant/{participant}/Region (when absent: no regions)

    C++: cosim::getParticipantRegionNames
    """

def get_participant_type(participant_name: str) -> ParticipantType:
    """The participant's ParticipantType; an unknown type code is refused.

    Reads:
      /Settings/CouplingParticipant/{participant}/ParticipantType (required)

    C++: cosim::getParticipantType
    """

def get_poor_intersection_threshold(interface_name: str) -> float:
    """The stored MappingControl/PoorIntersectionThreshold.

    Reads:
      /Settings/CouplingInterface/{interface}/MappingControl/PoorIntersectionThreshold (required)

    C++: cosim::getPoorIntersectionThreshold
    """

def get_quantity_type(participant_name: str, variable_name: str) -> QuantityType:
    """The variable's QuantityType; an absent or unknown one is refused.

    Reads:
      /Settings/CouplingParticipant/{participant}/Variable/{variable}/QuantityType (required)

    C++: cosim::getQuantityType
    """

def get_ramping_option(interface_name: str, transfer_name: str) -> RampingOption:
    """The transfer's RampingOption; None in an optimized one-way analysis.

    Reads:
      /Settings/IsOptimizedOneWay (required)
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/RampingOption (when absent: None; not read for a suppressed transfer nor in an optimized one-way analysis)

    C++: cosim::getRampingOption
    """

def get_reference_frame_for_interface_side(interface_name: str, side: _SideLike) -> str:
    """The reference frame of the side.

    Reads:
      /Settings/CouplingInterface/{interface}/Side{Side}ReferenceFrame (when absent: "GlobalReferenceFrame")

    C++: cosim::getReferenceFrameForInterfaceSide
    """

def get_reference_frame_names() -> List[str]:
    """The reference frames that the settings library defines.

    Reads:
      /Settings/Library/ReferenceFrame (when absent: no reference frames)

    C++: cosim::getReferenceFrameNames
    """

@overload
def get_region_discretization(interface_name: str, side: Union[InterfaceSide, int]) -> RegionDiscretizationType:
    """The discretization of the first region of the side of the interface.

    Reads:
      /Settings/CouplingInterface/{interface}/Side{Side}Participant (required)
      /Settings/CouplingInterface/{interface}/Side{Side}Regions (required)
      /Settings/CouplingParticipant/{participant}/Region/{region}/RegionDiscretizationType (required)

    C++: cosim::getRegionDiscretization
    """

@overload
def get_region_discretization(participant_name: str, region_name: str) -> RegionDiscretizationType:
    """The region's RegionDiscretizationType: Mesh Region or Point Cloud Region.

    Reads:
      /Settings/CouplingParticipant/{participant}/Region/{region}/RegionDiscretizationType (required)

    C++: cosim::getRegionDiscretization
    """

def get_region_display_name(participant_name: str, region_name: str) -> str:
    """The region's DisplayName.

    Reads:
      /Settings/CouplingParticipant/{participant}/Region/{region}/DisplayName (required)

    C++: cosim::getRegionDisplayName
    """

def get_region_names(interface_name: str, side: _SideLike) -> List[str]:
    """The regions that the side couples, first one first.

    Reads:
      /Settings/CouplingInterface/{interface}/Side{Side}Regions (required)

    C++: cosim::getRegionNames
    """

def get_region_topology(participant_name: str, region_name: str) -> Topology:
    """The region's Topology: Surface or Volume.

    Reads:
      /Settings/CouplingParticipant/{participant}/Region/{region}/Topology (required)

    C++: cosim::getRegionTopology
    """

def get_relaxation_factor(interface_name: str, transfer_name: str) -> float:
    """The transfer's RelaxationFactor; 1.0 in an optimized one-way analysis.

    Reads:
      /Settings/IsOptimizedOneWay (required)
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/RelaxationFactor (required; not read for a suppressed transfer nor in an optimized one-way analysis)

    C++: cosim::getRelaxationFactor
    """

def get_results_option() -> ResultsOption:
    """When results are written.

    Reads:
      /Settings/OutputControl/Results/Option (when absent: ProgramControlled)

    C++: cosim::getResultsOption
    """

def get_source_side(interface_name: str, transfer_name: str) -> InterfaceSide:
    """The side opposite the target side.

    Reads:
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/TargetSide (required; not read for a suppressed transfer)

    C++: cosim::getSourceSide
    """

def get_stabilization_option(interface_name: str, transfer_name: str) -> StabilizationOption:
    """The transfer's Stabilization/Option; None in an optimized one-way analysis.

    Reads:
      /Settings/IsOptimizedOneWay (required)
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/Stabilization/Option (when absent: None; not read for a suppressed transfer nor in an optimized one-way analysis)

    C++: cosim::getStabilizationOption
    """

def get_stop_if_poor_intersection(interface_name: str) -> bool:
    """The stored MappingControl/StopIfPoorIntersection.

    Reads:
      /Settings/CouplingInterface/{interface}/MappingControl/StopIfPoorIntersection (required)

    C++: cosim::getStopIfPoorIntersection
    """

def get_target_side(interface_name: str, transfer_name: str) -> InterfaceSide:
    """The side that receives the variable (TargetSide: One or Two).

    Reads:
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/TargetSide (required; not read for a suppressed transfer)

    C++: cosim::getTargetSide
    """

def get_tensor_type(participant_name: str, variable_name: str) -> TensorType:
    """The variable's TensorType.

    Reads:
      /Settings/CouplingParticipant/{participant}/Variable/{variable}/TensorType (when absent: Scalar)

    C++: cosim::getTensorType
    """

def get_topology(interface_name: str, side: _SideLike) -> Topology:
    """The topology of the side's first region; a side without regions is refused.

    Reads:
      /Settings/CouplingInterface/{interface}/Side{Side}Participant (required)
      /Settings/CouplingInterface/{interface}/Side{Side}Regions (required)
      /Settings/CouplingParticipant/{participant}/Region/{region}/Topology (required)

    C++: cosim::getTopology
    """

def get_transfer_display_name(interface_name: str, transfer_name: str) -> str:
    """The transfer's DisplayName.

    Reads:
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/DisplayName (required; not read for a suppressed transfer)

    C++: cosim::getTransferDisplayName
    """

def get_transfer_names(interface_name: str) -> List[str]:
    """The names of the interface's transfers whose Suppress is false, in ascending byte order; a transfer without Suppress fails the whole listing.

    Reads:
      /Settings/CouplingInterface/{interface}/DataTransfer (required)
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/Suppress (required)

    C++: cosim::getTransferNames
    """

def get_unmapped_value_option(interface_name: str, transfer_name: str) -> UnmappedValueOption:
    """The transfer's UnmappedValueOption.

    Reads:
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/UnmappedValueOption (when absent: Nearest Value; not read for a suppressed transfer)

    C++: cosim::getUnmappedValueOption
    """

def get_variable_display_name(participant_name: str, variable_name: str) -> str:
    """The variable's DisplayName.

    Reads:
      /Settings/CouplingParticipant/{participant}/Variable/{variable}/DisplayName (required)

    C++: cosim::getVariableDisplayName
    """

def get_variable_name(interface_name: str, transfer_name: str, side: _SideLike) -> str:
    """The variable on the side: TargetVariable on the target side; on the other side SourceVariable, or for an expression transfer the target variable + "_source".

    Reads:
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/TargetSide (required; not read for a suppressed transfer)
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/TargetVariable (required; not read for a suppressed transfer)
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/SourceVariable (required; not read for a suppressed transfer nor for an expression transfer)
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/Option (optional; not read for a suppressed transfer)

    C++: cosim::getVariableName
    """

def has_follower_force(interface_name: str) -> bool:
    """True when any listed transfer of the interface is a follower force.

    Reads:
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/Suppress (required)
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/TargetSide (required; not read for a suppressed transfer)
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/TargetVariable (required; not read for a suppressed transfer)

    C++: cosim::hasFollowerForce
    """

def is_conservative_intensive_mapping(interface_name: str, transfer_name: str) -> bool:
    """For a conservative transfer, whether the interface's MappingControl/ConservativeIntensive asks for the intensive variant: On, or ProgramControlled with a follower force on the interface.

    Reads:
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/MappingType (required; not read for a suppressed transfer)
      /Settings/CouplingInterface/{interface}/MappingControl/ConservativeIntensive (when absent: ProgramControlled; read only for a conservative transfer)

    C++: cosim::isConservativeIntensiveMapping
    """

def is_coupled_stabilization(interface_name: str, transfer_name: str) -> bool:
    """The transfer's Stabilization/CoupleWithGlobalStabilization.

    Reads:
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/Stabilization/CoupleWithGlobalStabilization (when absent: true; not read for a suppressed transfer)

    C++: cosim::isCoupledStabilization
    """

def is_displacement_transfer(interface_name: str, transfer_name: str) -> bool:
    """True when the transfer has a DisplacementType, whatever its value.

    Reads:
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/DisplacementType (when absent: not a displacement transfer; not read for a suppressed transfer)

    C++: cosim::isDisplacementTransfer
    """

def is_end_time_based() -> bool:
    """For a transient analysis the stored EndTimeBased; false for a steady one.

    Reads:
      /Settings/AnalysisType (required)
      /Settings/EndTimeBased (required; read only for a transient analysis)

    C++: cosim::isEndTimeBased
    """

def is_extensive(participant_name: str, variable_name: str) -> bool:
    """The variable's IsExtensive.

    Reads:
      /Settings/CouplingParticipant/{participant}/Variable/{variable}/IsExtensive (when absent: false)

    C++: cosim::isExtensive
    """

def is_fmu(participant_name: str) -> bool:
    """True when the participant's type is FMU.

    Reads:
      /Settings/CouplingParticipant/{participant}/ParticipantType (required)

    C++: cosim::isFMU
    """

def is_follower_force(interface_name: str, transfer_name: str) -> bool:
    """True when the target-side variable is FDNS.

    Reads:
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/TargetSide (required; not read for a suppressed transfer)
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/TargetVariable (required; not read for a suppressed transfer)

    C++: cosim::isFollowerForce
    """

def is_iterations_only() -> bool:
    """The stored IterationsOnly: only coupling iterations are run.

    Reads:
      /Settings/IterationsOnly (required)

    C++: cosim::isIterationsOnly
    """

def is_mesh_import_on_initialization() -> bool:
    """False as soon as a ULMO participant runs a transient analysis; otherwise the stored AnalysisControl/MeshImportOnInitialization.

    Reads:
      /Settings/CouplingParticipant (required)
      /Settings/CouplingParticipant/{participant}/ParticipantType (required)
      /Settings/CouplingParticipant/{participant}/ParticipantAnalysisType (required)
      /Settings/AnalysisControl/MeshImportOnInitialization (when absent: true; overridden to false by a ULMO participant with a transient analysis)

    C++: cosim::isMeshImportOnInitialization
    """

def is_optimized_one_way() -> bool:
    """The stored IsOptimizedOneWay.

    Reads:
      /Settings/IsOptimizedOneWay (required)

    C++: cosim::isOptimizedOneWay
    """

def is_quasi_newton(interface_name: str, transfer_name: str) -> bool:
    """True when the stabilisation option is Quasi-Newton.

    Reads:
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/Stabilization/Option (when absent: None; not read for a suppressed transfer nor in an optimized one-way analysis)

    C++: cosim::isQuasiNewton
    """

def is_server_interface(interface_name: str) -> bool:
    """True when the participant of either side has a server type.

    Reads:
      /Settings/CouplingInterface/{interface}/Side{Side}Participant (required)
      /Settings/CouplingParticipant/{participant}/ParticipantType (required)

    C++: cosim::isServerInterface
    """

def is_server_participant(participant_type: _ParticipantTypeLike) -> bool:
    """True for the server types DEFAULT-SRV, MECH-SRV and CFD-SRV; the participant type is a type code such as MECH-SRV or its number.

    C++: cosim::isServerParticipant
    """

def is_steady() -> bool:
    """True for a steady analysis.

    Reads:
      /Settings/AnalysisType (required)

    C++: cosim::isSteady
    """

def is_tarven_or_brosk_and_using_new_apis(participant_name: str) -> bool:
    """True for a TARVEN or BROSK participant whose UseNewAPIs is true.

    Reads:
      /Settings/CouplingParticipant/{participant}/ParticipantType (required)
      /Settings/CouplingParticipant/{participant}/UseNewAPIs (when absent: false: the participant uses the old programming interfaces; read only for the types TARVEN and BROSK)

    C++: cosim::isTarvenOrBroskAndUsingNewAPIs
    """

def is_tarven_or_brosk_and_using_old_apis(participant_name: str) -> bool:
    """True for a TARVEN or BROSK participant whose UseNewAPIs is false or absent.

    Reads:
      /Settings/CouplingParticipant/{participant}/ParticipantType (required)
      /Settings/CouplingParticipant/{participant}/UseNewAPIs (when absent: false: the participant uses the old programming interfaces; read only for the types TARVEN and BROSK)

    C++: cosim::isTarvenOrBroskAndUsingOldAPIs
    """

def is_transfer_expression(interface_name: str, transfer_name: str) -> bool:
    """True when Option is UsingExpression; false for any other value.

    Reads:
      /Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/Option (when absent: not an expression transfer; not read for a suppressed transfer)

    C++: cosim::isTransferExpression
    """

def is_transient() -> bool:
    """True for a transient analysis.

    Reads:
      /Settings/AnalysisType (required)

    C++: cosim::isTransient
    """

def is_variable_on_elements(participant_name: str, variable_name: str) -> bool:
    """True when the variable lives on elements.

    Reads:
      /Settings/CouplingParticipant/{participant}/Variable/{variable}/Location (when absent: error for getLocation; false for the two location flags)

    C++: cosim::isVariableOnElements
    """

def is_variable_on_nodes(participant_name: str, variable_name: str) -> bool:
    """True when the variable lives on nodes.

    Reads:
      /Settings/CouplingParticipant/{participant}/Variable/{variable}/Location (when absent: error for getLocation; false for the two location flags)

    C++: cosim::isVariableOnNodes
    """

def link(key: str, target: str) -> None:
    """Stores at 'key' a link to the absolute key 'target', which need not exist yet.

    C++: Database::link
    """

def load(path: Union[str, bytes, PathLike[str], PathLike[bytes]]) -> None:
    """Replaces the settings tree with the settings file at 'path' ('-' reads standard
    input). Raises SettingsFileError, leaving the tree as it was, when the file cannot be
    read or is refused. 'path' is a str, bytes or os.PathLike, as open() takes it; one
    with a null byte raises ValueError.

    C++: vorn::loadSettingsFile
    """

def load_dict(settings: Dict[str, Any]) -> None:
    """As load(), from a dict in the settings-file form: {'Settings': {...}}, nested dicts
    as directories, {'$link': '/absolute/key'} as a link, and the same values and
    refusals as a settings file. An enumeration member stands for its setting string.
    A refusal raises SettingsFileError with file '<dict>' and the JSON pointer.

    C++: vorn::loadSettings
    """

def loads(text: str, source_name: str = ...) -> None:
    """As load(), from the text of a settings file; 'source_name' names it in errors.

    C++: vorn::loadSettings
    """

def mkdir(key: str) -> None:
    """Creates the directory 'key' and its missing parents.

    C++: Database::mkdir
    """

def remove(key: str) -> None:
    """Removes the value, link or whole directory at 'key'; nothing happens where it is
    absent.

    C++: Database::remove
    """

def set(key: str, value: _SettingValue) -> None:
    """Stores 'value' at 'key', creating missing directories and replacing a value or link
    there: bool as bool, int as int (32 bits), float as double, str as string, an
    enumeration member as its setting string, and a list (or tuple) of str, of int, or
    of numbers with at least one float as the vector of that type; the empty list is a
    vector of strings. A number follows the settings file's number rule: at a key that
    the catalogue holds as a real an int is stored as a double, and at an integer key a
    float without a fraction as an int. Anything else raises ArgumentTypeError (a list
    mixing str and numbers, a bool or a nested list in a list) or ArgumentValueError (an
    int beyond 32 bits at any other key, an empty key).

    C++: Database::set
    """

def to_dict() -> Dict[str, Any]:
    """The whole tree as a dict in the settings-file form, as load_dict() takes it: links
    as {'$link': key}, doubles as float, ints as int.
    """
