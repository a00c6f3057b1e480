# SPDX-License-Identifier: MIT
# Installs the build tree into ROOT/installed, then moves the whole tree to
# ROOT/moved, where the consumer tests take it up: nothing may depend on the
# prefix it was configured or installed with. No file may be installed
# twice.
#
#   cmake -DBUILD_DIR=<dir> -DROOT=<dir> [-DCONFIG=<config>] -P install_and_move.cmake

file(REMOVE_RECURSE "${ROOT}")
set(config_args "")
if(CONFIG)
  set(config_args --config "${CONFIG}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${ROOT}/installed"
                        ${config_args} OUTPUT_VARIABLE log COMMAND_ERROR_IS_FATAL ANY)
# Into a fresh prefix each file is installed once: one that is already
# "Up-to-date" has an install rule twice.
string(REGEX MATCHALL "Up-to-date: [^\n]*" twice "${log}")
if(twice)
  list(JOIN twice "\n  " twice)
  message(FATAL_ERROR "installed twice:\n  ${twice}")
endif()
file(RENAME "${ROOT}/installed" "${ROOT}/moved")
