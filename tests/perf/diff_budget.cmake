# SPDX-License-Identifier: MIT
# What diff costs beside read: callgrind counts `smc_convert diff OLD NEW`
# over two dumps of 100,000 keys each and `smc_convert read` over each of
# them, and diff must not pass RATIO times the two reads together. The
# dumps are read's benchmark dump (see budget_lines.cmake) with a key of
# its own on every line; NEW changes the bytes of 5% of the keys, drops 1%
# and adds 1%, as a dump taken after plugging in a charger might. Release
# and RelWithDebInfo are held to it; for any other CONFIG the test says it
# is skipped.
#
#   cmake -DVALGRIND=<path> -DPROGRAM=<smc_convert> -DRATIO=<n> -DCONFIG=<build type>
#         -DWORK_DIR=<dir> -P diff_budget.cmake

if(NOT CONFIG MATCHES "^(Release|RelWithDebInfo)$")
  message("diff budget skipped: not a Release or RelWithDebInfo build ('${CONFIG}')")
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/budget_lines.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/callgrind.cmake)

file(MAKE_DIRECTORY "${WORK_DIR}")
set(blocks 100)
write_budget_lines(dump ${budget_block_size} "${WORK_DIR}/block.txt")
file(STRINGS "${WORK_DIR}/block.txt" block_lines)

# A block of each dump, its keys @@ and two characters: @@ becomes the
# block's number. The characters are digits of base 32.
set(symbols 0123456789ABCDEFGHIJKLMNOPQRSTUV)
set(old_block "")
set(new_block "")
set(index 0)
set(changed 0)
set(removed 0)
set(added 0)
foreach(line IN LISTS block_lines)
  math(EXPR high "${index} / 32")
  math(EXPR low "${index} % 32")
  string(SUBSTRING ${symbols} ${high} 1 h)
  string(SUBSTRING ${symbols} ${low} 1 l)
  string(SUBSTRING "${line}" 4 -1 rest)
  set(old_line "@@${h}${l}${rest}")
  string(APPEND old_block "${old_line}\n")
  math(EXPR every_20 "${index} % 20")
  math(EXPR every_100 "${index} % 100")
  if(every_100 EQUAL 7)
    math(EXPR removed "${removed} + 1")
  elseif(every_20 EQUAL 3)
    # Another last byte.
    if(old_line MATCHES "00$")
      string(REGEX REPLACE "00$" "01" new_line "${old_line}")
    else()
      string(REGEX REPLACE "..$" "00" new_line "${old_line}")
    endif()
    string(APPEND new_block "${new_line}\n")
    math(EXPR changed "${changed} + 1")
  else()
    string(APPEND new_block "${old_line}\n")
  endif()
  if(every_100 EQUAL 57)
    math(EXPR tens "${index} / 100")
    string(APPEND new_block "@@W${tens}${rest}\n")
    math(EXPR added "${added} + 1")
  endif()
  math(EXPR index "${index} + 1")
endforeach()
set(old_dump "")
set(new_dump "")
math(EXPR last_block "${blocks} - 1")
foreach(block RANGE ${last_block})
  math(EXPR high "${block} / 32")
  math(EXPR low "${block} % 32")
  string(SUBSTRING ${symbols} ${high} 1 h)
  string(SUBSTRING ${symbols} ${low} 1 l)
  string(REPLACE "@@" "${h}${l}" numbered "${old_block}")
  string(APPEND old_dump "${numbered}")
  string(REPLACE "@@" "${h}${l}" numbered "${new_block}")
  string(APPEND new_dump "${numbered}")
endforeach()
set(old "${WORK_DIR}/old.txt")
set(new "${WORK_DIR}/new.txt")
file(WRITE "${old}" "${old_dump}")
file(WRITE "${new}" "${new_dump}")

callgrind_instructions(read_old COMMAND "${PROGRAM}" read INPUT "${old}")
callgrind_instructions(read_new COMMAND "${PROGRAM}" read INPUT "${new}")
set(output "${WORK_DIR}/diff.txt")
callgrind_instructions(diff COMMAND "${PROGRAM}" diff "${old}" "${new}" OUTPUT "${output}"
                       STATUS "^1$")
file(STRINGS "${output}" printed)
list(LENGTH printed printed_lines)
math(EXPR expected_lines "${blocks} * (${changed} + ${removed} + ${added})")
if(NOT printed_lines EQUAL expected_lines)
  message(FATAL_ERROR "diff printed ${printed_lines} lines for ${expected_lines} keys that differ")
endif()

math(EXPR reads "${read_old} + ${read_new}")
math(EXPR budget "${reads} * ${RATIO}")
math(EXPR hundredths "${diff} * 100 / ${reads}")
math(EXPR whole "${hundredths} / 100")
math(EXPR fraction "${hundredths} % 100")
if(fraction LESS 10)
  set(fraction "0${fraction}")
endif()
message(STATUS "smc_convert diff of two dumps of ${blocks}000 keys (${expected_lines} differ): "
               "${diff} instructions; read of each: ${read_old} and ${read_new}; "
               "${whole}.${fraction} times the reads, budget ${RATIO}")
if(diff GREATER budget)
  message(FATAL_ERROR "smc_convert diff costs ${whole}.${fraction} times read on both dumps, over "
                      "the budget of ${RATIO}")
endif()
