# vorn_mpi_sanitizer_environment(TEST): under AddressSanitizer, what MPI allocates and keeps
# to the end of the process is not counted as our leaks: its components stay loaded and the
# stacks are walked in full, so that the suppressions of lsan.supp match.
function(vorn_mpi_sanitizer_environment name)
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[a-z,]*address")
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION
      "ASAN_OPTIONS=string_append::fast_unwind_on_malloc=0"
      "LSAN_OPTIONS=set:suppressions=${PROJECT_SOURCE_DIR}/tests/mpi/lsan.supp:print_suppressions=0"
      "OMPI_MCA_mca_base_component_disable_dlclose=set:1")
  endif()
endfunction()
