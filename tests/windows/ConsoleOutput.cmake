# The Windows cosim-settings writing to a console: run on a terminal (through script), Wine
# gives it one, whose screen reaches the terminal as UTF-8. A console decodes each write on
# its own, so text written a byte at a time, or in the wrong code page, shows replacement
# characters here. Run with -DSCRIPT= -DEMULATOR= -DCOMMAND= -DWORK=.
file(MAKE_DIRECTORY ${WORK})
set(name "Flüssigkeit αβ 流体")
file(WRITE ${WORK}/named.json
  "{\"Settings\": {\"CouplingParticipant\": {\"Fluid\": {\"DisplayName\": \"${name}\"}}}}")
execute_process(
  COMMAND ${SCRIPT} -qec
    "'${EMULATOR}' '${COMMAND}' query '${WORK}/named.json' getParticipantDisplayName Fluid"
    /dev/null
  INPUT_FILE /dev/null OUTPUT_VARIABLE screen RESULT_VARIABLE status)
file(REMOVE_RECURSE ${WORK})
# The terminal's control sequences (cursor shown and hidden) and carriage returns go.
string(ASCII 27 escape)
string(REGEX REPLACE "${escape}\\[[0-9;?]*[A-Za-z]" "" screen "${screen}")
string(REPLACE "\r" "" screen "${screen}")
# The answer's line, then its cause from standard error ("(set at ...)").
string(FIND "${screen}" "${name}\n" answerAt)
string(FIND "${screen}" "(set at " causeAt)
if(NOT status EQUAL 0 OR NOT answerAt EQUAL 0 OR causeAt LESS 0)
  message(FATAL_ERROR "exit status ${status}; the console showed \"${screen}\"")
endif()
