# Reads the table of the queries, include/cosim/Queries.def, for the lists that are written
# from it: the Fortran module, the exported-symbol list and the fuzz dictionary. Usable in a
# project and in script mode.

# vorn_query_rows(<table> <variable>): the COSIM_QUERY rows of the table, comments and
# preprocessor lines dropped, one row a list element on one line.
function(vorn_query_rows table variable)
  file(READ ${table} text)
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "(^|\n)#[^\n]*" "\\1" text "${text}")
  string(REGEX REPLACE "[ \n]+" " " text "${text}")
  string(REGEX MATCHALL "COSIM_QUERY\\([^()]*(\\([^()]*\\)[^()]*)*\\)" rows "${text}")
  set(${variable} "${rows}" PARENT_SCOPE)
endfunction()

# vorn_query_fields(<row> <prefix>): sets <prefix>_FAMILY, _FUNCTION (the C function),
# _QUERY (the C++ query), _SHAPE (NONE, NAME, ...), _NAMES (the name parameters, a list),
# _INPUT (side, participant_type or empty), _ANSWER (VALUE, STRING or LIST) and _TYPE (the C
# type of a VALUE).
function(vorn_query_fields row prefix)
  if(NOT row MATCHES "^COSIM_QUERY\\(([A-Z]+), ([a-z_]+), ([A-Za-z]+), ([A-Z_]+)(\\(([a-z_, ]*)\\))?, ([A-Z]+)(\\(([a-z_ ]+)\\))?\\)$")
    message(FATAL_ERROR "Cannot read the query table's row ${row}")
  endif()
  set(${prefix}_FAMILY ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${prefix}_FUNCTION ${CMAKE_MATCH_2} PARENT_SCOPE)
  set(${prefix}_QUERY ${CMAKE_MATCH_3} PARENT_SCOPE)
  set(shape ${CMAKE_MATCH_4})
  set(${prefix}_SHAPE ${shape} PARENT_SCOPE)
  string(REPLACE " " "" names "${CMAKE_MATCH_6}")
  string(REPLACE "," ";" names "${names}")
  set(${prefix}_NAMES "${names}" PARENT_SCOPE)
  set(${prefix}_ANSWER ${CMAKE_MATCH_7} PARENT_SCOPE)
  set(${prefix}_TYPE "${CMAKE_MATCH_9}" PARENT_SCOPE)
  if(shape MATCHES "SIDE$")
    set(${prefix}_INPUT side PARENT_SCOPE)
  elseif(shape STREQUAL "PARTICIPANT_TYPE")
    set(${prefix}_INPUT participant_type PARENT_SCOPE)
  else()
    set(${prefix}_INPUT "" PARENT_SCOPE)
  endif()
endfunction()

# vorn_write_exported_queries(<table> <file>): the C++ queries as the demangler writes them,
# with std::string for the standard string type, one a line.
function(vorn_write_exported_queries table file)
  vorn_query_rows(${table} rows)
  set(text "# The queries that the shared library exports, written from ${table}.\n")
  foreach(row IN LISTS rows)
    vorn_query_fields("${row}" row)
    set(parameters "")
    foreach(name IN LISTS row_NAMES)
      list(APPEND parameters "std::string const&")
    endforeach()
    if(row_INPUT STREQUAL "side")
      list(APPEND parameters "vorn::InterfaceSide")
    elseif(row_INPUT STREQUAL "participant_type")
      list(APPEND parameters "cosim::ParticipantType")
    endif()
    list(JOIN parameters ", " parameters)
    string(APPEND text "cosim::${row_QUERY}(${parameters})\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
endfunction()
