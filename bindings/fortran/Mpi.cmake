# The module cosim_settings_mpi, the collective load of MPI jobs, in a shared library of its
# own over the C one, where MPI for Fortran (with mpi_f08) is found.
find_package(MPI COMPONENTS Fortran)
if(NOT MPI_Fortran_FOUND OR NOT MPI_Fortran_HAVE_F08_MODULE)
  message(STATUS "Fortran module cosim_settings_mpi: not built (no mpi_f08 found)")
  return()
endif()
add_library(vorn_cosimulation_settings_fortran_mpi SHARED CosimulationSettingsMpi.f90)
add_library(Vorn::CosimulationSettingsFortranMpi ALIAS vorn_cosimulation_settings_fortran_mpi)
set_target_properties(vorn_cosimulation_settings_fortran_mpi PROPERTIES
  Fortran_MODULE_DIRECTORY ${moduleDir})
target_link_libraries(vorn_cosimulation_settings_fortran_mpi PUBLIC
  Vorn::CosimulationSettingsFortran Vorn::CosimulationSettingsCMpi MPI::MPI_Fortran)
target_compile_options(vorn_cosimulation_settings_fortran_mpi PRIVATE
  $<$<Fortran_COMPILER_ID:GNU>:-std=f2008 -Wall -Wextra -pedantic>)
vorn_name_shared_library(vorn_cosimulation_settings_fortran_mpi
                         Vorn.CosimulationSettings.Fortran.MPI CosimulationSettingsFortranMpi)

if(VORN_COSIM_INSTALL)
  install(TARGETS vorn_cosimulation_settings_fortran_mpi
    EXPORT VornCosimulationSettingsFortranMpiTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES ${moduleDir}/cosim_settings_mpi.mod DESTINATION ${VORN_COSIM_FORTRAN_MODULE_DIR})
endif()
