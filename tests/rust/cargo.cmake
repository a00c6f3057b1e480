# SPDX-License-Identifier: MIT
# What the scripts running cargo share.

set(cargo_debian_registry_settings "${CMAKE_CURRENT_LIST_DIR}/debian-registry.toml")
set(cargo_debian_registry "/usr/share/cargo/registry")

# cargo_or_skip(<output_var> <argument>...): runs CARGO with the arguments
# and sets output_var to what it printed. Where cargo cannot find the
# crate's dependencies offline with the user's own settings (no cache of
# crates.io, no source replacement), and Debian's crates are installed, it
# runs again with DEBIAN_CARGO_HOME (a directory of the build tree) as
# CARGO_HOME, whose config.toml is tests/rust/debian-registry.toml, for the
# rest of the script: the user's cargo settings are left as they are.
# Where there is no cargo, or cargo finds the dependencies nowhere, prints
# "skipped: " and the reason and ends the script (a macro, so that its
# return() ends the caller); any other failure fails it.
macro(cargo_or_skip output_var)
  if(NOT CARGO)
    message("skipped: no cargo found (set CARGO_EXECUTABLE)")
    return()
  endif()
  execute_process(COMMAND "${CARGO}" ${ARGN} OUTPUT_VARIABLE ${output_var}
                  ERROR_VARIABLE ${output_var} RESULT_VARIABLE cargo_status)
  set(cargo_offline_failure "failed to select a version|no matching package named|offline mode")
  if(NOT cargo_status STREQUAL "0" AND ${output_var} MATCHES "${cargo_offline_failure}"
     AND DEBIAN_CARGO_HOME AND IS_DIRECTORY "${cargo_debian_registry}")
    message("cargo finds no crates offline with its own settings: taking them from "
            "${cargo_debian_registry} through CARGO_HOME=${DEBIAN_CARGO_HOME}")
    file(MAKE_DIRECTORY "${DEBIAN_CARGO_HOME}")
    file(COPY_FILE "${cargo_debian_registry_settings}" "${DEBIAN_CARGO_HOME}/config.toml")
    set(ENV{CARGO_HOME} "${DEBIAN_CARGO_HOME}")
    execute_process(COMMAND "${CARGO}" ${ARGN} OUTPUT_VARIABLE ${output_var}
                    ERROR_VARIABLE ${output_var} RESULT_VARIABLE cargo_status)
  endif()
  if(NOT cargo_status STREQUAL "0")
    if(${output_var} MATCHES "${cargo_offline_failure}")
      message("skipped: cargo has not the crate's dependencies offline (Debian: apt-get install "
              "librust-cc-dev, which the tests then use by themselves):\n${${output_var}}")
      return()
    endif()
    message(FATAL_ERROR "cargo ${ARGV1} (status ${cargo_status}):\n${${output_var}}")
  endif()
endmacro()
