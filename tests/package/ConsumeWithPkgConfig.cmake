# Compiles and runs the consumer with the flags that the installed pkg-config file gives.
# Usage: cmake -DPKG_CONFIG=<pkg-config> -DPREFIX=<prefix> -DSOURCE=<consumer dir>
#        -DBINARY=<dir> -DVERSION=<x.y.z> -DCXX=<compiler> -DCXX_FLAGS=<flags>
#        -DLINKER_FLAGS=<flags> [-DMODULE=<pkg-config module>] [-DMAIN=<source file>]
#        -P ConsumeWithPkgConfig.cmake
# MODULE defaults to the C++ library's, MAIN to main.cpp; CXX is the compiler of MAIN.
if(NOT DEFINED MODULE)
  set(MODULE vorn-cosimulation-settings)
endif()
if(NOT DEFINED MAIN)
  set(MAIN main.cpp)
endif()
file(GLOB_RECURSE pcFile ${PREFIX}/*/pkgconfig/${MODULE}.pc)
if(NOT pcFile)
  message(FATAL_ERROR "no ${MODULE}.pc under ${PREFIX}")
endif()
get_filename_component(pcDir ${pcFile} DIRECTORY)

# The file finds its prefix from where it lies, wherever the package was installed.
set(pkgConfig ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pcDir} ${PKG_CONFIG})
execute_process(COMMAND ${pkgConfig} --modversion ${MODULE}
  OUTPUT_VARIABLE modversion OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT modversion STREQUAL VERSION)
  message(FATAL_ERROR "pkg-config gives version '${modversion}', expected ${VERSION}")
endif()
execute_process(COMMAND ${pkgConfig} --cflags --libs ${MODULE}
  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "pkg-config knows no ${MODULE}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
separate_arguments(cxxFlags UNIX_COMMAND "${CXX_FLAGS}")
separate_arguments(linkerFlags UNIX_COMMAND "${LINKER_FLAGS}")

file(REMOVE_RECURSE ${BINARY})
file(MAKE_DIRECTORY ${BINARY})
# The consumer finds the libraries through the run path that the README shows, with no
# LD_LIBRARY_PATH.
execute_process(COMMAND ${pkgConfig} --variable=libdir ${MODULE}
  OUTPUT_VARIABLE libdir OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CXX} ${cxxFlags} -DVORN_EXPECTED_VERSION="${VERSION}"
    ${SOURCE}/${MAIN} -o ${BINARY}/consumer ${flags} ${linkerFlags} -Wl,-rpath,${libdir}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "compiling the consumer with the pkg-config flags failed")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${BINARY}/consumer
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the consumer failed: ${result}")
endif()
