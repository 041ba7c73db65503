# Installs headers, the libraries, the pkg-config files and the CMake package
# VornCosimulationSettings.
include(CMakePackageConfigHelpers)

set(VORN_COSIM_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/VornCosimulationSettings)

# One export set a component of the package: Cxx (the store and the queries), C, Fortran and
# Loader, so that a project asks only for what its languages use.
install(TARGETS vorn_kernel vorn_cosimulation_settings
  EXPORT VornCosimulationSettingsCxxTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS vorn_cosimulation_settings_c
  EXPORT VornCosimulationSettingsCTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/kernel/include/vorn DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The MPI header goes only with the library that it declares.
set(VORN_COSIM_MPI_HEADER_PATTERN "")
if(NOT TARGET vorn_cosimulation_settings_c_mpi)
  set(VORN_COSIM_MPI_HEADER_PATTERN PATTERN "CosimulationSettingsMpiC.h" EXCLUDE)
endif()
# With the descriptions of the enumerations and of the queries, which the C and C++ headers
# expand.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/cosim DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h" PATTERN "Enumerations.def" PATTERN "Queries.def" ${VORN_COSIM_MPI_HEADER_PATTERN})
install(FILES ${PROJECT_BINARY_DIR}/include/cosim/Version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/cosim)

# The example set-ups that the README's snippets read, run from the documentation folder.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
  FILES_MATCHING PATTERN "*.json")

# Each component's targets file, where the build has its library: component|library. The
# collective load of MPI jobs (Mpi, FortranMpi) is found by the package only where its users'
# CMake finds MPI too.
set(VORN_COSIM_COMPONENTS Cxx C)
foreach(optional IN ITEMS Fortran|vorn_cosimulation_settings_fortran Loader|vorn_settings_loader
                          Mpi|vorn_settings_loader_mpi
                          FortranMpi|vorn_cosimulation_settings_fortran_mpi)
  string(REPLACE "|" ";" optional "${optional}")
  list(GET optional 1 library)
  if(TARGET ${library})
    list(GET optional 0 component)
    list(APPEND VORN_COSIM_COMPONENTS ${component})
  endif()
endforeach()
foreach(component IN LISTS VORN_COSIM_COMPONENTS)
  install(EXPORT VornCosimulationSettings${component}Targets
    NAMESPACE Vorn::
    DESTINATION ${VORN_COSIM_CMAKE_DIR})
  export(EXPORT VornCosimulationSettings${component}Targets
    NAMESPACE Vorn::
    FILE ${PROJECT_BINARY_DIR}/VornCosimulationSettings${component}Targets.cmake)
endforeach()

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VornCosimulationSettingsConfig.cmake.in
  ${PROJECT_BINARY_DIR}/VornCosimulationSettingsConfig.cmake
  INSTALL_DESTINATION ${VORN_COSIM_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VornCosimulationSettingsConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/VornCosimulationSettingsConfig.cmake
  ${PROJECT_BINARY_DIR}/VornCosimulationSettingsConfigVersion.cmake
  DESTINATION ${VORN_COSIM_CMAKE_DIR})

# The prefix is found from where the .pc file lies, so an installed tree can be moved.
file(RELATIVE_PATH VORN_COSIM_PC_TO_PREFIX "${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig"
     "${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "/$" "" VORN_COSIM_PC_TO_PREFIX "${VORN_COSIM_PC_TO_PREFIX}")
# One file for C++ callers, one for C callers (no C++ flags), one for Fortran callers.
set(VORN_COSIM_PC_FILES vorn-cosimulation-settings vorn-cosimulation-settings-c)
if(TARGET vorn_cosimulation_settings_fortran)
  list(APPEND VORN_COSIM_PC_FILES vorn-cosimulation-settings-fortran)
endif()
foreach(pcName IN LISTS VORN_COSIM_PC_FILES)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pcName}.pc.in ${PROJECT_BINARY_DIR}/${pcName}.pc
                 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pcName}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
