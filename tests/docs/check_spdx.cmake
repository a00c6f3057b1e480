# SPDX-License-Identifier: MIT
# Fails, naming each file, unless every file of the checkout that can carry
# a comment has the line "SPDX-License-Identifier: MIT" among its first five
# lines (after a #!, #compdef or swift-tools-version line, say).
#
# The files are those git knows (git ls-files), less those that cannot carry
# a comment or whose bytes are the point:
#   - JSON (*.json);
#   - prose and the licence, with the packages' copies of it (*.md, LICENSE);
#   - Cargo.lock, which cargo writes anew, comments dropped;
#   - test data, kept byte for byte: tests/golden/, tests/*/golden/,
#     tests/*/input/, tests/fuzz/corpus/;
#   - empty files, and binary files (a NUL byte in their first 4 KiB).
#
# The line may end a C comment (/* SPDX-License-Identifier: MIT */), as C89
# headers need.
#
#   cmake -DGIT=<git> -DSOURCE=<checkout> -P check_spdx.cmake
# Prints "skipped: " and passes when SOURCE is not a git checkout.

execute_process(COMMAND "${GIT}" -C "${SOURCE}" -c core.quotePath=off ls-files
                OUTPUT_VARIABLE files ERROR_VARIABLE error RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message("skipped: ${SOURCE} is not a git checkout (${error})")
  return()
endif()
string(REGEX REPLACE "\n$" "" files "${files}")
string(REPLACE ";" "\\;" files "${files}")
string(REPLACE "\n" ";" files "${files}")

set(exempt "(^|/)[^/]*\\.(json|md)$|(^|/)LICENSE$|(^|/)Cargo\\.lock$|^tests/golden/|^tests/[^/]+/golden/|^tests/[^/]+/input/|^tests/fuzz/corpus/")
set(missing "")
set(checked 0)
foreach(file IN LISTS files)
  set(path "${SOURCE}/${file}")
  if(file MATCHES "${exempt}" OR NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
    continue()
  endif()
  file(SIZE "${path}" size)
  if(size EQUAL 0)
    continue()
  endif()
  file(READ "${path}" head_hex LIMIT 4096 HEX)
  if(head_hex MATCHES "^(..)*00")
    continue()
  endif()
  # The first five lines.
  file(READ "${path}" head LIMIT 4096)
  set(end 0)
  foreach(line RANGE 1 5)
    string(SUBSTRING "${head}" ${end} -1 rest)
    string(FIND "${rest}" "\n" next)
    if(next EQUAL -1)
      string(LENGTH "${head}" end)
      break()
    endif()
    math(EXPR end "${end} + ${next} + 1")
  endforeach()
  string(SUBSTRING "${head}" 0 ${end} head)
  math(EXPR checked "${checked} + 1")
  if(NOT head MATCHES "SPDX-License-Identifier: MIT[ \t]*(\\*/)?[ \t]*\r?\n")
    string(APPEND missing "  ${file}\n")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "no 'SPDX-License-Identifier: MIT' line near the top of:\n${missing}")
endif()
message("${checked} files carry the licence line")
