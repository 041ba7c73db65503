# The collective load of MPI jobs for C, in a shared library of its own beside the C interface,
# so that programs that do not use MPI never load it.
add_library(vorn_cosimulation_settings_c_mpi SHARED src/SettingsFilesOnAllRanks.cpp)
add_library(Vorn::CosimulationSettingsCMpi ALIAS vorn_cosimulation_settings_c_mpi)
target_include_directories(vorn_cosimulation_settings_c_mpi PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_compile_definitions(vorn_cosimulation_settings_c_mpi PRIVATE VORN_COSIM_C_MPI_BUILDING)
target_link_libraries(vorn_cosimulation_settings_c_mpi
  PUBLIC Vorn::CosimulationSettingsC MPI::MPI_C
  PRIVATE Vorn::SettingsLoaderMpi)
vorn_setup_shared_library(vorn_cosimulation_settings_c_mpi Vorn.CosimulationSettings.C.MPI
                          CosimulationSettingsCMpi)
set_target_properties(vorn_cosimulation_settings_c_mpi PROPERTIES INTERFACE_COMPILE_FEATURES "")
if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  target_link_options(vorn_cosimulation_settings_c_mpi PRIVATE
    "LINKER:--version-script=${CMAKE_CURRENT_SOURCE_DIR}/src/exports.map")
endif()

if(VORN_COSIM_INSTALL)
  install(TARGETS vorn_cosimulation_settings_c_mpi
    EXPORT VornCosimulationSettingsMpiTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
