# What may use what: the one table of the links that each library and program of the package
# may have, and the check, run at the end of configuring, that every target links nothing
# else. CONTRIBUTING.md ("What may use what") says the same in words; a change to the layers
# changes both.
#
# Each rule is "target: what it may link", the project's own targets by their names (an alias
# such as Vorn::Kernel counts as the target it names), others by the names they are linked by.
# The tests, benchmarks and fuzzers may use anything and have no rules.
set(VORN_LINK_RULES
  # The store uses the standard library only; its insides serve its own sources.
  "vorn_kernel_index_read:"
  "vorn_kernel_internals: vorn_kernel_index_read"
  "vorn_kernel: vorn_kernel_internals"
  # The query library: the store, and the store's one read of its index for the typed lookup.
  "cosim_objects: vorn_kernel vorn_kernel_index_read"
  "vorn_cosimulation_settings: cosim_objects vorn_kernel"
  "vorn_settings_catalogue: vorn_kernel"
  "vorn_settings_loader: vorn_kernel vorn_settings_catalogue nlohmann_json::nlohmann_json simdjson::simdjson"
  "vorn_settings_loader_nlohmann: vorn_kernel vorn_settings_catalogue nlohmann_json::nlohmann_json"
  "vorn_settings_loader_mpi: vorn_settings_loader MPI::MPI_C"
  "cosim_query_table: vorn_cosimulation_settings vorn_settings_catalogue"
  "cosim_settings_diagnostics: cosim_query_table vorn_settings_loader vorn_settings_catalogue nlohmann_json::nlohmann_json"
  "cosim_settings_lsp: cosim_settings_diagnostics vorn_settings_catalogue nlohmann_json::nlohmann_json Threads::Threads"
  "cosim_settings_commands: cosim_query_table cosim_settings_diagnostics vorn_settings_loader vorn_settings_catalogue nlohmann_json::nlohmann_json Threads::Threads"
  "cosim-settings: cosim_settings_commands cosim_settings_lsp CLI11::CLI11 shell32"
  "vorn_cosimulation_settings_c: vorn_cosimulation_settings vorn_kernel vorn_settings_catalogue vorn_settings_loader"
  "vorn_cosimulation_settings_c_mpi: vorn_cosimulation_settings_c vorn_settings_loader_mpi MPI::MPI_C"
  "vorn_cosimulation_settings_fortran: vorn_cosimulation_settings_c"
  "vorn_cosimulation_settings_fortran_mpi: vorn_cosimulation_settings_fortran vorn_cosimulation_settings_c_mpi MPI::MPI_Fortran"
  "cosim_settings_native: vorn_cosimulation_settings vorn_settings_loader vorn_settings_catalogue Python3::Module pybind11::headers pybind11::module"
  "cosim_settings_mpi: vorn_settings_loader_mpi Python3::Module pybind11::headers pybind11::module")

# The targets defined in "directory" and the directories below it.
function(vorn_targets_below directory variable)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    vorn_targets_below(${subdirectory} below)
    list(APPEND targets ${below})
  endforeach()
  set(${variable} ${targets} PARENT_SCOPE)
endfunction()

# The targets that a target's link entries name: generator expressions taken as what they may
# give ($<BUILD_INTERFACE:x>, $<LINK_ONLY:x> and $<$<condition>:x> name x), aliases resolved.
function(vorn_linked_names entries variable)
  set(names "")
  foreach(entry IN LISTS entries)
    # CMake marks entries added from another directory with "::@(...)" and "::@".
    if(entry MATCHES "^::@")
      continue()
    endif()
    set(previous "")
    while(NOT entry STREQUAL previous)
      set(previous "${entry}")
      string(REGEX REPLACE "\\$<[^<>:]*:([^<>]*)>" "\\1" entry "${entry}")
    endwhile()
    if(entry STREQUAL "")
      continue()
    endif()
    if(TARGET ${entry})
      get_target_property(aliased ${entry} ALIASED_TARGET)
      if(aliased)
        set(entry ${aliased})
      endif()
    endif()
    list(APPEND names ${entry})
  endforeach()
  set(${variable} ${names} PARENT_SCOPE)
endfunction()

# vorn_check_link_rules(RULES <rule>... [EXEMPT <folder>...]): fails configuring, naming each
# target and link, where a target defined in the calling folder or below it (outside the EXEMPT
# folders, relative to the calling one) links what its rule does not allow, or has no rule.
# Called from the project's top folder, it sees the project's targets also where the project
# is part of another.
function(vorn_check_link_rules)
  cmake_parse_arguments(ARG "" "" "RULES;EXEMPT" ${ARGN})
  set(ruled "")
  foreach(rule IN LISTS ARG_RULES)
    if(NOT rule MATCHES "^([^: ]+):(.*)$")
      message(FATAL_ERROR "what may use what: cannot read the rule \"${rule}\"")
    endif()
    set(target ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" allowed)
    string(REGEX REPLACE " +" ";" allowed "${allowed}")
    set(allowed_${target} ${allowed})
    list(APPEND ruled ${target})
  endforeach()

  set(top ${CMAKE_CURRENT_SOURCE_DIR})
  vorn_targets_below(${top} targets)
  set(problems "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    file(RELATIVE_PATH folder ${top} ${folder})
    if(folder STREQUAL "")
      set(folder .)
    endif()
    set(exempt OFF)
    foreach(exemptFolder IN LISTS ARG_EXEMPT)
      if(folder STREQUAL exemptFolder OR folder MATCHES "^${exemptFolder}/")
        set(exempt ON)
      endif()
    endforeach()
    # Targets of sources from outside the project, such as a GoogleTest built from source.
    if(exempt OR folder MATCHES "^\\.\\./")
      continue()
    endif()
    if(NOT target IN_LIST ruled)
      string(APPEND problems "\n  ${target} (${folder}) has no rule: add one to the table")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interfaceLinks ${target} INTERFACE_LINK_LIBRARIES)
    set(entries "")
    foreach(list IN ITEMS links interfaceLinks)
      if(${list})
        list(APPEND entries ${${list}})
      endif()
    endforeach()
    vorn_linked_names("${entries}" names)
    list(REMOVE_DUPLICATES names)
    list(JOIN allowed_${target} " " allowedText)
    if(allowedText STREQUAL "")
      set(allowedText "nothing")
    endif()
    foreach(name IN LISTS names)
      if(NOT name IN_LIST allowed_${target})
        string(APPEND problems "\n  ${target} (${folder}) links ${name}, which its rule does "
                               "not allow (it may link: ${allowedText})")
      endif()
    endforeach()
  endforeach()
  if(problems)
    message(FATAL_ERROR "What may use what (cmake/VornLinkRules.cmake, CONTRIBUTING.md):"
                        "${problems}")
  endif()
endfunction()
