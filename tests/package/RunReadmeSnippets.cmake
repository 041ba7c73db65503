# Builds the README's "Ask from C" and "Ask from Fortran" snippets against an installed prefix
# with the pkg-config and run-path flags it shows, at -O0 and -O2 with -Wall -Werror, and runs
# them from the installed documentation folder, where their example paths lead.
# Usage: cmake -DPKG_CONFIG=<pkg-config> -DPREFIX=<prefix> -DDOCS="<README.md>;<page.md>"
#        -DLANGUAGES="C|<cc>|<flags>;Fortran|<fc>|<flags>" -DDOCDIR=<docdir> -DBINARY=<dir>
#        -P RunReadmeSnippets.cmake
# The snippets are sought in every one of DOCS that exists.
set(readme "")
foreach(page IN LISTS DOCS)
  if(EXISTS ${page})
    file(READ ${page} text)
    string(APPEND readme "${text}")
  endif()
endforeach()
file(REMOVE_RECURSE ${BINARY})
file(MAKE_DIRECTORY ${BINARY})
file(GLOB_RECURSE pcFile ${PREFIX}/*/pkgconfig/vorn-cosimulation-settings-c.pc)
get_filename_component(pcDir "${pcFile}" DIRECTORY)
set(pkgConfig ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pcDir} ${PKG_CONFIG})

# The fenced block after the README's bold heading "heading".
function(snippet heading fence out)
  string(FIND "${readme}" "**${heading}**" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "no page of ${DOCS} has ${heading}")
  endif()
  string(SUBSTRING "${readme}" ${start} -1 rest)
  string(FIND "${rest}" "```${fence}\n" open)
  math(EXPR open "${open} + 4 + 1")
  string(LENGTH "${fence}" fenceLength)
  math(EXPR open "${open} + ${fenceLength} - 1")
  string(SUBSTRING "${rest}" ${open} -1 rest)
  string(FIND "${rest}" "```" close)
  string(SUBSTRING "${rest}" 0 ${close} body)
  set(${out} "${body}" PARENT_SCOPE)
endfunction()

foreach(entry IN LISTS LANGUAGES)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 language)
  list(GET entry 1 compiler)
  set(buildFlags "")
  list(LENGTH entry fields)
  if(fields GREATER 2)
    list(GET entry 2 buildFlags)
  endif()
  separate_arguments(buildFlags UNIX_COMMAND "${buildFlags}")
  if(language STREQUAL "C")
    snippet("Ask from C" c body)
    # The includes stay at the top; the statements go into main.
    string(REGEX MATCHALL "#include [^\n]*\n" includes "${body}")
    string(REGEX REPLACE "#include [^\n]*\n" "" statements "${body}")
    string(REPLACE ";" "" includes "${includes}")
    set(source "${includes}int main(void) {\n${statements}  return 0;\n}\n")
    set(file ${BINARY}/snippet.c)
    set(module vorn-cosimulation-settings-c)
    set(expected "Displacement: relaxation 0.75")
  else()
    snippet("Ask from Fortran" fortran body)
    set(source "program snippet\n${body}end program snippet\n")
    set(file ${BINARY}/snippet.f90)
    set(module vorn-cosimulation-settings-fortran)
    set(expected "Fluid: Flow around the flap")
  endif()
  file(WRITE ${file} "${source}")
  execute_process(COMMAND ${pkgConfig} --cflags --libs ${module}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${pkgConfig} --variable=libdir ${module}
    OUTPUT_VARIABLE libdir OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  foreach(optimization -O0 -O2)
    set(program ${BINARY}/${language}${optimization})
    execute_process(COMMAND ${compiler} ${buildFlags} -Wall -Werror ${optimization} ${file} -o ${program}
        ${flags} -Wl,-rpath,${libdir}
      WORKING_DIRECTORY ${BINARY} RESULT_VARIABLE result ERROR_VARIABLE diagnostics)
    # -Werror makes every compiler warning fail the build; what the linker says of the
    # libraries (a sanitizer's run-time, under the sanitizer presets) is no fault of the snippet.
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "the README's ${language} snippet at ${optimization}:\n${diagnostics}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${program}
      WORKING_DIRECTORY ${PREFIX}/${DOCDIR} OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    string(FIND "${output}" "${expected}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "the README's ${language} snippet printed:\n${output}${errors}")
    endif()
  endforeach()
endforeach()
