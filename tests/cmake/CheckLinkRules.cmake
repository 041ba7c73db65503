# Configures tests/cmake/link-rules against two tables: one that allows each link, which must
# pass, and one without a rule for "stray" and without "outside::library" for "user", which
# must fail naming each target and link, and nothing that is allowed.
# Usage: cmake -DSOURCE_DIR=<repository> -DBINARY=<dir> -DGENERATOR=<generator> -P CheckLinkRules.cmake
function(configure_rules name rules)
  file(REMOVE_RECURSE ${BINARY}/${name})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/link-rules
                          -B ${BINARY}/${name} -G ${GENERATOR} -DVORN_SOURCE_DIR=${SOURCE_DIR}
                          "-DRULES=${rules}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(result ${result} PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
endfunction()

configure_rules(allowed "base:;user: base outside::library;stray: shell32")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a table that allows every link failed:\n${output}")
endif()

configure_rules(refused "base:;user: base")
string(REGEX REPLACE "[ \n]+" " " flat "${output}")
set(problems "")
if(result EQUAL 0)
  string(APPEND problems "\n  configuring passed")
endif()
foreach(expected "user (.) links outside::library, which its rule does not allow (it may link: base)"
                 "stray (.) has no rule")
  string(FIND "${flat}" "${expected}" at)
  if(at EQUAL -1)
    string(APPEND problems "\n  not said: ${expected}")
  endif()
endforeach()
if(flat MATCHES "links (base|Rules::Base)")
  string(APPEND problems "\n  an allowed link, given through an alias, was refused")
endif()
if(problems)
  message(FATAL_ERROR "the check of what may use what:${problems}\n${output}")
endif()
