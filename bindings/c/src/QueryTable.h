// The 71 settings queries of the C interface, one row each:
//   COSIM_C_QUERY(C function, C++ query of namespace cosim, arguments, answer)
// Arguments: NONE, NAME(n), NAMES(n, m), NAME_SIDE(n), NAMES_SIDE(n, m), PARTICIPANT_TYPE;
// each n is a name parameter, and a side or participant type follows the names.
// Answer: VALUE(C type), STRING (a caller's buffer) or LIST (a cosim_list).
// The includer defines COSIM_C_QUERY; no include guard, so that it can expand the table again.

// Analysis type and stepping.
COSIM_C_QUERY(cosim_get_analysis_type, getAnalysisType, NONE, VALUE(cosim_analysis_type))
COSIM_C_QUERY(cosim_is_steady, isSteady, NONE, VALUE(bool))
COSIM_C_QUERY(cosim_is_transient, isTransient, NONE, VALUE(bool))
COSIM_C_QUERY(cosim_is_end_time_based, isEndTimeBased, NONE, VALUE(bool))
COSIM_C_QUERY(cosim_get_end_time, getEndTime, NONE, VALUE(double))
COSIM_C_QUERY(cosim_get_number_of_steps, getNumberOfSteps, NONE, VALUE(unsigned int))
COSIM_C_QUERY(cosim_is_iterations_only, isIterationsOnly, NONE, VALUE(bool))
COSIM_C_QUERY(cosim_is_optimized_one_way, isOptimizedOneWay, NONE, VALUE(bool))
// Iteration limits and server transfers.
COSIM_C_QUERY(cosim_all_server_transfers, allServerTransfers, NONE, VALUE(bool))
COSIM_C_QUERY(cosim_get_maximum_iterations, getMaximumIterations, NONE, VALUE(unsigned int))
COSIM_C_QUERY(cosim_get_minimum_iterations, getMinimumIterations, NONE, VALUE(unsigned int))
// Output control.
COSIM_C_QUERY(cosim_get_results_option, getResultsOption, NONE, VALUE(cosim_results_option))
COSIM_C_QUERY(cosim_get_ascii_output_option, getAsciiOutputOption, NONE,
              VALUE(cosim_results_option))
COSIM_C_QUERY(cosim_get_ascii_output_format, getAsciiOutputFormat, NONE, STRING)
// Mesh import on initialization.
COSIM_C_QUERY(cosim_is_mesh_import_on_initialization, isMeshImportOnInitialization, NONE,
              VALUE(bool))
// Participants.
COSIM_C_QUERY(cosim_get_participant_names, getParticipantNames, NONE, LIST)
COSIM_C_QUERY(cosim_get_participant_display_name, getParticipantDisplayName, NAME(participant_name),
              STRING)
COSIM_C_QUERY(cosim_get_participant_type, getParticipantType, NAME(participant_name),
              VALUE(cosim_participant_type))
COSIM_C_QUERY(cosim_get_participant_analysis_type, getParticipantAnalysisType,
              NAME(participant_name), VALUE(cosim_analysis_type))
COSIM_C_QUERY(cosim_get_participant_region_names, getParticipantRegionNames, NAME(participant_name),
              LIST)
COSIM_C_QUERY(cosim_is_server_participant, isServerParticipant, PARTICIPANT_TYPE, VALUE(bool))
COSIM_C_QUERY(cosim_is_fmu, isFMU, NAME(participant_name), VALUE(bool))
COSIM_C_QUERY(cosim_is_tarven_or_brosk_and_using_new_apis, isTarvenOrBroskAndUsingNewAPIs,
              NAME(participant_name), VALUE(bool))
COSIM_C_QUERY(cosim_is_tarven_or_brosk_and_using_old_apis, isTarvenOrBroskAndUsingOldAPIs,
              NAME(participant_name), VALUE(bool))
// Regions.
COSIM_C_QUERY(cosim_get_region_display_name, getRegionDisplayName,
              NAMES(participant_name, region_name), STRING)
COSIM_C_QUERY(cosim_get_region_topology, getRegionTopology, NAMES(participant_name, region_name),
              VALUE(cosim_topology))
COSIM_C_QUERY(cosim_get_region_discretization, getRegionDiscretization,
              NAMES(participant_name, region_name), VALUE(cosim_region_discretization_type))
// Variables.
COSIM_C_QUERY(cosim_get_variable_display_name, getVariableDisplayName,
              NAMES(participant_name, variable_name), STRING)
COSIM_C_QUERY(cosim_get_quantity_type, getQuantityType, NAMES(participant_name, variable_name),
              VALUE(cosim_quantity_type))
COSIM_C_QUERY(cosim_get_location, getLocation, NAMES(participant_name, variable_name),
              VALUE(cosim_location))
COSIM_C_QUERY(cosim_is_variable_on_nodes, isVariableOnNodes, NAMES(participant_name, variable_name),
              VALUE(bool))
COSIM_C_QUERY(cosim_is_variable_on_elements, isVariableOnElements,
              NAMES(participant_name, variable_name), VALUE(bool))
COSIM_C_QUERY(cosim_get_tensor_type, getTensorType, NAMES(participant_name, variable_name),
              VALUE(cosim_tensor_type))
COSIM_C_QUERY(cosim_get_data_type, getDataType, NAMES(participant_name, variable_name),
              VALUE(cosim_data_type))
