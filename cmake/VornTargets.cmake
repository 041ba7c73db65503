# Common settings of every target of the project.

# C++17 without extensions, and warnings kept private to our own targets.
function(vorn_setup_target target)
  target_compile_features(${target} PUBLIC cxx_std_17)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive-)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion)
  endif()
endfunction()

# A shared library of the package: versioned, named "outputName" on disk (without the "lib"
# prefix on Windows, also when built with MinGW), exported as Vorn::<exportName>.
function(vorn_setup_shared_library target outputName exportName)
  vorn_setup_target(${target})
  vorn_name_shared_library(${target} ${outputName} ${exportName})
endfunction()

# The names and version of a shared library of the package, whatever its language.
function(vorn_name_shared_library target outputName exportName)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${outputName}
    EXPORT_NAME ${exportName}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR})
  # The libraries are installed side by side: each finds the others beside itself.
  if(UNIX AND NOT APPLE)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endif()
  if(WIN32)
    set_target_properties(${target} PROPERTIES PREFIX "" IMPORT_PREFIX "")
  endif()
endfunction()
