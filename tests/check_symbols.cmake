# SPDX-License-Identifier: MIT
# Fails unless the symbols that `NM NM_OPTIONS LIBRARY` lists are exactly
# EXPECTED (a list of names, possibly empty), leaving out those that match
# the regular expression IGNORE, if given.
#
#   cmake -DNM=<nm> "-DNM_OPTIONS=<-D;--defined-only>" -DLIBRARY=<library>
#         -DEXPECTED=<a;b> [-DIGNORE=<regex>] -P check_symbols.cmake

execute_process(COMMAND "${NM}" ${NM_OPTIONS} "${LIBRARY}" OUTPUT_VARIABLE listing
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(listed "")
foreach(line IN LISTS lines)
  # "<address> <type> <name>", the address blank for undefined symbols; the
  # name may carry a version (name@@VERSION). An archive's member headers
  # ("member.o:") do not match.
  if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] ([^ @]+)")
    set(name ${CMAKE_MATCH_1})
    if(NOT IGNORE OR NOT name MATCHES "${IGNORE}")
      list(APPEND listed ${name})
    endif()
  endif()
endforeach()
list(SORT listed)
list(SORT EXPECTED)
if(NOT listed STREQUAL EXPECTED)
  message(FATAL_ERROR "nm ${NM_OPTIONS} ${LIBRARY} lists: ${listed}\n"
                      "expected exactly: ${EXPECTED}\n${listing}")
endif()
