# The instructions smc_convert spends on each value it reads from standard
# input: callgrind counts a run over LINES lines (see budget_lines.cmake) and
# a run over an empty file, and the difference over LINES must not pass
# BUDGET. Instruction counts repeat exactly, so this catches a slower
# conversion or input and output path without timing anything. Release
# and RelWithDebInfo (-O3, -O2) are held to it; MinSizeRel's -Os gives up
# speed for size (some 607 and 921 instructions with g++ 12), so for it, and
# for any other CONFIG, the test says it is skipped.
#
#   cmake -DVALGRIND=<path> -DPROGRAM=<smc_convert> -DOPERATION=<decode|encode>
#         -DBUDGET=<instructions per value> -DCONFIG=<build type> -DWORK_DIR=<dir>
#         [-DLINES=<n>] -P convert_budget.cmake

if(NOT CONFIG MATCHES "^(Release|RelWithDebInfo)$")
  message("convert ${OPERATION} budget skipped: not a Release or RelWithDebInfo build "
          "('${CONFIG}')")
  return()
endif()
if(NOT LINES)
  set(LINES 100000)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/budget_lines.cmake)

if(OPERATION STREQUAL "decode")
  set(kind raw)
elseif(OPERATION STREQUAL "encode")
  set(kind decimal)
else()
  message(FATAL_ERROR "OPERATION must be decode or encode, not '${OPERATION}'")
endif()
file(MAKE_DIRECTORY "${WORK_DIR}")
set(input "${WORK_DIR}/input.txt")
set(empty "${WORK_DIR}/empty.txt")
write_budget_lines(${kind} ${LINES} "${input}")
file(WRITE "${empty}" "")

include(${CMAKE_CURRENT_LIST_DIR}/callgrind.cmake)

# Runs `smc_convert OPERATION sp78` on `input` under callgrind; the
# instruction count in `out_var`. The run must succeed and print a line for
# each line read.
function(count_instructions input expected_lines out_var)
  set(output "${WORK_DIR}/output.txt")
  callgrind_instructions(count COMMAND "${PROGRAM}" ${OPERATION} sp78 INPUT "${input}"
                         OUTPUT "${output}")
  file(STRINGS "${output}" printed)
  list(LENGTH printed printed_lines)
  if(NOT printed_lines EQUAL expected_lines)
    message(FATAL_ERROR "smc_convert ${OPERATION} sp78 printed ${printed_lines} lines for "
                        "${expected_lines}")
  endif()
  set(${out_var} ${count} PARENT_SCOPE)
endfunction()

count_instructions("${input}" ${LINES} full_count)
count_instructions("${empty}" 0 empty_count)
per_value(per_value_hundredths per_value_text ${full_count} ${empty_count} ${LINES})
message(STATUS "smc_convert ${OPERATION} sp78: ${full_count} instructions for ${LINES} lines, "
               "${empty_count} for none: ${per_value_text} a value, budget ${BUDGET}")
if(per_value_hundredths GREATER "${BUDGET}00")
  message(FATAL_ERROR "smc_convert ${OPERATION} sp78 spends ${per_value_text} instructions a "
                      "value, over the budget of ${BUDGET}")
endif()
