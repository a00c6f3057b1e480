# SPDX-License-Identifier: MIT
# Configures the project with its tests in WORK_DIR with SETTINGS (a list of
# -D options) as if the machine had no Python, then runs CTest on the tests
# that need Python, unbuilt: each must be listed and reported as skipped,
# never left out.
#
#   cmake -DSOURCE=<dir> -DWORK_DIR=<dir> -DSETTINGS=<a;b> -DEXPECTED=<test;...>
#         [-DCONFIG=<config>] -P skipped_without_python.cmake

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${WORK_DIR}" ${SETTINGS}
          -DCMAKE_DISABLE_FIND_PACKAGE_Python=ON -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON
          -DSMC_FORMAT_QUICK_START_TEST=OFF -DSMC_FORMAT_SWIFT_SPEED=OFF
  OUTPUT_VARIABLE configure_log COMMAND_ERROR_IS_FATAL ANY)
list(JOIN EXPECTED "|" names)
set(config_args "")
if(CONFIG)
  set(config_args -C "${CONFIG}")
endif()
execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${WORK_DIR}" ${config_args} -R "^(${names})$"
                OUTPUT_VARIABLE log RESULT_VARIABLE status)
set(problems "")
foreach(name IN LISTS EXPECTED)
  if(NOT log MATCHES "Test +#[0-9]+: ${name} [^\n]*Skipped")
    string(APPEND problems "  ${name} is not reported as skipped\n")
  endif()
endforeach()
if(NOT log MATCHES "The following tests did not run:")
  string(APPEND problems "  the summary does not list the tests that did not run\n")
endif()
if(NOT configure_log MATCHES "skipped, [^\n]*Python")
  string(APPEND problems "  the configure log does not say why\n")
endif()
if(problems OR NOT status STREQUAL "0")
  message(FATAL_ERROR "without Python (ctest status ${status}):\n${problems}\n${log}")
endif()
