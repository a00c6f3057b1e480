# SPDX-License-Identifier: MIT
# The Go module (go/) carries its own copy of the C library, since a module
# is served alone, from the files of its own directory: go/smc/ holds every
# file of smc/ but its CMake files, laid out as in smc/, and go/LICENSE is
# the licence. smc/ stays the one source; this script writes the copy anew,
# and with CHECK it changes nothing and fails, naming each file, where the
# copy differs (the go_library_copy test).
#
#   cmake -P tools/go_library.cmake              (from anywhere: refresh the copy)
#   cmake -DCHECK=ON -P tools/go_library.cmake   (fail where it is out of date)

cmake_minimum_required(VERSION 3.25)

get_filename_component(checkout "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(DEFINED SOURCE)
  set(checkout "${SOURCE}")
endif()
set(library "${checkout}/smc")
set(copy "${checkout}/go/smc")

# The files the copy must have: relative to smc/, and the licence.
file(GLOB_RECURSE wanted LIST_DIRECTORIES false RELATIVE "${library}" "${library}/*")
list(FILTER wanted EXCLUDE REGEX "(^|/)CMakeLists\\.txt$|\\.cmake$")
list(SORT wanted)
if(NOT wanted)
  message(FATAL_ERROR "no library sources in ${library}")
endif()

if(NOT CHECK)
  file(REMOVE_RECURSE "${copy}")
  foreach(file IN LISTS wanted)
    get_filename_component(directory "${copy}/${file}" DIRECTORY)
    file(MAKE_DIRECTORY "${directory}")
    file(COPY_FILE "${library}/${file}" "${copy}/${file}" ONLY_IF_DIFFERENT)
  endforeach()
  file(COPY_FILE "${checkout}/LICENSE" "${checkout}/go/LICENSE" ONLY_IF_DIFFERENT)
  list(LENGTH wanted count)
  message("go/smc: ${count} files from smc/; go/LICENSE")
  return()
endif()

set(problems "")
file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE "${copy}" "${copy}/*")
foreach(file IN LISTS present)
  if(NOT file IN_LIST wanted)
    string(APPEND problems "\n  go/smc/${file}: not in smc/")
  endif()
endforeach()
foreach(file IN LISTS wanted)
  if(NOT EXISTS "${copy}/${file}")
    string(APPEND problems "\n  go/smc/${file}: missing")
  else()
    file(SHA256 "${library}/${file}" expected)
    file(SHA256 "${copy}/${file}" actual)
    if(NOT expected STREQUAL actual)
      string(APPEND problems "\n  go/smc/${file}: differs from smc/${file}")
    endif()
  endif()
endforeach()
if(NOT EXISTS "${checkout}/go/LICENSE")
  string(APPEND problems "\n  go/LICENSE: missing")
else()
  file(SHA256 "${checkout}/LICENSE" expected)
  file(SHA256 "${checkout}/go/LICENSE" actual)
  if(NOT expected STREQUAL actual)
    string(APPEND problems "\n  go/LICENSE: differs from LICENSE")
  endif()
endif()
if(NOT problems STREQUAL "")
  message(FATAL_ERROR "the Go module's copy of the library is out of date:${problems}\n"
                      "Refresh it with: cmake -P tools/go_library.cmake")
endif()
list(LENGTH wanted count)
message("go/smc: the ${count} files of smc/ as they are; go/LICENSE")
