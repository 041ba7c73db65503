# The DOT text that the Windows cosim-settings writes, rendered by the build machine's dot:
# no Graphviz for Windows comes with Debian. Run with -DEMULATOR= -DCOMMAND= -DDOT=
# -DEXAMPLES= -DWORK=.
file(MAKE_DIRECTORY ${WORK})
file(GLOB examples ${EXAMPLES}/*.json)
foreach(example ${examples})
  get_filename_component(name ${example} NAME_WE)
  execute_process(COMMAND ${EMULATOR} ${COMMAND} graph ${example}
    OUTPUT_FILE ${WORK}/${name}.dot ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR errors)
    message(FATAL_ERROR "graph ${name}: exit status ${status}: ${errors}")
  endif()
  execute_process(COMMAND ${DOT} -Tsvg ${WORK}/${name}.dot
    OUTPUT_VARIABLE svg ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR errors OR NOT svg MATCHES "<svg")
    message(FATAL_ERROR "dot on the graph of ${name}: exit status ${status}: ${errors}")
  endif()
  message(STATUS "${name}: rendered")
endforeach()
file(REMOVE_RECURSE ${WORK})
