# SPDX-License-Identifier: MIT
# The instructions smc_convert spends on each value it reads from standard
# input: callgrind counts a run of `smc_convert OPERATION TYPE` (or of
# `smc_convert read`) over LINES lines (see budget_lines.cmake) and a run
# over an empty file, and the difference over LINES must not pass BUDGET.
# sp78 decodes random raw values and encodes decimals as people write them;
# flt decodes sensor-like floats and encodes the decimals it printed for
# them; read converts a dump that is 60% flt, printed as FORMAT (text when
# not given: json, csv or prometheus, whose headers are not counted as
# lines); read_listing reads the same dump in the layout that key-listing
# tools print, as text. Instruction counts repeat exactly, so this catches
# a slower conversion or input and output path without timing anything. Release
# and RelWithDebInfo (-O3, -O2) are held to it; MinSizeRel's -Os gives up
# speed for size (some 607 and 921 instructions with g++ 12), so for it, and
# for any other CONFIG, the test says it is skipped.
#
#   cmake -DVALGRIND=<path> -DPROGRAM=<smc_convert>
#         -DOPERATION=<decode|encode|read|read_listing> [-DTYPE=<sp78|flt>]
#         [-DFORMAT=<text|json|csv|prometheus>] -DBUDGET=<instructions per value>
#         [-DRATIO=<percent of read's instructions, for read_listing>]
#         -DCONFIG=<build type> -DWORK_DIR=<dir> [-DLINES=<n>] -P convert_budget.cmake

if(NOT TYPE OR TYPE STREQUAL "-")
  set(TYPE sp78)
endif()
if(NOT CONFIG MATCHES "^(Release|RelWithDebInfo)$")
  message("convert ${OPERATION} ${TYPE} budget skipped: not a Release or RelWithDebInfo build "
          "('${CONFIG}')")
  return()
endif()
if(NOT LINES)
  set(LINES 100000)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/budget_lines.cmake)

file(MAKE_DIRECTORY "${WORK_DIR}")
set(input "${WORK_DIR}/input.txt")
set(empty "${WORK_DIR}/empty.txt")
file(WRITE "${empty}" "")
set(arguments ${OPERATION} ${TYPE})
set(header_lines 0)
if(OPERATION STREQUAL "read")
  if(NOT FORMAT OR FORMAT STREQUAL "-")
    set(FORMAT text)
  endif()
  set(arguments read --format ${FORMAT})
  set(TYPE "a dump as ${FORMAT}")
  if(FORMAT STREQUAL "csv")
    set(header_lines 1)
  elseif(FORMAT STREQUAL "prometheus")
    set(header_lines 2)
  endif()
  if(FORMAT STREQUAL "prometheus")
    # One sample of a series: a repeated key is a bad line there.
    write_budget_lines(dump_distinct ${LINES} "${input}")
  else()
    write_budget_lines(dump ${LINES} "${input}")
  endif()
elseif(OPERATION STREQUAL "read_listing")
  # The same dump in the layout key-listing tools print, against it in the
  # first layout: at most RATIO percent of its instructions a line.
  set(arguments read)
  set(TYPE "a dump in the listing layout")
  write_budget_lines(dump_listing ${LINES} "${input}")
  set(fields_input "${WORK_DIR}/fields.txt")
  write_budget_lines(dump ${LINES} "${fields_input}")
elseif(OPERATION STREQUAL "decode" AND TYPE STREQUAL "sp78")
  write_budget_lines(raw ${LINES} "${input}")
elseif(OPERATION STREQUAL "encode" AND TYPE STREQUAL "sp78")
  write_budget_lines(decimal ${LINES} "${input}")
elseif(OPERATION STREQUAL "decode" AND TYPE STREQUAL "flt")
  write_budget_lines(flt_raw ${LINES} "${input}")
elseif(OPERATION STREQUAL "encode" AND TYPE STREQUAL "flt")
  # The decimals decode prints for the floats.
  write_flt_decimals("${PROGRAM}" ${LINES} "${input}" "${WORK_DIR}")
else()
  message(FATAL_ERROR "no budget input for '${OPERATION} ${TYPE}'")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/callgrind.cmake)

# Runs smc_convert with `arguments` on `input` under callgrind; the
# instruction count in `out_var`. The run must succeed and print a line for
# each line read.
function(count_instructions input expected_lines out_var)
  set(output "${WORK_DIR}/output.txt")
  callgrind_instructions(count COMMAND "${PROGRAM}" ${arguments} INPUT "${input}"
                         OUTPUT "${output}")
  file(STRINGS "${output}" printed)
  list(LENGTH printed printed_lines)
  math(EXPR printed_lines "${printed_lines} - ${header_lines}")
  if(NOT printed_lines EQUAL expected_lines)
    message(FATAL_ERROR "smc_convert ${arguments} printed ${printed_lines} lines for "
                        "${expected_lines}")
  endif()
  set(${out_var} ${count} PARENT_SCOPE)
endfunction()

count_instructions("${input}" ${LINES} full_count)
count_instructions("${empty}" 0 empty_count)
per_value(per_value_hundredths per_value_text ${full_count} ${empty_count} ${LINES})
message(STATUS "smc_convert ${OPERATION} ${TYPE}: ${full_count} instructions for ${LINES} lines, "
               "${empty_count} for none: ${per_value_text} a value, budget ${BUDGET}")
if(per_value_hundredths GREATER "${BUDGET}00")
  message(FATAL_ERROR "smc_convert ${OPERATION} ${TYPE} spends ${per_value_text} instructions a "
                      "value, over the budget of ${BUDGET}")
endif()
if(fields_input)
  count_instructions("${fields_input}" ${LINES} fields_count)
  per_value(fields_hundredths fields_text ${fields_count} ${empty_count} ${LINES})
  math(EXPR percent "${per_value_hundredths} * 100 / ${fields_hundredths}")
  message(STATUS "the same dump as KEY TYPE BYTES: ${fields_text} a line; the listing layout "
                 "takes ${percent}% of that, at most ${RATIO}%")
  if(percent GREATER RATIO)
    message(FATAL_ERROR "smc_convert read spends ${percent}% of the instructions a line of "
                        "KEY TYPE BYTES on the listing layout, over ${RATIO}%")
  endif()
endif()
