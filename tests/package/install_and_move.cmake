# SPDX-License-Identifier: MIT
# Installs the build tree into ROOT/installed, then moves the whole tree to
# ROOT/moved, where the consumer tests take it up: nothing may depend on the
# prefix it was configured or installed with.
#
#   cmake -DBUILD_DIR=<dir> -DROOT=<dir> [-DCONFIG=<config>] -P install_and_move.cmake

file(REMOVE_RECURSE "${ROOT}")
set(config_args "")
if(CONFIG)
  set(config_args --config "${CONFIG}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${ROOT}/installed"
                        ${config_args} COMMAND_ERROR_IS_FATAL ANY)
file(RENAME "${ROOT}/installed" "${ROOT}/moved")
