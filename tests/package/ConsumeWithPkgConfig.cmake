# Compiles and runs the consumer with the flags that the installed pkg-config file gives.
# Usage: cmake -DPKG_CONFIG=<pkg-config> -DPREFIX=<prefix> -DSOURCE=<consumer dir>
#        -DBINARY=<dir> -DVERSION=<x.y.z> -DCXX=<compiler> -DCXX_FLAGS=<flags>
#        -DLINKER_FLAGS=<flags> -P ConsumeWithPkgConfig.cmake
file(GLOB_RECURSE pcFile ${PREFIX}/*/pkgconfig/vorn-cosimulation-settings.pc)
if(NOT pcFile)
  message(FATAL_ERROR "no vorn-cosimulation-settings.pc under ${PREFIX}")
endif()
get_filename_component(pcDir ${pcFile} DIRECTORY)

# The file finds its prefix from where it lies, wherever the package was installed.
set(pkgConfig ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pcDir} ${PKG_CONFIG})
execute_process(COMMAND ${pkgConfig} --modversion vorn-cosimulation-settings
  OUTPUT_VARIABLE modversion OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT modversion STREQUAL VERSION)
  message(FATAL_ERROR "pkg-config gives version '${modversion}', expected ${VERSION}")
endif()
execute_process(COMMAND ${pkgConfig} --cflags --libs vorn-cosimulation-settings
  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "pkg-config knows no vorn-cosimulation-settings")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
separate_arguments(cxxFlags UNIX_COMMAND "${CXX_FLAGS}")
separate_arguments(linkerFlags UNIX_COMMAND "${LINKER_FLAGS}")

file(REMOVE_RECURSE ${BINARY})
file(MAKE_DIRECTORY ${BINARY})
execute_process(COMMAND ${CXX} ${cxxFlags} -DVORN_EXPECTED_VERSION="${VERSION}"
    ${SOURCE}/main.cpp -o ${BINARY}/consumer ${flags} ${linkerFlags}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "compiling the consumer with the pkg-config flags failed")
endif()

execute_process(COMMAND ${pkgConfig} --variable=libdir vorn-cosimulation-settings
  OUTPUT_VARIABLE libdir OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ${BINARY}/consumer
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the consumer failed: ${result}")
endif()
