// The data transfers of an interface: identity, convergence, stabilisation and mapping.

#include "Queries.h"

namespace cosim::python {

// Offers the questions about an interface's data transfers to Python by handing each C++ query to
// bindQuery, which deduces the argument and result types from the function pointer. Nothing is
// computed or kept here: a Python call goes straight to the C++ query. The strings after a row's
// summary name the parameters in the order in which the query takes them, and the build stops when
// their number differs from the parameter count. They also serve as Python keywords, so renaming
// one breaks callers that pass it by keyword.
void bindTransferQueries(py::module_& m) {
  const char* i = "interface_name";
  const char* t = "transfer_name";
  bindQuery(m, "get_transfer_names", &getTransferNames, "getTransferNames",
            "The names of the interface's transfers whose Suppress is false, in ascending byte\n"
            "order. A transfer without Suppress fails the whole listing.",
            i);
  bindQuery(m, "get_transfer_display_name", &getTransferDisplayName, "getTransferDisplayName",
            "The transfer's DisplayName.", i, t);
  bindQuery(m, "get_target_side", &getTargetSide, "getTargetSide",
            "The side that receives the variable (TargetSide: One or Two).", i, t);
  bindQuery(m, "get_source_side", &getSourceSide, "getSourceSide",
            "The side opposite the target side.", i, t);
  // The only row with a third parameter, hence the literal in place of a shared name. For an
  // expression transfer whose target variable is FDNS, the name on the source side is FDNS_source.
  bindQuery(m, "get_variable_name", &getVariableName, "getVariableName",
            "The variable on 'side': TargetVariable on the target side; on the other side\n"
            "SourceVariable, or for an expression transfer the target variable + '_source'.",
            i, t, "side");
  // Absence and a different option give the same False, so this answer alone does not tell them
  // apart.
  bindQuery(m, "is_transfer_expression", &isTransferExpression, "isTransferExpression",
            "True when Option is UsingExpression; False when absent or any other value.", i, t);
  bindQuery(m, "is_displacement_transfer", &isDisplacementTransfer, "isDisplacementTransfer",
            "True when the transfer has a DisplacementType, whatever its value.", i, t);
  bindQuery(m, "is_follower_force", &isFollowerForce, "isFollowerForce",
            "True when the target-side variable is FDNS.", i, t);
  bindQuery(m, "has_follower_force", &hasFollowerForce, "hasFollowerForce",
            "True when any listed transfer of the interface is a follower force.", i);

  bindQuery(m, "get_convergence_target", &getConvergenceTarget, "getConvergenceTarget",
            "The transfer's ConvergenceTarget. Raises NotFoundError when it is absent.", i, t);
  // The member is spelt with a trailing underscore because None is a reserved word in Python.
  bindQuery(m, "get_ramping_option", &getRampingOption, "getRampingOption",
            "The transfer's RampingOption; None_ when absent or in an optimized one-way analysis.",
            i, t);
  bindQuery(m, "get_relaxation_factor", &getRelaxationFactor, "getRelaxationFactor",
            "The transfer's RelaxationFactor; 1.0 in an optimized one-way analysis.", i, t);
  bindQuery(m, "get_stabilization_option", &getStabilizationOption, "getStabilizationOption",
            "The transfer's Stabilization/Option; None_ when absent or in an optimized one-way\n"
            "analysis.",
            i, t);
  bindQuery(m, "is_quasi_newton", &isQuasiNewton, "isQuasiNewton",
            "True when the stabilisation option is QuasiNewton.", i, t);
  bindQuery(m, "is_coupled_stabilization", &isCoupledStabilization, "isCoupledStabilization",
            "The transfer's Stabilization/CoupleWithGlobalStabilization; True when absent.", i, t);

  bindQuery(m, "get_mapping_type", &getMappingType, "getMappingType",
            "The transfer's MappingType. Raises NotFoundError when it is absent.", i, t);
  bindQuery(m, "get_unmapped_value_option", &getUnmappedValueOption, "getUnmappedValueOption",
            "The transfer's UnmappedValueOption; NearestValue when absent.", i, t);
  // The setting belongs to the interface, not to the transfer. Under ProgramControlled, one
  // follower force is therefore enough to give True for the other conservative transfers of that
  // interface as well.
  bindQuery(m, "is_conservative_intensive_mapping", &isConservativeIntensiveMapping,
            "isConservativeIntensiveMapping",
            "For a conservative transfer, whether the interface's\n"
            "MappingControl/ConservativeIntensive asks for the intensive variant: On, or\n"
            "ProgramControlled (the default) with a follower force on the interface.",
            i, t);
}

}  // namespace cosim::python
