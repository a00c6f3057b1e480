# SPDX-License-Identifier: MIT
# diff on keys chosen against a hash against diff on random keys:
# callgrind counts `smc_convert diff DUMP DUMP` over a dump of COUNT keys
# that a fixed multiplicative hash puts into one run of slots, and over one
# of as many random keys (both from diff_keys), and the first must not pass
# RATIO percent of the second. A table that such keys fill as one cluster
# makes the first grow with the square of COUNT. Release and RelWithDebInfo
# are held to it; for any other CONFIG the test says it is skipped.
#
#   cmake -DVALGRIND=<path> -DPROGRAM=<smc_convert> -DKEYS=<diff_keys> -DCOUNT=<n>
#         -DRATIO=<percent> -DCONFIG=<build type> -DWORK_DIR=<dir> -P diff_keys_budget.cmake

if(NOT CONFIG MATCHES "^(Release|RelWithDebInfo)$")
  message("diff chosen keys budget skipped: not a Release or RelWithDebInfo build ('${CONFIG}')")
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/callgrind.cmake)

file(MAKE_DIRECTORY "${WORK_DIR}")
foreach(kind chosen random)
  set(${kind}_dump "${WORK_DIR}/${kind}.txt")
  execute_process(COMMAND "${KEYS}" ${kind} ${COUNT} OUTPUT_FILE "${${kind}_dump}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "diff_keys ${kind} ${COUNT} failed (${status})")
  endif()
  callgrind_instructions(${kind} COMMAND "${PROGRAM}" diff "${${kind}_dump}" "${${kind}_dump}")
endforeach()

math(EXPR percent "${chosen} * 100 / ${random}")
message(STATUS "smc_convert diff of ${COUNT} chosen keys: ${chosen} instructions; of as many "
               "random keys: ${random}; ${percent}%, budget ${RATIO}%")
if(percent GREATER RATIO)
  message(FATAL_ERROR "smc_convert diff costs ${percent}% on keys chosen against its hash of what "
                      "it costs on random keys, over the budget of ${RATIO}%")
endif()
