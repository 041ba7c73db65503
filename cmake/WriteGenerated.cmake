# Writes OUTPUT from the standard output of COMMAND, piped through THROUGH where given (each a
# command line joined by "|"); the file is replaced only once the commands have succeeded.
# Usage: cmake -DOUTPUT=<file> -DCOMMAND=<program|arguments> [-DTHROUGH=<program|arguments>]
#        -P WriteGenerated.cmake

string(REPLACE "|" ";" command "${COMMAND}")
string(REPLACE "|" ";" through "${THROUGH}")
set(pipe COMMAND ${command})
if(through)
  list(APPEND pipe COMMAND ${through})
endif()
execute_process(${pipe} OUTPUT_FILE ${OUTPUT}.new RESULTS_VARIABLE results)
foreach(result IN LISTS results)
  if(NOT result EQUAL 0)
    file(REMOVE ${OUTPUT}.new)
    message(FATAL_ERROR "Writing ${OUTPUT} failed: ${results}")
  endif()
endforeach()
file(RENAME ${OUTPUT}.new ${OUTPUT})
