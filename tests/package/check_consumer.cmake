# SPDX-License-Identifier: MIT
# Builds a consumer of the installed package at PREFIX and runs it, through
# LAUNCHER (an emulator or valgrind) if given.
#
# MODE=cmake:      configures and builds the CMake project SOURCE in WORK_DIR
#                  with SETTINGS (a list of -D options: compilers, flags,
#                  toolchain) and CMAKE_PREFIX_PATH=PREFIX.
# MODE=pkg-config: compiles the C file SOURCE with C_COMPILER, C_FLAGS and
#                  what PKG_CONFIG prints for smc_format from PKG_CONFIG_DIR.
#
# MODE=cmake builds in CONFIG (the configuration under test, for multi-config
# generators), and fails when CMake calls any of SETTINGS unused.
#
# REJECT_FLAGS (MODE=cmake, optional): flags that no compile command of the
# consumer's build, the module's included, may hold.
#
# EXPECTED_VERSION (MODE=pkg-config, optional): the version that pkg-config
# must report.
#
# LIBRARY_DIR is put on the loader's path, for a shared build of the module.

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(consumer "${WORK_DIR}/consumer")

if(MODE STREQUAL "cmake")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${WORK_DIR}" ${SETTINGS}
            "-DCMAKE_PREFIX_PATH=${PREFIX}" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
    OUTPUT_VARIABLE configure_output
    ERROR_VARIABLE configure_output
    RESULT_VARIABLE configure_status)
  if(NOT configure_status STREQUAL "0" OR configure_output MATCHES "not used by the project")
    message(FATAL_ERROR "configuring ${SOURCE} (status ${configure_status}):\n${configure_output}")
  endif()
  if(REJECT_FLAGS)
    file(READ "${WORK_DIR}/compile_commands.json" commands)
    foreach(flag IN LISTS REJECT_FLAGS)
      if(commands MATCHES " ${flag}[ \"]")
        message(FATAL_ERROR "the consumer's build compiles with ${flag}:\n${commands}")
      endif()
    endforeach()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK_DIR}" --config "${CONFIG}"
                  COMMAND_ERROR_IS_FATAL ANY)
  # Multi-config generators put the program in a directory per configuration.
  if(EXISTS "${WORK_DIR}/${CONFIG}/consumer")
    set(consumer "${WORK_DIR}/${CONFIG}/consumer")
  endif()
elseif(MODE STREQUAL "pkg-config")
  # Only the package under test: nothing from the system's pkg-config paths.
  set(ENV{PKG_CONFIG_LIBDIR} "${PKG_CONFIG_DIR}")
  unset(ENV{PKG_CONFIG_PATH})
  if(EXPECTED_VERSION)
    execute_process(COMMAND "${PKG_CONFIG}" --modversion smc_format OUTPUT_VARIABLE version
                            OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT version STREQUAL EXPECTED_VERSION)
      message(FATAL_ERROR "smc_format.pc has version '${version}', expected ${EXPECTED_VERSION}")
    endif()
  endif()
  execute_process(COMMAND "${PKG_CONFIG}" --cflags smc_format OUTPUT_VARIABLE cflags
                          OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${PKG_CONFIG}" --libs smc_format OUTPUT_VARIABLE libs
                          OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(cflags UNIX_COMMAND "${cflags}")
  separate_arguments(libs UNIX_COMMAND "${libs}")
  separate_arguments(flags UNIX_COMMAND "${C_FLAGS}")
  execute_process(COMMAND "${C_COMPILER}" ${flags} ${cflags} "${SOURCE}" ${libs} -o "${consumer}"
                  COMMAND_ERROR_IS_FATAL ANY)
else()
  message(FATAL_ERROR "check_consumer: MODE must be cmake or pkg-config, not '${MODE}'")
endif()

set(ENV{LD_LIBRARY_PATH} "${LIBRARY_DIR}")
execute_process(COMMAND ${LAUNCHER} "${consumer}" RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "${consumer} from ${SOURCE}: exit status ${status}")
endif()
