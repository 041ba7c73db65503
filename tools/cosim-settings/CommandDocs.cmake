# The manual page and the bash completion of cosim-settings, both made from the command's own
# help, so that neither can fall behind the subcommands and options it takes.
#   cmake -DCOMMAND=cosim-settings -DHELP2MAN=help2man -DMANUAL=cosim-settings.1
#         -DCOMPLETION=cosim-settings.bash -DDATA=<installed data folder>
#         -DDOCS=<installed documentation folder> -DEXAMPLES=<doc/command.md>
#         -P CommandDocs.cmake
# The folders are those of the configured prefix; an install under another prefix writes its
# own into the page (tools/cosim-settings/CMakeLists.txt).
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

# roff's escape character and a leading dot or quote would otherwise be read as requests; a
# minus stays a minus, so that options and commands can be copied from the page.
function(roff_text text output)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${output} "${text}" PARENT_SCOPE)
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
# The exit statuses that every subcommand's help repeats, written once in the page; a
# subcommand with statuses of its own (diff) keeps them in its section.
if(NOT topHelp MATCHES "\n(Exit status: [^\n]*)\n")
  message(FATAL_ERROR "no exit statuses in the help of ${COMMAND}")
endif()
set(exitStatuses "${CMAKE_MATCH_1}")

