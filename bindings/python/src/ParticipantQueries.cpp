// Participants, their regions and their variables.

#include "Queries.h"

namespace cosim::python {

// Puts the queries about participants on the module, followed by those about their regions and
// variables. Regions and variables are looked up within a participant, so their queries take the
// participant name first and the region or variable name second. What happens when an entry is
// absent differs from query to query: some raise NotFoundError, others fall back to a default.
// Callers cannot carry the behaviour of one over to the next.
void bindParticipantQueries(py::module_& m) {
  const char* p = "participant_name";
  bindQuery(m, "get_participant_names", &getParticipantNames, "getParticipantNames",
            "The names of the participant directories, in ascending byte order.");
  bindQuery(m, "get_participant_display_name", &getParticipantDisplayName,
            "getParticipantDisplayName",
            "The participant's DisplayName. Raises NotFoundError when it is absent.", p);
  bindQuery(m, "get_participant_type", &getParticipantType, "getParticipantType",
            "The participant's ParticipantType. Raises SettingNotAcceptedError for an unknown\n"
            "type code.",
            p);
  bindQuery(m, "get_participant_analysis_type", &getParticipantAnalysisType,
            "getParticipantAnalysisType", "The participant's own ParticipantAnalysisType.", p);
  bindQuery(m, "get_participant_region_names", &getParticipantRegionNames,
            "getParticipantRegionNames",
            "The names of the participant's regions; empty when it has no Region directory.", p);
  // Unlike its neighbours this one takes a type and not a participant name. Pass it the result of
  // get_participant_type(); a participant's name is refused unless it happens to be a type code.
  bindQuery(m, "is_server_participant", &isServerParticipant, "isServerParticipant",
            "True for the server types DEFAULT-SRV, MECH-SRV and CFD-SRV. 'participant_type' is\n"
            "a ParticipantType, a number or a type code such as 'MECH-SRV'.",
            "participant_type");
  bindQuery(m, "is_fmu", &isFMU, "isFMU", "True when the participant's type is FMU.", p);
  // Not the negation of the query below: for a participant of any other type both are False. For a
  // TARVEN or BROSK participant exactly one is True, and an absent UseNewAPIs counts as the old
  // APIs.
  bindQuery(m, "is_tarven_or_brosk_and_using_new_apis", &isTarvenOrBroskAndUsingNewAPIs,
            "isTarvenOrBroskAndUsingNewAPIs",
            "True for a TARVEN or BROSK participant whose UseNewAPIs is true (false when absent).",
            p);
  bindQuery(m, "is_tarven_or_brosk_and_using_old_apis", &isTarvenOrBroskAndUsingOldAPIs,
            "isTarvenOrBroskAndUsingOldAPIs",
            "True for a TARVEN or BROSK participant whose UseNewAPIs is false or absent.", p);

  const char* r = "region_name";
  bindQuery(m, "get_region_display_name", &getRegionDisplayName, "getRegionDisplayName",
            "The region's DisplayName. Raises NotFoundError when it is absent.", p, r);
  bindQuery(m, "get_region_topology", &getRegionTopology, "getRegionTopology",
            "The region's Topology. Raises SettingNotAcceptedError for a string other than\n"
            "Surface or Volume.",
            p, r);
  // The side form of getRegionDiscretization is bound with the interfaces; a str second
  // argument is a region, as in C++.
  using OfRegion = vorn::RegionDiscretizationType (*)(const std::string&, const std::string&);
  // Joins the side form under the same Python name. A member as second argument matches the side
  // form and a str matches this one, both before any conversion is tried. A plain number matches
  // neither at first and then reaches the side form, which was registered earlier.
  bindQuery(m, "get_region_discretization", static_cast<OfRegion>(&getRegionDiscretization),
            "getRegionDiscretization",
            "The region's RegionDiscretizationType: 'Mesh Region' or 'Point Cloud Region'.", p, r);

  const char* v = "variable_name";
  bindQuery(m, "get_variable_display_name", &getVariableDisplayName, "getVariableDisplayName",
            "The variable's DisplayName. Raises NotFoundError when it is absent.", p, v);
  // Absence raises SettingNotAcceptedError here, not the NotFoundError that get_location() gives,
  // so a handler for NotFoundError alone misses it.
  bindQuery(m, "get_quantity_type", &getQuantityType, "getQuantityType",
            "The variable's QuantityType. Raises SettingNotAcceptedError when it is absent and\n"
            "for an unknown string.",
            p, v);
  bindQuery(m, "get_location", &getLocation, "getLocation",
            "The variable's Location: Node or Element. Raises NotFoundError when absent.", p, v);
  // Without a Location this query and the next are both False, so a False here does not prove that
  // the variable lives on elements. Use get_location() where a missing entry has to be noticed.
  bindQuery(m, "is_variable_on_nodes", &isVariableOnNodes, "isVariableOnNodes",
            "True when the variable lives on nodes; False when Location is absent.", p, v);
  bindQuery(m, "is_variable_on_elements", &isVariableOnElements, "isVariableOnElements",
            "True when the variable lives on elements; False when Location is absent.", p, v);
  // A default hides a missing entry: a variable without TensorType and DataType reads as a real
  // scalar, the same as one that stores both.
  bindQuery(m, "get_tensor_type", &getTensorType, "getTensorType",
            "The variable's TensorType; Scalar when absent.", p, v);
  bindQuery(m, "get_data_type", &getDataType, "getDataType",
            "The variable's DataType; Real when absent.", p, v);
  bindQuery(m, "is_extensive", &isExtensive, "isExtensive",
            "The variable's IsExtensive; False when absent.", p, v);
  // The default hangs on the Harmonic Index entry as a whole, so a result of 0 may be stored or
  // may mean that the variable has no such attribute.
  bindQuery(m, "get_harmonic_index", &getHarmonicIndex, "getHarmonicIndex",
            "The stored Attribute/Harmonic Index/IntegerValue; 0 when Attribute/Harmonic Index\n"
            "is absent.",
            p, v);
  bindQuery(m, "get_initial_scalar_value", &getInitialScalarValue, "getInitialScalarValue",
            "The variable's InitialScalarValue. Raises NotFoundError when it is absent.", p, v);
  // Bound with the region name, since the list of inputs belongs to a region of the participant
  // and not to a variable.
  bindQuery(m, "get_input_variable_names", &getInputVariableNames, "getInputVariableNames",
            "The region's InputVariables, as stored. Raises NotFoundError when absent.", p, r);
}

}  // namespace cosim::python
