# Installs the build tree into a fresh prefix and asks the installed Python package one query.
# Usage: cmake -DBUILD_DIR=<build> -DPREFIX=<prefix> -DPYTHON=<python3> -DPYTHON_DIR=<dir>
#        -DEXAMPLE=<settings file> -P ImportInstalled.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "installing ${BUILD_DIR} into ${PREFIX} failed: ${result}")
endif()
foreach(file __init__.py __init__.pyi py.typed)
  if(NOT EXISTS ${PREFIX}/${PYTHON_DIR}/cosim_settings/${file})
    message(FATAL_ERROR "not installed: ${PYTHON_DIR}/cosim_settings/${file}")
  endif()
endforeach()
# The build tree must not be what answers: only the prefix is on the path.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH PYTHONPATH=${PREFIX}/${PYTHON_DIR}
          ${PYTHON} -c "import cosim_settings as cs; assert cs.__file__.startswith('${PREFIX}'), cs.__file__; cs.load('${EXAMPLE}'); print(cs.get_participant_names())"
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT output MATCHES "\\['Fluid', 'Structure'\\]")
  message(FATAL_ERROR "the installed package did not answer (${result}):\n${output}${errors}")
endif()
