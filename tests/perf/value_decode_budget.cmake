# SPDX-License-Identifier: MIT
# The one-value decoders' cost per call: callgrind counts the instructions
# run inside smc_value_decode and inside smc_value_decode_ordered (the
# type's own order given) while value_decode calls them COUNT times on TYPE,
# and while it calls them not at all; the difference over COUNT must not
# pass BUDGET for either. The whole run's count per call, the calling loop
# included, is shown beside it. Release builds only; for any other CONFIG
# the test says it is skipped.
#
#   cmake -DVALGRIND=<path> -DPROGRAM=<value_decode> -DTYPE=<code>
#         -DBUDGET=<instructions a call> -DCONFIG=<build type> -P value_decode_budget.cmake

if(NOT CONFIG STREQUAL "Release")
  message("value_decode ${TYPE} budget skipped: not a Release build ('${CONFIG}')")
  return()
endif()
set(calls 409600) # 100 passes over value_decode's table

include(${CMAKE_CURRENT_LIST_DIR}/callgrind.cmake)

set(failures "")
foreach(function IN ITEMS smc_value_decode smc_value_decode_ordered)
  set(mode "")
  if(function STREQUAL "smc_value_decode_ordered")
    set(mode ordered)
  endif()
  callgrind_instructions(inside COMMAND "${PROGRAM}" ${TYPE} ${calls} ${mode} FUNCTION ${function})
  callgrind_instructions(inside_none COMMAND "${PROGRAM}" ${TYPE} 0 ${mode} FUNCTION ${function})
  callgrind_instructions(whole COMMAND "${PROGRAM}" ${TYPE} ${calls} ${mode})
  callgrind_instructions(whole_none COMMAND "${PROGRAM}" ${TYPE} 0 ${mode})
  per_value(per_call_hundredths per_call_text ${inside} ${inside_none} ${calls})
  per_value(loop_hundredths loop_text ${whole} ${whole_none} ${calls})
  message(STATUS "${function} ${TYPE}: ${per_call_text} instructions a call inside it, "
                 "${loop_text} with the calling loop; budget ${BUDGET}")
  if(per_call_hundredths GREATER "${BUDGET}00")
    string(APPEND failures "${function} spends ${per_call_text} instructions a call on ${TYPE}, "
           "over the budget of ${BUDGET}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
