# The submodule cosim_settings.mpi and its extension _mpi, where MPI was found: a module of
# its own, so that importing the package never loads MPI.
set(mpiPackageFiles cosim_settings/mpi.py cosim_settings/_mpi.pyi)
foreach(file IN LISTS mpiPackageFiles)
  configure_file(${file} ${CMAKE_CURRENT_BINARY_DIR}/${file} COPYONLY)
endforeach()
pybind11_add_module(cosim_settings_mpi MODULE src/SettingsOnAllRanks.cpp)
target_link_libraries(cosim_settings_mpi PRIVATE Vorn::SettingsLoaderMpi)
vorn_setup_target(cosim_settings_mpi)
set_target_properties(cosim_settings_mpi PROPERTIES
  OUTPUT_NAME _mpi
  LIBRARY_OUTPUT_DIRECTORY ${VORN_PYTHON_PACKAGE_DIR})
# In pip's build the submodule's Python files go with it, since only then is it there.
if(VORN_COSIM_PYTHON_BUNDLE_DIR)
  set_target_properties(cosim_settings_mpi PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${VORN_COSIM_PYTHON_BUNDLE_DIR}
    BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN")
  add_custom_command(TARGET cosim_settings_mpi POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/cosim_settings/mpi.py
            ${CMAKE_CURRENT_SOURCE_DIR}/cosim_settings/_mpi.pyi ${VORN_COSIM_PYTHON_BUNDLE_DIR})
  add_dependencies(cosim_settings_bundle cosim_settings_mpi)
endif()
if(VORN_COSIM_INSTALL)
  set_target_properties(cosim_settings_mpi PROPERTIES INSTALL_RPATH "$ORIGIN/${toLibraries}")
  install(TARGETS cosim_settings_mpi
    LIBRARY DESTINATION ${VORN_COSIM_PYTHON_INSTALL_DIR}/cosim_settings)
  install(FILES ${mpiPackageFiles} DESTINATION ${VORN_COSIM_PYTHON_INSTALL_DIR}/cosim_settings)
endif()

# The test under mpirun, where the MPI tests are built and mpi4py is found.
if(COMMAND vorn_add_mpi_test)
  execute_process(COMMAND ${Python3_EXECUTABLE} -c "import mpi4py"
    RESULT_VARIABLE noMpi4py OUTPUT_QUIET ERROR_QUIET)
  if(noMpi4py EQUAL 0)
    vorn_add_mpi_test(mpi.Python ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/mpi/mpi_test.py)
    set_property(TEST mpi.Python APPEND PROPERTY ENVIRONMENT
                 "PYTHONPATH=${PROJECT_BINARY_DIR}/bindings/python")
  else()
    add_test(NAME mpi.PythonSkipped COMMAND ${CMAKE_COMMAND} -E echo
             "skipped: mpi4py not found for ${Python3_EXECUTABLE} (Debian: python3-mpi4py)")
    set_tests_properties(mpi.PythonSkipped PROPERTIES SKIP_REGULAR_EXPRESSION "skipped: ")
  endif()
endif()
