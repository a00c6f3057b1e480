# SPDX-License-Identifier: MIT
# smc_convert writes its output, and the messages that go with it, in
# blocks, and flushes them before a read only when the read would wait.
# strace counts the write calls of:
#
# - `smc_convert read --keep-going` over a dump of LINES lines (see
#   budget_lines.cmake) in which every twentieth line is a flt of three
#   bytes, and so a message: from a file, and through a pipe from cat; no
#   more than MAX_WRITES either way; and the same dump in the listing
#   layout from a file, in as many writes as from the first;
# - `smc_convert decode sp78` over 20,000 values from a file, each padded
#   with a thousand blanks: 20 MB of input in some 300 reads, 60 KB of
#   output, which fits one write; a flush before every read would show.
#
# Without strace the test says it is skipped.
#
#   cmake -DSTRACE=<path or empty> -DPROGRAM=<smc_convert> -DWORK_DIR=<dir>
#         [-DLINES=<n>] [-DMAX_WRITES=<n>] -P dump_writes.cmake

if(NOT STRACE)
  message("dump writes skipped: strace not found")
  return()
endif()
if(NOT LINES)
  set(LINES 1000000)
endif()
if(NOT MAX_WRITES)
  set(MAX_WRITES 1000)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/budget_lines.cmake)
file(MAKE_DIRECTORY "${WORK_DIR}")

# The number of write calls in strace's summary `summary`, in `out_var`.
function(write_calls summary out_var)
  file(READ "${summary}" table)
  # The row: % time, seconds, usecs/call, calls, [errors,] write.
  if(NOT table MATCHES "\n *[0-9.]+ +[0-9.]+ +[0-9]+ +([0-9]+) +([0-9]+ +)?write\n")
    message(FATAL_ERROR "no write row in strace's summary:\n${table}")
  endif()
  set(${out_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# The dump: every twentieth line a flt that is a byte short; as KEY TYPE
# BYTES in dump.txt, in the listing layout in dump_listing.txt.
math(EXPR repeats "${LINES} / 1000")
foreach(layout dump dump_listing)
  set(block "${WORK_DIR}/block_${layout}.txt")
  write_budget_lines(${layout} 1000 "${block}")
  file(STRINGS "${block}" block_lines)
  set(marked "")
  set(index 0)
  foreach(line IN LISTS block_lines)
    math(EXPR remainder "${index} % 20")
    if(remainder EQUAL 0 AND layout STREQUAL "dump")
      string(REGEX MATCH "^([^ ]+) " fields "${line}")
      set(line "${CMAKE_MATCH_1} flt  00 00 00")
    elseif(remainder EQUAL 0)
      string(REGEX MATCH "^  ([^ ]+)  " fields "${line}")
      set(line "  ${CMAKE_MATCH_1}  [flt ]  (bytes 00 00 00)")
    endif()
    string(APPEND marked "${line}\n")
    math(EXPR index "${index} + 1")
  endforeach()
  string(REPEAT "${marked}" ${repeats} dump_text)
  file(WRITE "${WORK_DIR}/${layout}.txt" "${dump_text}")
endforeach()
math(EXPR warnings "${LINES} / 20")
math(EXPR values "${LINES} - ${warnings}")

set(failures "")
foreach(source file pipe listing)
  set(dump "${WORK_DIR}/dump.txt")
  set(from "a ${source}")
  if(source STREQUAL "listing")
    set(dump "${WORK_DIR}/dump_listing.txt")
    set(from "a file in the listing layout")
  endif()
  set(summary "${WORK_DIR}/strace_${source}.txt")
  set(output "${WORK_DIR}/output_${source}.txt")
  set(errors "${WORK_DIR}/errors_${source}.txt")
  set(strace_command "${STRACE}" -f -c -e trace=write -o "${summary}" "${PROGRAM}" read
                     --keep-going)
  if(NOT source STREQUAL "pipe")
    execute_process(COMMAND ${strace_command} INPUT_FILE "${dump}" OUTPUT_FILE "${output}"
                    ERROR_FILE "${errors}" RESULT_VARIABLE status)
  else()
    execute_process(COMMAND cat "${dump}" COMMAND ${strace_command} OUTPUT_FILE "${output}"
                    ERROR_FILE "${errors}" RESULTS_VARIABLE statuses)
    list(GET statuses 1 status)
  endif()
  if(NOT status EQUAL 2) # the lines that could not be read
    message(FATAL_ERROR "strace ... smc_convert read --keep-going from ${from} ended with "
                        "${status}, not 2")
  endif()
  file(STRINGS "${output}" printed)
  list(LENGTH printed printed_lines)
  file(STRINGS "${errors}" messages REGEX "': 3 bytes, but flt takes 4$")
  list(LENGTH messages message_lines)
  if(NOT printed_lines EQUAL values OR NOT message_lines EQUAL warnings)
    message(FATAL_ERROR "smc_convert read from ${from}: ${printed_lines} values and "
                        "${message_lines} messages, expected ${values} and ${warnings}")
  endif()
  write_calls("${summary}" writes)
  message(STATUS "smc_convert read, ${LINES} lines from ${from} with ${warnings} messages: "
                 "${writes} writes, at most ${MAX_WRITES} allowed")
  if(writes GREATER MAX_WRITES)
    string(APPEND failures "${writes} writes for ${LINES} lines from ${from}, more than "
           "${MAX_WRITES}\n")
  endif()
  set(${source}_writes ${writes})
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK_DIR}/output_file.txt"
                        "${WORK_DIR}/output_listing.txt" RESULT_VARIABLE differs)
if(differs)
  string(APPEND failures "the dump in the listing layout reads otherwise than as KEY TYPE BYTES\n")
endif()
if(NOT listing_writes EQUAL file_writes)
  string(APPEND failures "${listing_writes} writes for the dump in the listing layout, "
         "${file_writes} for it as KEY TYPE BYTES\n")
endif()

# Much input, little output.
string(REPEAT " " 1000 padding)
set(padded_block "")
foreach(i RANGE 1 100)
  string(APPEND padded_block "${padding}1900\n")
endforeach()
string(REPEAT "${padded_block}" 200 padded_text)
set(padded "${WORK_DIR}/padded.txt")
file(WRITE "${padded}" "${padded_text}")
set(summary "${WORK_DIR}/strace_padded.txt")
execute_process(
  COMMAND "${STRACE}" -f -c -e trace=write -o "${summary}" "${PROGRAM}" decode sp78
  INPUT_FILE "${padded}"
  OUTPUT_FILE "${WORK_DIR}/output_padded.txt"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "strace ... smc_convert decode sp78 < ${padded} failed (${status})")
endif()
write_calls("${summary}" writes)
file(SIZE "${WORK_DIR}/output_padded.txt" bytes)
message(STATUS "smc_convert decode sp78, 20000 padded lines from a file: ${writes} writes for "
               "${bytes} bytes")
if(writes GREATER 2)
  string(APPEND failures "${writes} writes for ${bytes} bytes of output from a file: output "
         "flushed before reads that cannot wait\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
