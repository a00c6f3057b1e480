# SPDX-License-Identifier: MIT
# Configures the project on its own in WORK_DIR with SETTINGS (a list of -D
# options) and fails unless the module's source is compiled with each of
# REQUIRED_FLAGS: the warning set is on by default at the top level.
#
#   cmake -DSOURCE=<dir> -DWORK_DIR=<dir> -DSETTINGS=<a;b> -DREQUIRED_FLAGS=<a;b>
#         -P warning_scope.cmake

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${WORK_DIR}" ${SETTINGS}
                        -DSMC_FORMAT_BUILD_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
                        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(READ "${WORK_DIR}/compile_commands.json" commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(found FALSE)
foreach(index RANGE ${last})
  string(JSON file GET "${commands}" ${index} file)
  if(file MATCHES "/smc/smc_format\\.cpp$")
    set(found TRUE)
    string(JSON command GET "${commands}" ${index} command)
    foreach(flag IN LISTS REQUIRED_FLAGS)
      if(NOT command MATCHES " ${flag}( |$)")
        message(FATAL_ERROR "a top-level build compiles the module without ${flag}:\n${command}")
      endif()
    endforeach()
  endif()
endforeach()
if(NOT found)
  message(FATAL_ERROR "no compile command for smc/smc_format.cpp in ${WORK_DIR}")
endif()
