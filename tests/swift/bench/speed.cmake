# SPDX-License-Identifier: MIT
# Builds the benchmark package BENCH against the checkout CHECKOUT with SWIFT
# in release mode, in WORK_DIR, and counts with callgrind (VALGRIND) the
# instructions each SMCFormat call costs against its C twin: COUNT calls of
# each one-value case, a million values for the batch decode. Fails when any
# costs more than PERCENT percent of its twin.

include("${CHECKOUT}/tests/perf/callgrind.cmake")

set(package "${WORK_DIR}/package")
include("${CHECKOUT}/tests/swift/copy_package.cmake")
copy_package("${BENCH}" "${package}" "${CHECKOUT}")

set(scratch "${WORK_DIR}/scratch")
execute_process(
  COMMAND "${SWIFT}" build -c release --package-path "${package}" --scratch-path "${scratch}"
          --product smc_format_bench
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "swift build (status ${status}):\n${output}")
endif()
if(output MATCHES "warning:")
  message(FATAL_ERROR "swift build warns:\n${output}")
endif()
execute_process(
  COMMAND "${SWIFT}" build -c release --package-path "${package}" --scratch-path "${scratch}"
          --show-bin-path
  OUTPUT_VARIABLE bin_path OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
set(program "${bin_path}/smc_format_bench")
if(NOT status STREQUAL "0" OR NOT EXISTS "${program}")
  message(FATAL_ERROR "no smc_format_bench in '${bin_path}'")
endif()

set(cases
    fixed-decode fixed-encode fixed-encode-float fixed-encode-int fixed-encode-in-range
    fixed-decode-bytes fixed-encode-bytes value-decode-slice value-decode-slice-lsb
    value-decode-array value-encode value-encode-lsb value-encode-in-range fixed-decode-many)
set(report "instructions a call (the batch decode: a value), SMCFormat against C from Swift:\n")
set(failed "")
foreach(case IN LISTS cases)
  if(case STREQUAL "fixed-decode-many")
    # One batch of a million values.
    case_cost(swift swift_text "${program}" ${case} 1 1000000)
    case_cost(c c_text "${program}" c-${case} 1 1000000)
  else()
    case_cost(swift swift_text "${program}" ${case} ${COUNT} ${COUNT})
    case_cost(c c_text "${program}" c-${case} ${COUNT} ${COUNT})
  endif()
  if(c GREATER 0)
    math(EXPR percent "${swift} * 100 / ${c}")
  else()
    set(percent 0)
  endif()
  string(APPEND report "  ${case}: ${swift_text} against ${c_text} (${percent}%)\n")
  if(percent GREATER PERCENT)
    list(APPEND failed ${case})
  endif()
endforeach()
case_cost(stack stack_text "${program}" c-value-encode-stack ${COUNT} ${COUNT})
string(APPEND report "  (the C encode into bytes on the stack, without an array: ${stack_text})\n")
message("${report}")
if(failed)
  message(FATAL_ERROR "more than ${PERCENT}% of the C function's instructions: ${failed}")
endif()