# The query names, for the completion of query's NAME.
execute_process(COMMAND ${COMMAND} query --list OUTPUT_VARIABLE queryList RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${COMMAND} query --list failed: ${status}")
endif()
string(REGEX REPLACE "\\([^\n]*\\)" "" queryList "${queryList}")
string(REPLACE "\n" ";" queryNames "${queryList}")
list(REMOVE_ITEM queryNames "")
list(REMOVE_DUPLICATES queryNames)
list(JOIN queryNames " " queryWords)

# For each subcommand: its options, the values of those that take one of a few words
# ("--format text|json|sarif"), the options that take a value, and what its positionals are:
# a settings file ("file", where the help says so), a query name, or another word.
set(manualSections "[SUBCOMMANDS]\n")
set(completionCases "")
foreach(subcommand IN LISTS subcommands)
  help_of(help ${subcommand})
  section_lines("${help}" "Options:" optionLines)
  set(options "")
  set(takingValue "")
  set(valueCases "")
  foreach(line IN LISTS optionLines)
    if(NOT line MATCHES "^  (-[-a-zA-Z0-9,]+)( ([^ ]+))?")
      continue()
    endif()
    string(REPLACE "," ";" names "${CMAKE_MATCH_1}")
    set(valueName "${CMAKE_MATCH_3}")
    list(APPEND options ${names})
    if(valueName)
      list(APPEND takingValue ${names})
    endif()
    if(valueName MATCHES "^[a-z][-a-z]*(\\|[a-z][-a-z]*)+$")
      string(REPLACE "|" " " words "${valueName}")
      list(JOIN names "|" pattern)
      string(APPEND valueCases "        ${pattern}) values=\"${words}\" ;;\n")
    endif()
  endforeach()
  section_lines("${help}" "Positionals:" positionalLines)
  set(positionals "")
  foreach(line IN LISTS positionalLines)
    if(NOT line MATCHES "^  ([A-Z]+) ")
      continue()
    endif()
    set(positional "${CMAKE_MATCH_1}")
    if(line MATCHES "[Ss]ettings file")
      list(APPEND positionals file)
    elseif(subcommand STREQUAL "query" AND positional STREQUAL "NAME")
      list(APPEND positionals query)
    else()
      list(APPEND positionals word)
    endif()
  endforeach()
  list(JOIN options " " options)
  list(JOIN takingValue " " takingValue)
  list(JOIN positionals " " positionals)
  string(APPEND completionCases "    ${subcommand})\n      options=\"${options}\"\n"
                                "      positionals=(${positionals})\n")
  if(takingValue)
    string(APPEND completionCases "      valued='${takingValue}'\n")
  endif()
  if(valueCases)
    string(APPEND completionCases "      case $prev in\n${valueCases}      esac\n")
  endif()
  string(APPEND completionCases "      ;;\n")
  # The help as it prints, in a no-fill block, without the statuses written once below.
  string(REPLACE "\n\n${exitStatuses}\n" "\n" help "${help}")
  roff_text("${help}" help)
  string(APPEND manualSections ".SS ${subcommand}\n.nf\n${help}.fi\n")
endforeach()

# "Exit status: 0 done (...); 1 ...; 2 ...; 3 ..." as a list of the statuses.
string(APPEND manualSections "[EXIT STATUS]\n")
string(REGEX REPLACE "^Exit status: " "" statuses "${exitStatuses}")
string(REGEX REPLACE "\\.$" "" statuses "${statuses}")
string(REPLACE "; " ";" statuses "${statuses}")
foreach(status IN LISTS statuses)
  if(NOT status MATCHES "^([0-9]+) (.*)$")
    message(FATAL_ERROR "an exit status that is not a number and its meaning: ${status}")
  endif()
  roff_text("${CMAKE_MATCH_2}" meaning)
  string(APPEND manualSections ".TP\n${CMAKE_MATCH_1}\n${meaning}\n")
endforeach()

string(APPEND manualSections "[FILES]\n"
  ".TP\n${DATA}/settings.md\nevery settings key that the queries read, as \\fBcosim-settings reference\\fR prints it\n"
  ".TP\n${DATA}/cosim-settings.schema.json\n"
  "the JSON Schema of a settings file, as \\fBcosim-settings schema\\fR prints it\n"
  ".TP\n${DOCS}/examples\n"
  "complete set-ups, and one with planted mistakes (\\fIbroken.json\\fR), which the examples read\n")

# The runs that the command's page shows, under their headings, as a user types them from
# the folder that holds the examples.
# Brackets and semicolons would split a CMake list elsewhere than at the line ends.
file(READ "${EXAMPLES}" page)
string(REPLACE "[" "<open>" page "${page}")
string(REPLACE "]" "<close>" page "${page}")
string(REPLACE ";" "<semicolon>" page "${page}")
string(REPLACE "\n" ";" pageLines "${page}")
set(examples "")
set(heading "")
set(inBlock OFF)
foreach(line IN LISTS pageLines)
  if(line MATCHES "^\\*\\*(.+)\\*\\*$")
    set(heading "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^```")
    if(inBlock)
      set(inBlock OFF)
    else()
      set(inBlock ON)
    endif()
  elseif(inBlock AND line MATCHES "build/default/tools/cosim-settings ")
    string(REPLACE "build/default/tools/cosim-settings" "cosim-settings" run "${line}")
    string(REPLACE "<open>" "[" run "${run}")
    string(REPLACE "<close>" "]" run "${run}")
    string(REPLACE "<semicolon>" ";" run "${run}")
    roff_text("${run}" run)
    if(NOT heading STREQUAL "")
      string(APPEND examples ".PP\n${heading}:\n")
      set(heading "")
    endif()
    string(APPEND examples ".RS\n.nf\n${run}\n.fi\n.RE\n")
  endif()
endforeach()
if(examples STREQUAL "")
  message(FATAL_ERROR "no runs of cosim-settings in ${EXAMPLES}")
endif()
string(APPEND manualSections "[EXAMPLES]\n${examples}")
string(APPEND manualSections "[SEE ALSO]\n"
  ".BR dot (1),\n.BR jq (1)\n.PP\n"
  "\\fBgraph\\fR writes the coupling for Graphviz's \\fBdot\\fR; \\fBjq\\fR reads the JSON "
  "that \\fBreport\\fR, \\fBcheck\\fR, \\fBquery\\fR and \\fBdiff\\fR write with "
  "\\fB--format json\\fR.\n")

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
# The top help's statuses, which help2man put among the options, are in their own section.
file(READ "${MANUAL}" page)
string(REPLACE "-" "\\-" exitStatusesRoff "${exitStatuses}")
string(FIND "${page}" ".PP\n${exitStatusesRoff}\n" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the exit statuses are not where help2man puts them in ${MANUAL}")
endif()
string(REPLACE ".PP\n${exitStatusesRoff}\n" "" page "${page}")
file(WRITE "${MANUAL}" "${page}")

list(JOIN subcommands " " subcommandWords)
file(WRITE "${COMPLETION}" "# bash completion of cosim-settings: subcommands, options, the words that an option
# takes, query names, and *.json files where a settings file goes. Made from the command's
# --help and its query --list when it was built.
_cosim_settings() {
  local cur=\${COMP_WORDS[COMP_CWORD]} prev=\${COMP_WORDS[COMP_CWORD - 1]}
  local subcommand='' options='' values='' valued='' at=0 i
  local -a positionals=()
  for ((i = 1; i < COMP_CWORD; i++)); do
    case \${COMP_WORDS[i]} in
      -*) ;;
      *) subcommand=\${COMP_WORDS[i]}; break ;;
    esac
  done
  case $subcommand in
    '') options='${subcommandWords} --help --version' ;;
${completionCases}  esac
  # Which positional the word is: those before it, less the options and the values they take.
  for ((i = i + 1; i < COMP_CWORD; i++)); do
    case \${COMP_WORDS[i]} in
      -) ((at++)) ;;
      -*) [[ \" $valued \" == *\" \${COMP_WORDS[i]} \"* ]] && ((i++)) ;;
      *) ((at++)) ;;
    esac
  done
  local kind=\${positionals[at]:-word}
  if [[ -n $values ]]; then
    mapfile -t COMPREPLY < <(compgen -W \"$values\" -- \"$cur\")
  elif [[ -z $subcommand || $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W \"$options\" -- \"$cur\")
  elif [[ -n $prev && \" $valued \" == *\" $prev \"* ]]; then
    mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")
  elif [[ $kind == file ]]; then
    mapfile -t COMPREPLY < <(compgen -d -- \"$cur\"; compgen -f -X '!*.json' -- \"$cur\")
  elif [[ $kind == query ]]; then
    mapfile -t COMPREPLY < <(compgen -W '${queryWords}' -- \"$cur\")
  else
    COMPREPLY=()
  fi
}
complete -o filenames -F _cosim_settings cosim-settings
")
