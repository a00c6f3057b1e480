# SPDX-License-Identifier: MIT
# Fails unless every library that each of FILES (ELF executables or shared
# libraries) records as NEEDED matches the regular expression ALLOWED.
#
#   cmake -DREADELF=<readelf> -DFILES=<a;b> -DALLOWED=<regex> -P check_needed.cmake

set(problems "")
foreach(file IN LISTS FILES)
  execute_process(COMMAND "${READELF}" -d "${file}" OUTPUT_VARIABLE listing
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" entries "${listing}")
  set(needed "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE ".*\\[([^]]*)\\]$" "\\1" library "${entry}")
    list(APPEND needed "${library}")
    if(NOT library MATCHES "${ALLOWED}")
      string(APPEND problems "${file} needs ${library}\n")
    endif()
  endforeach()
  message(STATUS "${file} needs: ${needed}")
endforeach()
if(problems)
  message(FATAL_ERROR "${problems}(allowed: ${ALLOWED})")
endif()
