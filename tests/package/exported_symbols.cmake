# Fails unless the dynamic symbols that LIBRARY defines are exactly EXPECTED
# (a list of names).
#
#   cmake -DNM=<nm> -DLIBRARY=<shared library> -DEXPECTED=<a;b> -P exported_symbols.cmake

execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}" OUTPUT_VARIABLE listing
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(exported "")
foreach(line IN LISTS lines)
  # "<address> <type> <name>"; the name may carry a version (name@@VERSION).
  if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] ([^ @]+)")
    list(APPEND exported ${CMAKE_MATCH_1})
  endif()
endforeach()
list(SORT exported)
list(SORT EXPECTED)
if(NOT exported STREQUAL EXPECTED)
  message(FATAL_ERROR "${LIBRARY} exports: ${exported}\nexpected exactly: ${EXPECTED}\n${listing}")
endif()
