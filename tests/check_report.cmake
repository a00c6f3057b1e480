# Runs a report program, through LAUNCHER (an emulator or valgrind) if given,
# and checks its standard output byte for byte against a golden file, its
# exit status, and that it wrote nothing to standard error.
#
#   cmake -DPROGRAM=<path> -DGOLDEN=<file> -DEXPECTED_EXIT=<n> -DWORK_DIR=<dir>
#         [-DLAUNCHER=<command;args>] [-DARGS=<a;b>] -P check_report.cmake

foreach(required PROGRAM GOLDEN EXPECTED_EXIT WORK_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "check_report: ${required} is not set")
  endif()
endforeach()

get_filename_component(name "${GOLDEN}" NAME_WE)
set(actual_file "${WORK_DIR}/${name}.actual.txt")
file(MAKE_DIRECTORY "${WORK_DIR}")

execute_process(
  COMMAND ${LAUNCHER} "${PROGRAM}" ${ARGS}
  OUTPUT_FILE "${actual_file}"
  ERROR_VARIABLE stderr_text
  RESULT_VARIABLE exit_status)

set(problems "")
if(NOT exit_status STREQUAL EXPECTED_EXIT)
  string(APPEND problems "exit status ${exit_status}, expected ${EXPECTED_EXIT}\n")
endif()
if(NOT stderr_text STREQUAL "")
  string(APPEND problems "unexpected standard error output:\n${stderr_text}\n")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${actual_file}" "${GOLDEN}"
                RESULT_VARIABLE differs)
if(differs)
  file(READ "${actual_file}" actual_text)
  string(APPEND problems "standard output differs from ${GOLDEN}; it was:\n${actual_text}\n"
         "(kept in ${actual_file}; compare with: cmp -l ${actual_file} ${GOLDEN})\n")
endif()

if(problems)
  message(FATAL_ERROR "${PROGRAM}:\n${problems}")
endif()
