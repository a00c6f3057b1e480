# SPDX-License-Identifier: MIT
# smc_convert against the least its work can cost: callgrind counts a run of
# smc_convert and one of the plain limit program (convert_limit.cpp) over
# the same input, each less a run over an empty file, and smc_convert may
# spend at most RATIO hundredths of the limit's instructions a line. Both
# must print the same bytes. read and json read the budget's dump (60% flt),
# encode_flt the decimals decode prints for its floats. Release and
# RelWithDebInfo builds only, as for the other budgets.
#
#   cmake -DVALGRIND=<path> -DPROGRAM=<smc_convert> -DLIMIT=<convert_limit>
#         -DOPERATION=<read|json|encode_flt> -DRATIO=<hundredths>
#         -DCONFIG=<build type> -DWORK_DIR=<dir> [-DLINES=<n>] -P convert_limit_budget.cmake

if(NOT CONFIG MATCHES "^(Release|RelWithDebInfo)$")
  message("convert ${OPERATION} limit budget skipped: not a Release or RelWithDebInfo build "
          "('${CONFIG}')")
  return()
endif()
if(NOT LINES)
  set(LINES 100000)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/budget_lines.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/callgrind.cmake)

file(MAKE_DIRECTORY "${WORK_DIR}")
set(input "${WORK_DIR}/input.txt")
set(empty "${WORK_DIR}/empty.txt")
file(WRITE "${empty}" "")
if(OPERATION STREQUAL "read")
  set(arguments read)
  write_budget_lines(dump ${LINES} "${input}")
elseif(OPERATION STREQUAL "json")
  set(arguments read --json)
  write_budget_lines(dump ${LINES} "${input}")
elseif(OPERATION STREQUAL "encode_flt")
  set(arguments encode flt)
  write_flt_decimals("${PROGRAM}" ${LINES} "${input}" "${WORK_DIR}")
else()
  message(FATAL_ERROR "no limit for '${OPERATION}'")
endif()

callgrind_instructions(program_full COMMAND "${PROGRAM}" ${arguments} INPUT "${input}"
                       OUTPUT "${WORK_DIR}/program.txt")
callgrind_instructions(program_empty COMMAND "${PROGRAM}" ${arguments} INPUT "${empty}")
callgrind_instructions(limit_full COMMAND "${LIMIT}" ${OPERATION} INPUT "${input}"
                       OUTPUT "${WORK_DIR}/limit.txt")
callgrind_instructions(limit_empty COMMAND "${LIMIT}" ${OPERATION} INPUT "${empty}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK_DIR}/program.txt"
                        "${WORK_DIR}/limit.txt" RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "smc_convert ${shown} and the limit program print different bytes "
                      "(${WORK_DIR}/program.txt, ${WORK_DIR}/limit.txt)")
endif()

list(JOIN arguments " " shown)
per_value(program_hundredths program_text ${program_full} ${program_empty} ${LINES})
per_value(limit_hundredths limit_text ${limit_full} ${limit_empty} ${LINES})
math(EXPR ratio "${program_hundredths} * 100 / ${limit_hundredths}")
math(EXPR ratio_whole "${ratio} / 100")
math(EXPR ratio_fraction "${ratio} % 100")
if(ratio_fraction LESS 10)
  set(ratio_fraction "0${ratio_fraction}")
endif()
message(STATUS "smc_convert ${shown}: ${program_text} instructions a line, the limit "
               "${limit_text}: ${ratio_whole}.${ratio_fraction} times, at most ${RATIO} hundredths")
if(ratio GREATER RATIO)
  message(FATAL_ERROR "smc_convert ${shown} spends ${ratio_whole}.${ratio_fraction} times the "
                      "limit's instructions a line, over ${RATIO} hundredths")
endif()
