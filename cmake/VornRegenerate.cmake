# The files kept in the tree that a program of the build writes: the schema, the key reference,
# the Python stub and the example's graph. One target writes them all:
#   cmake --build build/default --target regenerate
# and the tests that compare a kept file with its program name that command.

set(VORN_WRITE_GENERATED ${CMAKE_CURRENT_LIST_DIR}/WriteGenerated.cmake)
add_custom_target(regenerate)

# vorn_regenerate(<file> COMMAND <program> <arguments>... [THROUGH <program> <arguments>...]
#                 [DEPENDS <targets>...])
# The regenerate target writes <file>, a path of the source tree, from the standard output
# of COMMAND, piped through THROUGH where given.
function(vorn_regenerate file)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "COMMAND;THROUGH;DEPENDS")
  string(MAKE_C_IDENTIFIER "regenerate_${file}" name)
  # A list crosses the command line joined by "|", which no path here holds.
  string(REPLACE ";" "|" command "${arg_COMMAND}")
  string(REPLACE ";" "|" through "${arg_THROUGH}")
  add_custom_target(${name}
    COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${PROJECT_SOURCE_DIR}/${file}" "-DCOMMAND=${command}"
            "-DTHROUGH=${through}" -P ${VORN_WRITE_GENERATED}
    DEPENDS ${arg_DEPENDS}
    COMMENT "Writing ${file}"
    VERBATIM)
  add_dependencies(regenerate ${name})
endfunction()
