# SPDX-License-Identifier: MIT
# Runs a program as a test: PROGRAM with ARGS, through LAUNCHER (an emulator
# or valgrind) if given, with standard input from INPUT (default: empty) and
# standard output into OUTPUT (default: a file in WORK_DIR). Checks the exit
# status (EXPECTED_EXIT); standard output, byte for byte, against the file
# GOLDEN or else exactly the lines STDOUT (not checked when OUTPUT is given);
# and standard error, which must match the regular expression STDERR, or be
# empty when none is set.
#
#   cmake -DPROGRAM=<path> -DWORK_DIR=<dir> -DEXPECTED_EXIT=<n> [-DARGS=<a;b>]
#         [-DINPUT=<file>] [-DOUTPUT=<file>] [-DGOLDEN=<file>] [-DSTDOUT=<line;line>]
#         [-DSTDERR=<regex>] [-DLAUNCHER=<command;args>] -P check_program.cmake

foreach(required PROGRAM WORK_DIR EXPECTED_EXIT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "check_program: ${required} is not set")
  endif()
endforeach()

file(MAKE_DIRECTORY "${WORK_DIR}")
if(NOT INPUT)
  set(INPUT /dev/null)
endif()
set(actual_file "${WORK_DIR}/stdout.txt")
if(OUTPUT)
  set(actual_file "${OUTPUT}")
endif()

execute_process(
  COMMAND ${LAUNCHER} "${PROGRAM}" ${ARGS}
  INPUT_FILE "${INPUT}"
  OUTPUT_FILE "${actual_file}"
  ERROR_VARIABLE stderr_text
  RESULT_VARIABLE exit_status)

set(problems "")
if(NOT exit_status STREQUAL EXPECTED_EXIT)
  string(APPEND problems "exit status ${exit_status}, expected ${EXPECTED_EXIT}\n")
endif()
if(DEFINED STDERR AND NOT STDERR STREQUAL "")
  if(NOT stderr_text MATCHES "${STDERR}")
    string(APPEND problems "standard error does not match '${STDERR}':\n${stderr_text}\n")
  endif()
elseif(NOT stderr_text STREQUAL "")
  string(APPEND problems "unexpected standard error output:\n${stderr_text}\n")
endif()

if(OUTPUT)
  # Written elsewhere (/dev/full, say): nothing to compare.
elseif(GOLDEN)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${actual_file}" "${GOLDEN}"
                  RESULT_VARIABLE differs)
  if(differs)
    file(READ "${actual_file}" actual_text)
    string(APPEND problems "standard output differs from ${GOLDEN}; it was:\n${actual_text}\n"
           "(kept in ${actual_file}; compare with: cmp -l ${actual_file} ${GOLDEN})\n")
  endif()
else()
  file(READ "${actual_file}" actual_text)
  list(JOIN STDOUT "\n" expected_text)
  if(NOT expected_text STREQUAL "")
    string(APPEND expected_text "\n")
  endif()
  if(NOT actual_text STREQUAL expected_text)
    string(APPEND problems "standard output:\n${actual_text}\nexpected:\n${expected_text}\n")
  endif()
endif()

if(problems)
  list(JOIN ARGS " " shown_args)
  message(FATAL_ERROR "${PROGRAM} ${shown_args} < ${INPUT}:\n${problems}")
endif()
