# Counts the instructions of one whole run of PROGRAM and of BASELINE (an
# empty main built the same way) with callgrind, and fails when PROGRAM costs
# more than PERCENT percent of BASELINE. Instruction counts repeat exactly
# from run to run, so this measures the program's start-up weight, not time.
#
#   cmake -DVALGRIND=<path> -DPROGRAM=<path> -DBASELINE=<path> -DPERCENT=<n>
#         -P instruction_budget.cmake

function(count_instructions executable out_var)
  execute_process(
    COMMAND "${VALGRIND}" --tool=callgrind --callgrind-out-file=/dev/null "${executable}"
    OUTPUT_QUIET
    ERROR_VARIABLE log
    RESULT_VARIABLE status)
  if(NOT status MATCHES "^[01]$")
    message(FATAL_ERROR "callgrind on ${executable} failed (${status}):\n${log}")
  endif()
  if(NOT log MATCHES "Collected : ([0-9]+)")
    message(FATAL_ERROR "no instruction count from callgrind on ${executable}:\n${log}")
  endif()
  set(${out_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

count_instructions("${PROGRAM}" program_count)
count_instructions("${BASELINE}" baseline_count)
math(EXPR budget "${baseline_count} * ${PERCENT} / 100")
math(EXPR percent_used "${program_count} * 100 / ${baseline_count}")
message(STATUS "instructions: program ${program_count}, empty main ${baseline_count} "
               "(${percent_used}%), budget ${budget} (${PERCENT}%)")
if(program_count GREATER budget)
  message(FATAL_ERROR "one run costs ${program_count} instructions, over the budget of ${budget}")
endif()
