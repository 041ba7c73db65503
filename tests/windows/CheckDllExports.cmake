# Compares the export table of a DLL with a list of demangled names.
#   cmake -DOBJDUMP=... -DCXXFILT=... -DDLL=... "-DEXPECTED=<list file>;..." -DMODE=exact|includes
#         [-DFORBIDDEN=<regex>] [-DIMPORTS=<function>,...] -P CheckDllExports.cmake
# "exact": the DLL exports the listed names and nothing else; "includes": at least those.
# IMPORTS names system functions that the DLL must import, as a sign of code it must contain.
# Names are compared as the list writes them: std::string and vectors short, without the tag
# of the new string ABI.
foreach(required OBJDUMP CXXFILT DLL EXPECTED MODE)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "CheckDllExports: ${required} not given")
  endif()
endforeach()

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()

# The names follow the line "[Ordinal/Name Pointer] Table", one a line as "[ n] +base name",
# up to the first blank line.
string(FIND "${dump}" "[Ordinal/Name Pointer] Table" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${DLL} has no export table")
endif()
string(SUBSTRING "${dump}" ${start} -1 table)
string(REGEX REPLACE "\n[ \t]*\n.*" "" table "${table}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" rows "${table}")
set(mangled "")
foreach(row IN LISTS rows)
  string(REGEX REPLACE ".* ([^ ]+)$" "\\1" name "${row}")
  string(APPEND mangled "${name}\n")
endforeach()

get_filename_component(dllName ${DLL} NAME)
set(mangledFile ${CMAKE_CURRENT_BINARY_DIR}/${dllName}.exports)
file(WRITE ${mangledFile} "${mangled}")
execute_process(COMMAND ${CXXFILT} INPUT_FILE ${mangledFile} OUTPUT_VARIABLE demangled
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${CXXFILT} failed")
endif()
set(shortString "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >")
string(REPLACE "${shortString}" "std::string" demangled "${demangled}")
string(REPLACE "std::vector<std::string, std::allocator<std::string > >" "std::vector<std::string>"
       demangled "${demangled}")
string(REGEX REPLACE "std::vector<(int|double), std::allocator<(int|double)> >" "std::vector<\\1>"
       demangled "${demangled}")
string(REPLACE "[abi:cxx11]" "" demangled "${demangled}")
string(REGEX REPLACE "\n$" "" demangled "${demangled}")
string(REPLACE "\n" ";" actual "${demangled}")
list(SORT actual)

set(expected "")
foreach(list IN LISTS EXPECTED)
  file(STRINGS ${list} listed REGEX "^[^#]")
  list(APPEND expected ${listed})
endforeach()
list(SORT expected)

set(missing ${expected})
list(REMOVE_ITEM missing ${actual})
set(extra ${actual})
list(REMOVE_ITEM extra ${expected})

set(problems "")
foreach(name IN LISTS missing)
  string(APPEND problems "\n  not exported: ${name}")
endforeach()
if(MODE STREQUAL "exact")
  foreach(name IN LISTS extra)
    string(APPEND problems "\n  exported beyond the list: ${name}")
  endforeach()
endif()
if(DEFINED FORBIDDEN)
  foreach(name IN LISTS actual)
    if(name MATCHES "${FORBIDDEN}")
      string(APPEND problems "\n  must not be exported: ${name}")
    endif()
  endforeach()
endif()
if(DEFINED IMPORTS)
  string(REPLACE "," ";" imports "${IMPORTS}")
  foreach(name IN LISTS imports)
    if(NOT dump MATCHES "[ \t][0-9]+[ \t]+${name}\n")
      string(APPEND problems "\n  does not import ${name}")
    endif()
  endforeach()
endif()
list(LENGTH actual count)
if(problems)
  message(FATAL_ERROR "${DLL} (${count} exports):${problems}")
endif()
list(LENGTH expected listed)
message(STATUS "${DLL}: ${count} exports, the ${listed} listed among them")
