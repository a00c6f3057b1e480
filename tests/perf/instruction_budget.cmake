# SPDX-License-Identifier: MIT
# Counts the instructions of one whole run of PROGRAM and of BASELINE (an
# empty main built the same way) with callgrind, and fails when PROGRAM costs
# more than PERCENT percent of BASELINE. Instruction counts repeat exactly
# from run to run, so this measures the program's start-up weight, not time.
#
#   cmake -DVALGRIND=<path> -DPROGRAM=<path> -DBASELINE=<path> -DPERCENT=<n>
#         -P instruction_budget.cmake

include(${CMAKE_CURRENT_LIST_DIR}/callgrind.cmake)

# The report exits 1 when a case fails; its count still tells.
callgrind_instructions(program_count COMMAND "${PROGRAM}" STATUS "^[01]$")
callgrind_instructions(baseline_count COMMAND "${BASELINE}" STATUS "^[01]$")
math(EXPR budget "${baseline_count} * ${PERCENT} / 100")
math(EXPR percent_used "${program_count} * 100 / ${baseline_count}")
message(STATUS "instructions: program ${program_count}, empty main ${baseline_count} "
               "(${percent_used}%), budget ${budget} (${PERCENT}%)")
if(program_count GREATER budget)
  message(FATAL_ERROR "one run costs ${program_count} instructions, over the budget of ${budget}")
endif()
