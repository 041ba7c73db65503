# Installs a build tree into a fresh prefix and checks the files that users rely on.
# Usage: cmake -DBUILD_DIR=<build> -DPREFIX=<prefix> -DFILES=<path>|<path>|...
#        -P InstallPackage.cmake
# FILES are relative to PREFIX.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "installing ${BUILD_DIR} into ${PREFIX} failed: ${result}")
endif()

string(REPLACE "|" ";" files "${FILES}")
set(missing "")
foreach(file IN LISTS files)
  if(NOT EXISTS ${PREFIX}/${file})
    list(APPEND missing "${file}")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " missingText)
  message(FATAL_ERROR "not installed under ${PREFIX}:\n  ${missingText}")
endif()

# The library's internal headers never leave the source tree.
file(GLOB_RECURSE internal ${PREFIX}/include/access/* ${PREFIX}/include/*/Settings.h
  ${PREFIX}/include/*/TypeName.h ${PREFIX}/include/*/SettingsPaths.h)
if(internal)
  message(FATAL_ERROR "internal headers installed: ${internal}")
endif()
