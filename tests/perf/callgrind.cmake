# SPDX-License-Identifier: MIT
# What the budget scripts share: counting one run's instructions with
# callgrind, and showing a count per value.

# callgrind_instructions(<out_var> COMMAND <program> <argument>...
#                        [INPUT <file>] [OUTPUT <file>] [STATUS <regex>]
#                        [FUNCTION <name>])
# Runs the command under callgrind (VALGRIND), with standard input from
# INPUT and standard output into OUTPUT (or nowhere), and sets out_var to the
# instructions it ran, or with FUNCTION to those run inside that function
# alone. Fails when the exit status does not match STATUS (default: 0).
function(callgrind_instructions out_var)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "INPUT;OUTPUT;STATUS;FUNCTION" "COMMAND")
  if(NOT arg_STATUS)
    set(arg_STATUS "^0$")
  endif()
  set(redirections "")
  if(arg_INPUT)
    list(APPEND redirections INPUT_FILE "${arg_INPUT}")
  endif()
  if(arg_OUTPUT)
    list(APPEND redirections OUTPUT_FILE "${arg_OUTPUT}")
  else()
    list(APPEND redirections OUTPUT_QUIET)
  endif()
  set(collect "")
  if(arg_FUNCTION)
    set(collect "--toggle-collect=${arg_FUNCTION}")
  endif()
  execute_process(
    COMMAND "${VALGRIND}" --tool=callgrind --callgrind-out-file=/dev/null ${collect} ${arg_COMMAND}
    ${redirections}
    ERROR_VARIABLE log
    RESULT_VARIABLE status)
  list(JOIN arg_COMMAND " " shown)
  if(NOT status MATCHES "${arg_STATUS}")
    message(FATAL_ERROR "${shown} under callgrind failed (${status}):\n${log}")
  endif()
  if(NOT log MATCHES "Collected : ([0-9]+)")
    message(FATAL_ERROR "no instruction count from callgrind for ${shown}:\n${log}")
  endif()
  set(${out_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# per_value(<hundredths_var> <text_var> <full> <empty> <values>): the
# instructions a value, (full - empty) / values, in hundredths (to compare)
# and as text with two decimals ("523.02").
function(per_value hundredths_var text_var full empty values)
  math(EXPR hundredths "(${full} - ${empty}) * 100 / ${values}")
  math(EXPR whole "${hundredths} / 100")
  math(EXPR fraction "${hundredths} % 100")
  if(fraction LESS 10)
    set(fraction "0${fraction}")
  endif()
  set(${hundredths_var} ${hundredths} PARENT_SCOPE)
  set(${text_var} "${whole}.${fraction}" PARENT_SCOPE)
endfunction()

# case_cost(<hundredths_var> <text_var> <program> <case> <count> <values>):
# what `program case count` costs a value, as per_value gives it, over
# `values`: its instructions less those of `program case 0`, so that the
# benchmark's start-up and tables are left out.
function(case_cost hundredths_var text_var program case count values)
  callgrind_instructions(empty COMMAND "${program}" ${case} 0)
  callgrind_instructions(full COMMAND "${program}" ${case} ${count})
  per_value(hundredths text ${full} ${empty} ${values})
  set(${hundredths_var} ${hundredths} PARENT_SCOPE)
  set(${text_var} ${text} PARENT_SCOPE)
endfunction()
