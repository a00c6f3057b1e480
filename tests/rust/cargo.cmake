# SPDX-License-Identifier: MIT
# What the scripts running cargo share.

# cargo_or_skip(<output_var> <argument>...): runs CARGO with the arguments
# and sets output_var to what it printed. Where there is no cargo, or cargo
# cannot find the crate's dependencies offline (neither in its cache nor
# through a source replacement such as tests/rust/debian-registry.toml),
# prints "skipped: " and the reason and ends the script (a macro, so that
# its return() ends the caller); any other failure fails it.
macro(cargo_or_skip output_var)
  if(NOT CARGO)
    message("skipped: no cargo found (set CARGO_EXECUTABLE)")
    return()
  endif()
  execute_process(COMMAND "${CARGO}" ${ARGN} OUTPUT_VARIABLE ${output_var}
                  ERROR_VARIABLE ${output_var} RESULT_VARIABLE cargo_status)
  if(NOT cargo_status STREQUAL "0")
    if(${output_var} MATCHES "failed to select a version|no matching package named|offline mode")
      message("skipped: cargo has not the crate's dependencies offline:\n${${output_var}}")
      return()
    endif()
    message(FATAL_ERROR "cargo ${ARGV1} (status ${cargo_status}):\n${${output_var}}")
  endif()
endmacro()
