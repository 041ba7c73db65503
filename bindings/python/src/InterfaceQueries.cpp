// Coupling interfaces, their sides, their mapping control and the settings library.

#include "Queries.h"

namespace cosim::python {

// Puts the queries about coupling interfaces on the module, along with those about the reference
// frames and instancings of the settings library. Most take an interface name, and many a side as
// well. A side goes through the enumeration caster, which takes an InterfaceSide member, its
// number or its setting string. This function must run before bindParticipantQueries, which adds a
// second form of get_region_discretization under the same name.
void bindInterfaceQueries(py::module_& m) {
  // Python sees these as keyword names, so changing one breaks callers that write side="One".
  const char* i = "interface_name";
  const char* s = "side";
  bindQuery(m, "get_interface_names", &getInterfaceNames, "getInterfaceNames",
            "The names of the interface directories, in ascending byte order.");
  bindQuery(m, "get_interface_display_name", &getInterfaceDisplayName, "getInterfaceDisplayName",
            "The interface's DisplayName. Raises NotFoundError when it is absent.", i);
  bindQuery(m, "get_participant_name", &getParticipantName, "getParticipantName",
            "The participant on 'side' (an InterfaceSide, 'One' or 'Two'). An unsupported side\n"
            "raises SettingNotAcceptedError before the tree is read.",
            i, s);
  bindQuery(m, "get_region_names", &getRegionNames, "getRegionNames",
            "The regions that 'side' couples, first one first.", i, s);
  // Only the first region counts, so a side that mixes surface and volume regions reports the
  // topology of whichever is listed first.
  bindQuery(m, "get_topology", &getTopology, "getTopology",
            "The topology of the first region of 'side'. Raises SettingNotAcceptedError when the\n"
            "side lists no region.",
            i, s);
  using OfSide = vorn::RegionDiscretizationType (*)(const std::string&, vorn::InterfaceSide);
  // The cast picks one of two C++ overloads, as the bare name would be ambiguous. pybind11 first
  // tries the forms without conversion, where a side must be a member, so the string 'One' names a
  // region here and not a side.
  bindQuery(m, "get_region_discretization", static_cast<OfSide>(&getRegionDiscretization),
            "getRegionDiscretization",
            "With an InterfaceSide (or a number) as second argument: the discretization of the\n"
            "first region of that side of the interface. A str second argument names a region.",
            i, s);
  // One server participant is enough: MECH-SRV on side Two makes it True whatever side One holds.
  bindQuery(m, "is_server_interface", &isServerInterface, "isServerInterface",
            "True when the participant of either side has a server type.", i);

  // An absent entry and an unknown string differ: the first raises, the second gives a member
  // whose 'setting' is None.
  bindQuery(m, "get_face_alignment", &getFaceAlignment, "getFaceAlignment",
            "The stored MappingControl/FaceAlignment; Unrecognized for an unknown string. Raises\n"
            "NotFoundError when it is absent.",
            i);
  bindQuery(m, "get_poor_intersection_threshold", &getPoorIntersectionThreshold,
            "getPoorIntersectionThreshold", "The stored MappingControl/PoorIntersectionThreshold.",
            i);
  bindQuery(m, "get_stop_if_poor_intersection", &getStopIfPoorIntersection,
            "getStopIfPoorIntersection", "The stored MappingControl/StopIfPoorIntersection.", i);
  bindQuery(m, "get_reference_frame_for_interface_side", &getReferenceFrameForInterfaceSide,
            "getReferenceFrameForInterfaceSide",
            "The reference frame of 'side'; 'GlobalReferenceFrame' when not set.", i, s);
  // An empty string means that no instancing is set, so test for it before passing the result to
  // get_instancing_instance_names().
  bindQuery(m, "get_instancing_for_interface_side", &getInstancingForInterfaceSide,
            "getInstancingForInterfaceSide",
            "The instancing of 'side'; the empty string when not set.", i, s);
  bindQuery(m, "get_reference_frame_names", &getReferenceFrameNames, "getReferenceFrameNames",
            "The reference frames that the settings library defines; empty when none.");
  bindQuery(m, "get_instancing_names", &getInstancingNames, "getInstancingNames",
            "The instancings that the settings library defines; empty when none.");
  bindQuery(
      m, "get_instancing_instance_names", &getInstancingInstanceNames, "getInstancingInstanceNames",
      "The InstanceNames of the instancing. Raises NotFoundError when absent.", "instancing_name");
}

}  // namespace cosim::python
