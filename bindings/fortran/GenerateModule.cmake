# Writes the Fortran module from its template, the table of queries, the enumerations'
# description and the C header's status codes, so that they never disagree.
# Usage: cmake -DTABLE=<Queries.def> -DENUMERATIONS=<Enumerations.def>
#        -DHEADER=<CosimulationSettingsC.h> -DTEMPLATE=<.f90.in> -DOUTPUT=<.f90>
#        -P GenerateModule.cmake
foreach(variable TABLE ENUMERATIONS HEADER TEMPLATE OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "GenerateModule.cmake needs -D${variable}=...")
  endif()
endforeach()

# The status codes "COSIM_NAME = number" of the header, then every enumerator of the
# description; for each enumeration, the function that gives its values' setting strings.
file(STRINGS ${HEADER} statusLines REGEX "^ *COSIM_[A-Z_]+ = -?[0-9]+")
set(constants "")
foreach(line IN LISTS statusLines)
  string(REGEX MATCH "COSIM_[A-Z_]+ = -?[0-9]+" pair "${line}")
  string(REPLACE " = " "=" pair "${pair}")
  list(APPEND constants "${pair}")
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/VornEnumerations.cmake)
vorn_enumerations(${ENUMERATIONS} described)
set(FORTRAN_SETTINGS "")
set(FORTRAN_SETTING_INTERFACES "")
set(FORTRAN_SETTING_PUBLIC "")
foreach(type IN LISTS described_TYPES)
  list(APPEND constants ${described_VALUES_${type}})
  string(REGEX REPLACE "^cosim_" "" what "${type}")
  string(REPLACE "_" " " what "${what}")
  string(APPEND FORTRAN_SETTING_INTERFACES
    "    function c_${type}_setting(value) &\n"
    "        bind(c, name=\"${type}_setting\") result(text)\n"
    "      import :: c_int, c_ptr\n      integer(c_int), value :: value\n"
    "      type(c_ptr) :: text\n    end function c_${type}_setting\n\n")
  string(APPEND FORTRAN_SETTINGS
    "  !> The setting string of the ${what} \"value\"; empty for a number that names none.\n"
    "  function ${type}_setting(value) result(text)\n"
    "    integer(cosim_enum_kind), intent(in) :: value\n"
    "    character(:), allocatable :: text\n"
    "    text = c_string(c_${type}_setting(int(value, c_int)))\n"
    "  end function ${type}_setting\n\n")
  string(APPEND FORTRAN_SETTING_PUBLIC "  public :: ${type}_setting\n")
endforeach()
set(FORTRAN_ENUMERATORS "")
foreach(pair IN LISTS constants)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 value)
  string(APPEND FORTRAN_ENUMERATORS
    "  integer(cosim_enum_kind), parameter, public :: ${name} = ${value}\n")
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/VornQueryTable.cmake)
vorn_query_rows(${TABLE} rows)

