# Reads the description of the enumerations, include/cosim/Enumerations.def, for what is
# written from it outside C and C++: the Fortran constants and text functions and the C
# interface's exported names. Usable in a project and in script mode.

# vorn_enumerations(<description> <prefix>): sets <prefix>_TYPES, the C type of each
# enumeration in order, and <prefix>_VALUES_<C type>, its C enumerators as "NAME=number".
function(vorn_enumerations description prefix)
  file(READ ${description} text)
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "[ \n]+" " " text "${text}")
  string(REGEX REPLACE " ?, ?" ", " text "${text}")
  string(REGEX MATCHALL "COSIM_ENUMERATION\\( ?[^,]*, [^,]*, [^,]*,|COSIM_VALUE[A-Z_]*\\([^()]*\\)"
         rows "${text}")
  set(types "")
  set(type "")
  foreach(row IN LISTS rows)
    if(row MATCHES "^COSIM_ENUMERATION\\( ?(vorn|cosim), ([A-Za-z]+), (cosim_[a-z_]+),$")
      set(type ${CMAKE_MATCH_3})
      list(APPEND types ${type})
      set(values_${type} "")
    elseif(type AND row MATCHES "^COSIM_VALUE\\( ?[A-Za-z_][A-Za-z0-9_]*, (-?[0-9]+), (COSIM_[A-Z0-9_]+), \"[^\"]+\" ?\\)$")
      list(APPEND values_${type} "${CMAKE_MATCH_2}=${CMAKE_MATCH_1}")
    elseif(type AND row MATCHES "^COSIM_VALUE_WITHOUT_STRING\\( ?[A-Za-z_][A-Za-z0-9_]*, (-?[0-9]+), (COSIM_[A-Z0-9_]+) ?\\)$")
      list(APPEND values_${type} "${CMAKE_MATCH_2}=${CMAKE_MATCH_1}")
    else()
      message(FATAL_ERROR "${description}: cannot read ${row}")
    endif()
  endforeach()
  if(NOT types)
    message(FATAL_ERROR "${description}: no enumeration read")
  endif()
  set(${prefix}_TYPES "${types}" PARENT_SCOPE)
  foreach(type IN LISTS types)
    set(${prefix}_VALUES_${type} "${values_${type}}" PARENT_SCOPE)
  endforeach()
endfunction()

# vorn_enumeration_setting_functions(<description> <variable>): the C function that gives the
# setting string of each enumeration, cosim_<type>_setting, in order.
function(vorn_enumeration_setting_functions description variable)
  vorn_enumerations(${description} described)
  list(TRANSFORM described_TYPES APPEND _setting OUTPUT_VARIABLE functions)
  set(${variable} "${functions}" PARENT_SCOPE)
endfunction()
