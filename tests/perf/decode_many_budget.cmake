# SPDX-License-Identifier: MIT
# smc_fixed_decode_many's cost per value: callgrind counts decode_many over
# 1,048,576 sp78 values and over none, and the difference over the values
# must not pass BUDGET. Then `objdump -d -r` of LIBRARY must show no call in
# the function, nor a relocation to one (a jump to another function). Release
# builds only (-O3 vectorizes the loop); for any other CONFIG the test says it
# is skipped.
#
#   cmake -DVALGRIND=<path> -DPROGRAM=<decode_many> -DLIBRARY=<libsmc_format.a>
#         -DOBJDUMP=<path or empty> -DBUDGET=<instructions per value>
#         -DCONFIG=<build type> -P decode_many_budget.cmake

if(NOT CONFIG STREQUAL "Release")
  message("decode_many budget skipped: not a Release build ('${CONFIG}')")
  return()
endif()
set(values 1048576)

include(${CMAKE_CURRENT_LIST_DIR}/callgrind.cmake)

callgrind_instructions(full_count COMMAND "${PROGRAM}" ${values})
callgrind_instructions(empty_count COMMAND "${PROGRAM}" 0)
per_value(per_value_hundredths per_value_text ${full_count} ${empty_count} ${values})
message(STATUS "smc_fixed_decode_many: ${full_count} instructions for ${values} values, "
               "${empty_count} for none: ${per_value_text} a value, budget ${BUDGET}")
set(failures "")
if(per_value_hundredths GREATER "${BUDGET}00")
  string(APPEND failures "smc_fixed_decode_many spends ${per_value_text} instructions a "
         "value, over the budget of ${BUDGET}\n")
endif()

if(NOT OBJDUMP)
  message("no objdump: the calls of smc_fixed_decode_many not checked")
else()
  execute_process(
    COMMAND "${OBJDUMP}" -d -r --no-show-raw-insn "${LIBRARY}"
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE log
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "objdump -d -r ${LIBRARY} failed (${status}):\n${log}")
  endif()
  string(FIND "${listing}" "<smc_fixed_decode_many>:\n" start)
  if(start LESS 0)
    message(FATAL_ERROR "no smc_fixed_decode_many in objdump -d ${LIBRARY}")
  endif()
  string(SUBSTRING "${listing}" ${start} -1 function)
  string(FIND "${function}" "\n\n" end)
  if(end GREATER 0)
    string(SUBSTRING "${function}" 0 ${end} function)
  endif()
  string(REGEX MATCHALL "\n *[0-9a-f]+: *\t" instructions "${function}")
  list(LENGTH instructions instruction_count)
  message(STATUS "smc_fixed_decode_many: ${instruction_count} instructions")
  # A call, or a relocation to a function's address (a tail call): R_X86_64_PLT32.
  # GNU objdump writes "\tcall   ", llvm-objdump "\tcallq\t".
  if(function MATCHES "\tcallq?[ \t]|_PLT32\t")
    string(APPEND failures "smc_fixed_decode_many calls out:\n${function}\n")
  endif()
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
