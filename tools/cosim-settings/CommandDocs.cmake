# The manual page and the bash completion of cosim-settings, both made from the command's own
# help, so that neither can fall behind the subcommands and options it takes.
#   cmake -DCOMMAND=cosim-settings -DHELP2MAN=help2man -DMANUAL=cosim-settings.1
#         -DCOMPLETION=cosim-settings.bash -DDATA=<installed data folder> -P CommandDocs.cmake
cmake_minimum_required(VERSION 3.25)

function(help_of output)
  execute_process(COMMAND ${COMMAND} ${ARGN} --help OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${COMMAND} ${ARGN} --help failed: ${status}")
  endif()
  set(${output} "${text}" PARENT_SCOPE)
endfunction()

# The lines of "text" under the heading "heading" ("Subcommands:"), up to the next blank line.
function(section_lines text heading output)
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(inside OFF)
  set(found "")
  foreach(line IN LISTS lines)
    if(line STREQUAL heading)
      set(inside ON)
    elseif(inside AND line STREQUAL "")
      break()
    elseif(inside)
      list(APPEND found "${line}")
    endif()
  endforeach()
  set(${output} "${found}" PARENT_SCOPE)
endfunction()

help_of(topHelp)
section_lines("${topHelp}" "Subcommands:" subcommandLines)
set(subcommands "")
foreach(line IN LISTS subcommandLines)
  if(line MATCHES "^  ([a-z]+) ")
    list(APPEND subcommands ${CMAKE_MATCH_1})
  endif()
endforeach()
if(NOT subcommands)
  message(FATAL_ERROR "no subcommands in the help of ${COMMAND}")
endif()

# For each subcommand: its options, and the values of those that take one of a few words
# ("--format text|json|sarif").
set(manualSections "[SUBCOMMANDS]\n")
set(completionCases "")
foreach(subcommand IN LISTS subcommands)
  help_of(help ${subcommand})
  section_lines("${help}" "Options:" optionLines)
  set(options "")
  set(valueCases "")
  foreach(line IN LISTS optionLines)
    if(NOT line MATCHES "^  (-[-a-zA-Z0-9,]+)( ([^ ]+))?")
      continue()
    endif()
    string(REPLACE "," ";" names "${CMAKE_MATCH_1}")
    set(valueName "${CMAKE_MATCH_3}")
    list(APPEND options ${names})
    if(valueName MATCHES "^[a-z]+(\\|[a-z]+)+$")
      string(REPLACE "|" " " words "${valueName}")
      list(JOIN names "|" pattern)
      string(APPEND valueCases "        ${pattern}) values=\"${words}\" ;;\n")
    endif()
  endforeach()
  list(JOIN options " " options)
  string(APPEND completionCases "    ${subcommand})\n      options=\"${options}\"\n")
  if(valueCases)
    string(APPEND completionCases "      case $prev in\n${valueCases}      esac\n")
  endif()
  string(APPEND completionCases "      ;;\n")
  # The help as it prints, in a no-fill block; roff's escape character and a leading dot or
  # quote would otherwise be read as requests.
  string(REPLACE "\\" "\\e" help "${help}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
  string(APPEND manualSections ".SS ${subcommand}\n.nf\n${help}.fi\n")
endforeach()

string(APPEND manualSections "[FILES]\n"
  ".TP\n${DATA}/settings.md\nevery settings key that the queries read, as \\fBcosim-settings reference\\fR prints it\n"
  ".TP\n${DATA}/cosim-settings.schema.json\n"
  "the JSON Schema of a settings file, as \\fBcosim-settings schema\\fR prints it\n")
get_filename_component(manualDir "${MANUAL}" DIRECTORY)
set(include "${manualDir}/cosim-settings.h2m")
file(WRITE "${include}" "${manualSections}")
execute_process(
  COMMAND ${HELP2MAN} --no-info --no-discard-stderr
          "--name=report, check, query and compare the set-up of a coupled analysis"
          --version-option=--version --include=${include} --output=${MANUAL} ${COMMAND}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed: ${status}")
endif()

list(JOIN subcommands " " subcommandWords)
file(WRITE "${COMPLETION}" "# bash completion of cosim-settings: subcommands, options and the words
# that an option takes. Made from the command's --help when it was built.
_cosim_settings() {
  local cur=\${COMP_WORDS[COMP_CWORD]} prev=\${COMP_WORDS[COMP_CWORD - 1]}
  local subcommand='' options='' values='' i
  for ((i = 1; i < COMP_CWORD; i++)); do
    case \${COMP_WORDS[i]} in
      -*) ;;
      *) subcommand=\${COMP_WORDS[i]}; break ;;
    esac
  done
  case $subcommand in
    '') options='${subcommandWords} --help --version' ;;
${completionCases}  esac
  if [[ -n $values ]]; then
    mapfile -t COMPREPLY < <(compgen -W \"$values\" -- \"$cur\")
  elif [[ -z $subcommand || $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W \"$options\" -- \"$cur\")
  else
    mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")
  fi
}
complete -o filenames -F _cosim_settings cosim-settings
")
