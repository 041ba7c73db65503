#pragma once
// The name of the Python package that the module's classes belong to.

namespace cosim::python {

/// As Python prints the classes and errors: cosim_settings.ParticipantType.
inline constexpr const char* kPackageName = "cosim_settings";

}  // namespace cosim::python