set(FORTRAN_PUBLIC "")
set(FORTRAN_INTERFACES "")
set(FORTRAN_QUERIES "")
foreach(row IN LISTS rows)
  vorn_query_fields("${row}" row)
  set(function ${row_FUNCTION})
  set(names ${row_NAMES})
  set(answerKind ${row_ANSWER})
  set(answerType "${row_TYPE}")

  # Inputs: the names, then a side or a participant type.
  set(inputs ${names})
  set(cDeclarations "")
  set(fDeclarations "")
  set(cArguments "")
  foreach(name IN LISTS names)
    string(APPEND cDeclarations "      character(kind=c_char), intent(in) :: ${name}(*)\n")
    string(APPEND fDeclarations "    character(*), intent(in) :: ${name}\n")
    list(APPEND cArguments "c_text(${name})")
  endforeach()
  set(enumInput "${row_INPUT}")
  if(enumInput)
    list(APPEND inputs ${enumInput})
    string(APPEND cDeclarations "      integer(c_int), value :: ${enumInput}\n")
    string(APPEND fDeclarations "    integer(cosim_enum_kind), intent(in) :: ${enumInput}\n")
    list(APPEND cArguments "int(${enumInput}, c_int)")
  endif()

  # The answer: its C out-parameters, the Fortran result and how the one becomes the other.
  set(body "")
  if(answerKind STREQUAL "STRING")
    set(cOutputs buffer size length)
    string(APPEND cDeclarations "      character(kind=c_char), intent(out) :: buffer(*)\n"
                                "      integer(c_size_t), value :: size\n"
                                "      integer(c_size_t), intent(out) :: length\n")
    set(result "    character(:), allocatable :: answer\n")
    set(locals "    character(kind=c_char, len=:), allocatable :: buffer\n"
               "    integer(c_size_t) :: length\n    integer(c_int) :: code\n")
    list(APPEND cArguments buffer "len(buffer, c_size_t)" length)
    list(JOIN cArguments ", &\n          " callArguments)
    set(body "    allocate(character(kind=c_char, len=64) :: buffer)\n    do\n"
             "      code = c_${function}(${callArguments})\n"
             "      if (.not. grown(buffer, code, length)) exit\n    end do\n"
             "    answer = answer_text(buffer, code, length)\n    call finish(code, status)\n")
  elseif(answerKind STREQUAL "LIST")
    set(cOutputs list)
    string(APPEND cDeclarations "      type(c_ptr), intent(out) :: list\n")
    set(result "    type(cosim_string), allocatable :: answer(:)\n")
    set(locals "    type(c_ptr) :: list\n    integer(c_int) :: code\n")
    list(APPEND cArguments list)
    list(JOIN cArguments ", &\n          " callArguments)
    set(body "    list = c_null_ptr\n    code = c_${function}(${callArguments})\n"
             "    call take_list(list, code, answer)\n    call finish(code, status)\n")
  else()
    set(cOutputs answer)
    if(answerType STREQUAL "bool")
      set(cType "logical(c_bool)")
      set(fType "logical")
      set(initial ".false.")
      set(conversion "logical(raw)")
    elseif(answerType STREQUAL "double")
      set(cType "real(c_double)")
      set(fType "real(c_double)")
      set(initial "0")
      set(conversion "raw")
    elseif(answerType STREQUAL "int")
      set(cType "integer(c_int)")
      set(fType "integer(c_int)")
      set(initial "0")
      set(conversion "raw")
    elseif(answerType STREQUAL "unsigned int")
      set(cType "integer(c_int)")
      set(fType "integer(int64)")
      set(initial "0")
      set(conversion "unsigned_value(raw)")
    elseif(answerType MATCHES "^cosim_")
      set(cType "integer(c_int)")
      set(fType "integer(cosim_enum_kind)")
      set(initial "0")
      set(conversion "raw")
    else()
      message(FATAL_ERROR "GenerateModule.cmake: no Fortran type for ${answerType}")
    endif()
    string(APPEND cDeclarations "      ${cType}, intent(out) :: answer\n")
    set(result "    ${fType} :: answer\n")
    set(locals "    ${cType} :: raw\n")
    list(APPEND cArguments raw)
    list(JOIN cArguments ", &\n          " callArguments)
    set(body "    raw = ${initial}\n    call finish(c_${function}(${callArguments}), status)\n"
             "    answer = ${conversion}\n")
  endif()
  string(JOIN "" result ${result})
  string(JOIN "" locals ${locals})
  string(JOIN "" body ${body})
  string(JOIN "" cDeclarations ${cDeclarations})

  set(cParameters ${inputs} ${cOutputs})
  list(JOIN cParameters ", " cParameters)
  string(APPEND FORTRAN_INTERFACES
    "    function c_${function}(${cParameters}) &\n"
    "        bind(c, name=\"${function}\") result(code)\n"
    "      import\n${cDeclarations}      integer(c_int) :: code\n"
    "    end function c_${function}\n\n")

  set(fParameters ${inputs} status)
  list(JOIN fParameters ", " fParameters)
  string(APPEND FORTRAN_QUERIES
    "  function ${function}(${fParameters}) result(answer)\n"
    "${fDeclarations}    integer, intent(out), optional :: status\n${result}${locals}${body}"
    "  end function ${function}\n\n")
  string(APPEND FORTRAN_PUBLIC "  public :: ${function}\n")
endforeach()

if(NOT rows)
  message(FATAL_ERROR "GenerateModule.cmake read no queries from ${TABLE}")
endif()
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