COSIM_C_QUERY(cosim_is_extensive, isExtensive, NAMES(participant_name, variable_name), VALUE(bool))
COSIM_C_QUERY(cosim_get_harmonic_index, getHarmonicIndex, NAMES(participant_name, variable_name),
              VALUE(int))
COSIM_C_QUERY(cosim_get_initial_scalar_value, getInitialScalarValue,
              NAMES(participant_name, variable_name), VALUE(double))
COSIM_C_QUERY(cosim_get_input_variable_names, getInputVariableNames,
              NAMES(participant_name, region_name), LIST)
// Interfaces.
COSIM_C_QUERY(cosim_get_interface_names, getInterfaceNames, NONE, LIST)
COSIM_C_QUERY(cosim_get_interface_display_name, getInterfaceDisplayName, NAME(interface_name),
              STRING)
COSIM_C_QUERY(cosim_get_participant_name, getParticipantName, NAME_SIDE(interface_name), STRING)
COSIM_C_QUERY(cosim_get_region_names, getRegionNames, NAME_SIDE(interface_name), LIST)
COSIM_C_QUERY(cosim_get_topology, getTopology, NAME_SIDE(interface_name), VALUE(cosim_topology))
COSIM_C_QUERY(cosim_get_region_discretization_of_side, getRegionDiscretization,
              NAME_SIDE(interface_name), VALUE(cosim_region_discretization_type))
COSIM_C_QUERY(cosim_is_server_interface, isServerInterface, NAME(interface_name), VALUE(bool))
// Interface mapping control, reference frames and instancing.
COSIM_C_QUERY(cosim_get_face_alignment, getFaceAlignment, NAME(interface_name),
              VALUE(cosim_face_alignment))
COSIM_C_QUERY(cosim_get_poor_intersection_threshold, getPoorIntersectionThreshold,
              NAME(interface_name), VALUE(double))
COSIM_C_QUERY(cosim_get_stop_if_poor_intersection, getStopIfPoorIntersection, NAME(interface_name),
              VALUE(bool))
COSIM_C_QUERY(cosim_get_reference_frame_for_interface_side, getReferenceFrameForInterfaceSide,
              NAME_SIDE(interface_name), STRING)
COSIM_C_QUERY(cosim_get_instancing_for_interface_side, getInstancingForInterfaceSide,
              NAME_SIDE(interface_name), STRING)
COSIM_C_QUERY(cosim_get_reference_frame_names, getReferenceFrameNames, NONE, LIST)
COSIM_C_QUERY(cosim_get_instancing_names, getInstancingNames, NONE, LIST)
COSIM_C_QUERY(cosim_get_instancing_instance_names, getInstancingInstanceNames,
              NAME(instancing_name), LIST)
// Transfer listing and identity.
COSIM_C_QUERY(cosim_get_transfer_names, getTransferNames, NAME(interface_name), LIST)
COSIM_C_QUERY(cosim_get_transfer_display_name, getTransferDisplayName,
              NAMES(interface_name, transfer_name), STRING)
COSIM_C_QUERY(cosim_get_target_side, getTargetSide, NAMES(interface_name, transfer_name),
              VALUE(cosim_interface_side))
COSIM_C_QUERY(cosim_get_source_side, getSourceSide, NAMES(interface_name, transfer_name),
              VALUE(cosim_interface_side))
COSIM_C_QUERY(cosim_get_variable_name, getVariableName, NAMES_SIDE(interface_name, transfer_name),
              STRING)
COSIM_C_QUERY(cosim_is_transfer_expression, isTransferExpression,
              NAMES(interface_name, transfer_name), VALUE(bool))
COSIM_C_QUERY(cosim_is_displacement_transfer, isDisplacementTransfer,
              NAMES(interface_name, transfer_name), VALUE(bool))
COSIM_C_QUERY(cosim_is_follower_force, isFollowerForce, NAMES(interface_name, transfer_name),
              VALUE(bool))
COSIM_C_QUERY(cosim_has_follower_force, hasFollowerForce, NAME(interface_name), VALUE(bool))
// Transfer convergence and stabilization.
COSIM_C_QUERY(cosim_get_convergence_target, getConvergenceTarget,
              NAMES(interface_name, transfer_name), VALUE(double))
COSIM_C_QUERY(cosim_get_ramping_option, getRampingOption, NAMES(interface_name, transfer_name),
              VALUE(cosim_ramping_option))
COSIM_C_QUERY(cosim_get_relaxation_factor, getRelaxationFactor,
              NAMES(interface_name, transfer_name), VALUE(double))
COSIM_C_QUERY(cosim_get_stabilization_option, getStabilizationOption,
              NAMES(interface_name, transfer_name), VALUE(cosim_stabilization_option))
COSIM_C_QUERY(cosim_is_quasi_newton, isQuasiNewton, NAMES(interface_name, transfer_name),
              VALUE(bool))
COSIM_C_QUERY(cosim_is_coupled_stabilization, isCoupledStabilization,
              NAMES(interface_name, transfer_name), VALUE(bool))
// Transfer mapping options.
COSIM_C_QUERY(cosim_get_mapping_type, getMappingType, NAMES(interface_name, transfer_name),
              VALUE(cosim_mapping_type))
COSIM_C_QUERY(cosim_get_unmapped_value_option, getUnmappedValueOption,
              NAMES(interface_name, transfer_name), VALUE(cosim_unmapped_value_option))
COSIM_C_QUERY(cosim_is_conservative_intensive_mapping, isConservativeIntensiveMapping,
              NAMES(interface_name, transfer_name), VALUE(bool))
