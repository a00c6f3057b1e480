# SPDX-License-Identifier: MIT
# smc_convert collects its output and writes it in blocks: strace counts
# the write calls of `smc_convert decode sp78` over LINES lines from a file
# into a file, and there must be no more than one for every PER_WRITE values.
# Without strace the test says it is skipped.
#
#   cmake -DSTRACE=<path or empty> -DPROGRAM=<smc_convert> -DWORK_DIR=<dir>
#         [-DLINES=<n>] [-DPER_WRITE=<n>] -P writes_per_value.cmake

if(NOT STRACE)
  message("writes per value skipped: strace not found")
  return()
endif()
if(NOT LINES)
  set(LINES 100000)
endif()
if(NOT PER_WRITE)
  set(PER_WRITE 100)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/budget_lines.cmake)

file(MAKE_DIRECTORY "${WORK_DIR}")
set(input "${WORK_DIR}/input.txt")
set(output "${WORK_DIR}/output.txt")
set(summary "${WORK_DIR}/strace.txt")
write_budget_lines(raw ${LINES} "${input}")
execute_process(
  COMMAND "${STRACE}" -f -c -e trace=write -o "${summary}" "${PROGRAM}" decode sp78
  INPUT_FILE "${input}"
  OUTPUT_FILE "${output}"
  ERROR_VARIABLE log
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "strace ... smc_convert decode sp78 < ${input} failed (${status}):\n${log}")
endif()
file(STRINGS "${output}" printed)
list(LENGTH printed printed_lines)
if(NOT printed_lines EQUAL LINES)
  message(FATAL_ERROR "smc_convert decode sp78 printed ${printed_lines} lines for ${LINES}")
endif()

# The summary's row: % time, seconds, usecs/call, calls, [errors,] write.
file(READ "${summary}" table)
if(NOT table MATCHES "\n *[0-9.]+ +[0-9.]+ +[0-9]+ +([0-9]+) +([0-9]+ +)?write\n")
  message(FATAL_ERROR "no write row in strace's summary:\n${table}")
endif()
set(writes ${CMAKE_MATCH_1})
file(SIZE "${output}" bytes)
math(EXPR allowed "${LINES} / ${PER_WRITE}")
message(STATUS "smc_convert decode sp78: ${writes} writes for ${LINES} values (${bytes} bytes), "
               "at most ${allowed} allowed")
if(writes GREATER allowed)
  message(FATAL_ERROR "${writes} writes for ${LINES} values: more than one for every ${PER_WRITE}")
endif()
