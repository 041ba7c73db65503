# Header-only libraries for a cross build, taken from the build machine's packages. Their own
# CMake files point at the machine's whole include folder, which a cross compiler must not
# search (its C library headers would shadow the target's). Each library's header folder is
# linked into a folder of the build tree instead, and a package file there names the target
# that find_package(<name>) then finds.

# vorn_host_header_library(PACKAGE TARGET HEADER_FOLDER)
function(vorn_host_header_library package target folder)
  set(hostConfigDir /usr/share/cmake/${package})
  if(NOT IS_DIRECTORY /usr/include/${folder} OR NOT EXISTS ${hostConfigDir})
    return()
  endif()
  set(root ${CMAKE_BINARY_DIR}/host-headers)
  file(MAKE_DIRECTORY ${root}/include ${root}/cmake/${package})
  file(CREATE_LINK /usr/include/${folder} ${root}/include/${folder} SYMBOLIC)
  file(WRITE ${root}/cmake/${package}/${package}Config.cmake
    "if(NOT TARGET ${target})\n"
    "  add_library(${target} INTERFACE IMPORTED)\n"
    "  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${root}/include)\n"
    "endif()\n")
  file(WRITE ${root}/cmake/${package}/${package}ConfigVersion.cmake
    "include(${hostConfigDir}/${package}ConfigVersion.cmake)\n")
  set(${package}_DIR ${root}/cmake/${package} CACHE PATH "" FORCE)
endfunction()

vorn_host_header_library(nlohmann_json nlohmann_json::nlohmann_json nlohmann)
vorn_host_header_library(CLI11 CLI11::CLI11 CLI)
