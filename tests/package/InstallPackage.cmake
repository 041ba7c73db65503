# Installs a build tree into a fresh prefix and checks the files that users rely on.
# Usage: cmake -DBUILD_DIR=<build> -DPREFIX=<prefix> -DFILES=<path>|<path>|...
#        [-DINSTALLED_COMMAND=<path> -DEXAMPLE=<settings file>] -P InstallPackage.cmake
# FILES and INSTALLED_COMMAND are relative to PREFIX. INSTALLED_COMMAND, the installed
# cosim-settings, is run on EXAMPLE with no LD_LIBRARY_PATH: it must find the installed
# libraries by itself.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "installing ${BUILD_DIR} into ${PREFIX} failed: ${result}")
endif()

string(REPLACE "|" ";" files "${FILES}")
set(missing "")
foreach(file IN LISTS files)
  if(NOT EXISTS ${PREFIX}/${file})
    list(APPEND missing "${file}")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " missingText)
  message(FATAL_ERROR "not installed under ${PREFIX}:\n  ${missingText}")
endif()

# The libraries' internal headers never leave the source tree: the query library's, and the
# store's index, directory, read-ahead and memory pool.
file(GLOB_RECURSE internal ${PREFIX}/include/access/* ${PREFIX}/include/*/Settings.h
  ${PREFIX}/include/*/TypeName.h ${PREFIX}/include/*/SettingsPaths.h
  ${PREFIX}/include/vorn/kernel/* ${PREFIX}/include/*/Store*.h ${PREFIX}/include/*/DatabaseTable.h)
if(internal)
  message(FATAL_ERROR "internal headers installed: ${internal}")
endif()

if(INSTALLED_COMMAND)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH
                          ${PREFIX}/${INSTALLED_COMMAND} query ${EXAMPLE} getAnalysisType
    OUTPUT_VARIABLE output ERROR_VARIABLE error RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT output MATCHES "Transient")
    message(FATAL_ERROR
      "the installed ${INSTALLED_COMMAND} did not run (${result}):\n${output}${error}")
  endif()
endif()
