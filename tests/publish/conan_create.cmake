# SPDX-License-Identifier: MIT
# The Conan package as a Conan user builds it, offline: Conan 2 from the
# wheelhouse SMC_FORMAT_WHEELHOUSE names (tests/publish/fill_wheelhouse.sh
# fills one from PyPI) in a virtual environment, a CONAN_HOME of this test's
# own with no remote and a detected profile, and `conan create` of the
# checkout's recipe, static and shared: Conan builds the package in its
# cache, outside the checkout, and test_package (copied out of the checkout
# too) builds a C and a C++ program against it with CMakeDeps and
# find_package(smc_format) and runs them.
#
#   cmake -DPYTHON=<python3> -DSOURCE=<checkout> -DVERSION=<X.Y.Z> -P conan_create.cmake
# Prints "skipped: " and passes where Python, its venv module or the
# wheelhouse is missing.

set(wheelhouse "$ENV{SMC_FORMAT_WHEELHOUSE}")
if(NOT PYTHON OR NOT EXISTS "${PYTHON}")
  message("skipped: no Python 3 found for Conan (Debian: apt-get install python3 python3-venv)")
  return()
endif()
if(wheelhouse STREQUAL "" OR NOT IS_DIRECTORY "${wheelhouse}")
  message("skipped: SMC_FORMAT_WHEELHOUSE names no wheelhouse with Conan; fill one with "
          "tests/publish/fill_wheelhouse.sh DIR (from PyPI) and set SMC_FORMAT_WHEELHOUSE=DIR")
  return()
endif()

include("${CMAKE_CURRENT_LIST_DIR}/outside.cmake")
make_outside_folder(outside conan)

set(environment PIP_NO_INDEX=1 "PIP_FIND_LINKS=${wheelhouse}" PIP_DISABLE_PIP_VERSION_CHECK=1
                CONAN_HOME=${outside}/conan_home)

# run(<command>...): output in `output`; a failure cleans up and fails.
function(run)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${ARGN} WORKING_DIRECTORY "${outside}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  message("${output}")
  if(NOT status STREQUAL "0")
    file(REMOVE_RECURSE "${outside}")
    message(FATAL_ERROR "failed (${status}): ${ARGN}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND "${PYTHON}" -m venv "${outside}/tools" RESULT_VARIABLE status OUTPUT_QUIET
                ERROR_VARIABLE error)
if(NOT status STREQUAL "0")
  file(REMOVE_RECURSE "${outside}")
  message("skipped: ${PYTHON} cannot make a virtual environment (Debian: apt-get install python3-venv):\n${error}")
  return()
endif()
run("${outside}/tools/bin/python" -m pip install --quiet "conan>=2")
set(conan "${outside}/tools/bin/conan")
run("${conan}" profile detect)
run("${conan}" remote list)
if(NOT output MATCHES "^[ \n]*$")
  run("${conan}" remote disable "*")
endif()

foreach(shared False True)
  file(REMOVE_RECURSE "${outside}/test_package")
  file(COPY "${SOURCE}/test_package" DESTINATION "${outside}")
  run("${conan}" create "${SOURCE}" --test-folder "${outside}/test_package" -o "smc_format/*:shared=${shared}")
  set(expected_c "smc_format ${VERSION} from C: 30.5 °C, 2000 RPM, target 00 80 3b 45\n")
  set(expected_cxx "smc_format ${VERSION} from C\\+\\+: -10 °C is sp78 0xF600, fpe2 0xFFFF is 16383.75 RPM\n")
  if(NOT output MATCHES "\n${expected_c}" OR NOT output MATCHES "\n${expected_cxx}")
    file(REMOVE_RECURSE "${outside}")
    message(FATAL_ERROR "test_package (shared=${shared}) did not print what it must")
  endif()
  if(NOT output MATCHES "smc_format/${VERSION}")
    file(REMOVE_RECURSE "${outside}")
    message(FATAL_ERROR "the package is not smc_format/${VERSION}")
  endif()
endforeach()
file(REMOVE_RECURSE "${outside}")
