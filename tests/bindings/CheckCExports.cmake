# Compares every symbol that a shared library defines for the dynamic linker with a list of
# C function names, one a line.
# Usage: cmake -DNM=<nm> -DLIBRARY=<library> -DEXPECTED=<list file> -P CheckCExports.cmake
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}: ${result}")
endif()
string(REPLACE "\n" ";" symbols "${symbols}")
set(exported "")
foreach(line IN LISTS symbols)
  if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] ([^ ]+)$")
    list(APPEND exported "${CMAKE_MATCH_1}")
  endif()
endforeach()
file(STRINGS ${EXPECTED} expected)

set(missing ${expected})
list(REMOVE_ITEM missing ${exported})
set(extra ${exported})
list(REMOVE_ITEM extra ${expected})
list(LENGTH expected expectedCount)
if(missing OR extra)
  list(JOIN missing "\n  " missingText)
  list(JOIN extra "\n  " extraText)
  message(FATAL_ERROR "${LIBRARY}: ${expectedCount} functions declared.\n"
    "Declared, not exported:\n  ${missingText}\nExported, not declared:\n  ${extraText}")
endif()
message(STATUS "${expectedCount} C functions exported, as declared")
