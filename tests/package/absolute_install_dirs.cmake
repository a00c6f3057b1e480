# SPDX-License-Identifier: MIT
# Configures the project in WORK_DIR/build with SETTINGS and an absolute
# CMAKE_INSTALL_LIBDIR under WORK_DIR/prefix, and fails unless the package
# tests are left out of it with a message: run, they would install into that
# prefix instead of the build tree.
#
#   cmake -DSOURCE=<dir> -DWORK_DIR=<dir> -DSETTINGS=<a;b> -P absolute_install_dirs.cmake

file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${WORK_DIR}/build" ${SETTINGS}
          "-DCMAKE_INSTALL_PREFIX=${prefix}" "-DCMAKE_INSTALL_LIBDIR=${prefix}/lib"
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output
  COMMAND_ERROR_IS_FATAL ANY)
if(NOT output MATCHES "package tests skipped: CMAKE_INSTALL_LIBDIR absolute")
  message(FATAL_ERROR "no message that the package tests are skipped:\n${output}")
endif()
execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" -N --test-dir "${WORK_DIR}/build"
                OUTPUT_VARIABLE tests COMMAND_ERROR_IS_FATAL ANY)
foreach(test package_install install_components consumer_c_find_package installed_program)
  if(tests MATCHES ": ${test}\n")
    message(FATAL_ERROR "${test} is still a test:\n${tests}")
  endif()
endforeach()
if(EXISTS "${prefix}")
  message(FATAL_ERROR "configuring wrote into the install prefix ${prefix}")
endif()
