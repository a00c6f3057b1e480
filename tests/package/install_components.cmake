# SPDX-License-Identifier: MIT
# Installs each install component of the build in BUILD_DIR into a prefix of
# its own under ROOT and fails unless each holds exactly the files listed for
# it: EXPECTED_Runtime, EXPECTED_Development, EXPECTED_Programs (paths
# relative to the prefix).
#
#   cmake -DBUILD_DIR=<dir> -DROOT=<dir> [-DCONFIG=<config>]
#         -DEXPECTED_<component>=<a;b> -P install_components.cmake

file(REMOVE_RECURSE "${ROOT}")
set(config_args "")
if(CONFIG)
  set(config_args --config "${CONFIG}")
endif()
set(problems "")
foreach(component Runtime Development Programs)
  set(prefix "${ROOT}/${component}")
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                          --component ${component} ${config_args} OUTPUT_QUIET
                          COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${prefix}" "${prefix}/*")
  list(SORT installed)
  set(expected ${EXPECTED_${component}})
  list(SORT expected)
  if(NOT "${installed}" STREQUAL "${expected}")
    string(APPEND problems "component ${component} installs: ${installed}\n"
           "  expected exactly: ${expected}\n")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "${problems}")
endif()
