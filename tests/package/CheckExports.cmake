# Compares the functions that a shared library exports from namespace cosim, and its instances
# of the typed lookup Database::find<T>, with lists.
# Usage: cmake -DNM=<nm> -DLIBRARY=<library> "-DEXPECTED=<list file>;..." -P CheckExports.cmake
foreach(variable NM LIBRARY EXPECTED)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "CheckExports.cmake needs -D${variable}=...")
  endif()
endforeach()

execute_process(COMMAND ${NM} -D --defined-only -C ${LIBRARY}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}: ${result}")
endif()

# The demangler spells out the string type and tags the new ABI; the list does neither.
string(REPLACE "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >"
  "std::string" symbols "${symbols}")
string(REPLACE "std::vector<std::string, std::allocator<std::string > >" "std::vector<std::string>"
  symbols "${symbols}")
string(REPLACE "[abi:cxx11]" "" symbols "${symbols}")
string(REPLACE ";" "\\;" symbols "${symbols}")
string(REPLACE "\n" ";" symbols "${symbols}")

set(exported "")
set(unexpected "")
foreach(line IN LISTS symbols)
  if(NOT line MATCHES "^[0-9a-fA-F]+ ([A-Za-z]) (.*)$")
    continue()
  endif()
  set(kind "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  if((kind STREQUAL "T" AND name MATCHES "^cosim::") OR
     (kind MATCHES "^[TW]$" AND name MATCHES "^[^ ]+ const& Database::find<"))
    list(APPEND exported "${name}")
  elseif(name MATCHES "cosim::|Database::|typeName<")
    # Internal functions and the typed lookup's cached names stay inside the library.
    list(APPEND unexpected "${kind} ${name}")
  endif()
endforeach()

set(expected "")
foreach(list IN LISTS EXPECTED)
  file(STRINGS ${list} listed REGEX "^[^#]")
  list(APPEND expected ${listed})
endforeach()

set(missing "")
foreach(name IN LISTS expected)
  list(FIND exported "${name}" position)
  if(position EQUAL -1)
    list(APPEND missing "${name}")
  endif()
endforeach()
foreach(name IN LISTS exported)
  list(FIND expected "${name}" position)
  if(position EQUAL -1)
    list(APPEND unexpected "T ${name}")
  endif()
endforeach()

list(LENGTH expected expectedCount)
list(LENGTH exported exportedCount)
if(missing OR unexpected OR NOT expectedCount EQUAL exportedCount)
  list(JOIN missing "\n  " missingText)
  list(JOIN unexpected "\n  " unexpectedText)
  message(FATAL_ERROR "${LIBRARY}: ${exportedCount} functions exported, "
    "${expectedCount} listed in ${EXPECTED}.\nNot exported:\n  ${missingText}\n"
    "Exported but not listed:\n  ${unexpectedText}")
endif()
message(STATUS "${exportedCount} queries and typed lookups exported, as listed")
