# Builds and runs the consumer against an installed prefix with find_package.
# Usage: cmake -DPREFIX=<prefix> -DSOURCE=<consumer dir> -DBINARY=<dir> -DVERSION=<x.y.z>
#        -DGENERATOR=<generator> -DCXX=<compiler> -DCXX_FLAGS=<flags> -DLINKER_FLAGS=<flags>
#        [-DLANGUAGE=<C|CXX|Fortran>] [-DEXTRA=<cache entry>|...] -P ConsumeWithCMake.cmake
# CXX and CXX_FLAGS are the compiler and flags of LANGUAGE (default CXX); EXTRA are further
# -D entries for the consumer's configure step.
if(NOT DEFINED LANGUAGE)
  set(LANGUAGE CXX)
endif()
string(REPLACE "|" ";" extra "${EXTRA}")
list(TRANSFORM extra PREPEND "-D")
file(REMOVE_RECURSE ${BINARY})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_${LANGUAGE}_COMPILER=${CXX}
    -DCMAKE_${LANGUAGE}_FLAGS=${CXX_FLAGS} -DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}
    -DVORN_EXPECTED_VERSION=${VERSION} ${extra}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configuring the consumer against ${PREFIX} failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "building the consumer failed")
endif()
# Every program that the consumer project builds runs: "consumer", and "store" where it has one.
foreach(program consumer store)
  if(program STREQUAL "consumer" OR EXISTS ${BINARY}/${program})
    execute_process(COMMAND ${BINARY}/${program} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "the consumer's ${program} failed: ${result}")
    endif()
  endif()
endforeach()
