# SPDX-License-Identifier: MIT
# Input for the per-value budgets: a block of 1,000 sp78 values from a fixed
# linear congruential generator, repeated, so every run reads the same lines.
#
#   include(budget_lines.cmake)
#   write_budget_lines(<raw|decimal> <lines, a multiple of 1000> <file>)
#
# raw: four uppercase hexadecimal digits, every value alike likely.
# flt_raw: flt bits as eight hexadecimal digits, sensor-like: positive
# values from 2 to 8192 with random mantissas, most of which print with
# seven or eight significant digits.
# dump: dump lines, 60% flt and the rest sp78, fpe2, ui8, ui16, ui32,
# si16, flag and ioft, with random bytes.
# dump_distinct: dump with a key of its own on every line, as a dump
# taken of a machine has them: two characters for the block, two for the
# line, each a digit of base 32.
# dump_listing: the same keys as dump, as key-listing tools print them:
# "  KEY  [TYPE]  (bytes HH HH ...)", the flt lines with a value before
# the bytes as those tools print one.
# decimal: as people write them: 70% are k/256 written out exactly (up to
# eight decimals), 10% are ties (2k+1)/512 that round to even, 20% have one
# to six decimals and need rounding; all in sp78's range.

set(budget_block_size 1000)

# The generator's next 16 bits, in `out`; its state is budget_random_state.
macro(budget_next_random out)
  math(EXPR budget_random_state "(${budget_random_state} * 1103515245 + 12345) % 2147483648")
  math(EXPR ${out} "${budget_random_state} >> 15")
endmacro()

# A float from 2 to 8192 as eight uppercase hexadecimal digits, in `out`:
# biased exponents 128 to 139 and a random 23-bit mantissa.
macro(budget_flt_bits out)
  budget_next_random(high)
  budget_next_random(low)
  math(EXPR bits "((128 + ${high} % 12) << 23) | ((${high} & 127) << 16) | ${low}"
       OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${bits}" 2 -1 ${out})
  string(TOUPPER "${${out}}" ${out})
endmacro()

# `number` (below 1024) as two digits of base 32, in `out`.
macro(budget_base32_pair number out)
  set(base32_digits 0123456789ABCDEFGHIJKLMNOPQRSTUV)
  math(EXPR base32_high "${number} / 32")
  math(EXPR base32_low "${number} % 32")
  string(SUBSTRING ${base32_digits} ${base32_high} 1 base32_h)
  string(SUBSTRING ${base32_digits} ${base32_low} 1 base32_l)
  set(${out} "${base32_h}${base32_l}")
endmacro()

# `count` random bytes as uppercase pairs separated by blanks, in `out`.
macro(budget_random_bytes count out)
  set(${out} "")
  foreach(byte RANGE 1 ${count})
    budget_next_random(r)
    math(EXPR high "(${r} >> 4) & 15")
    math(EXPR low "${r} & 15")
    string(SUBSTRING ${hex_digits} ${high} 1 h)
    string(SUBSTRING ${hex_digits} ${low} 1 l)
    if(byte EQUAL 1)
      set(${out} "${h}${l}")
    else()
      string(APPEND ${out} " ${h}${l}")
    endif()
  endforeach()
endmacro()

# numerator / 10^digits as a decimal without trailing zeros, in `out`.
function(budget_exact_decimal numerator digits out)
  set(sign "")
  if(numerator LESS 0)
    set(sign "-")
    math(EXPR numerator "0 - ${numerator}")
  endif()
  string(REPEAT "0" ${digits} zeros)
  math(EXPR scale "1${zeros}")
  math(EXPR whole "${numerator} / ${scale}")
  math(EXPR fraction "${numerator} % ${scale}")
  string(LENGTH "${fraction}" length)
  math(EXPR padding "${digits} - ${length}")
  string(REPEAT "0" ${padding} leading)
  string(REGEX REPLACE "0+$" "" fraction "${leading}${fraction}")
  if(fraction STREQUAL "")
    set(${out} "${sign}${whole}" PARENT_SCOPE)
  else()
    set(${out} "${sign}${whole}.${fraction}" PARENT_SCOPE)
  endif()
endfunction()

function(write_budget_lines kind count file)
  math(EXPR repeats "${count} / ${budget_block_size}")
  math(EXPR rest "${count} % ${budget_block_size}")
  if(NOT rest EQUAL 0 OR repeats LESS 1)
    message(FATAL_ERROR "write_budget_lines: ${count} lines is no multiple of ${budget_block_size}")
  endif()
  set(budget_random_state 78)
  set(hex_digits 0123456789ABCDEF)
  set(block "")
  foreach(line RANGE 1 ${budget_block_size})
    budget_next_random(r)
    if(kind STREQUAL "flt_raw")
      budget_flt_bits(text)
    elseif(kind MATCHES "^dump")
      math(EXPR choice "${r} % 20")
      math(EXPR key_digit "${r} % 10")
      if(choice LESS 12)
        set(type "flt ")
        # A float's bits as in flt_raw, least significant byte first.
        budget_flt_bits(bits)
        string(SUBSTRING "${bits}" 0 2 b3)
        string(SUBSTRING "${bits}" 2 2 b2)
        string(SUBSTRING "${bits}" 4 2 b1)
        string(SUBSTRING "${bits}" 6 2 b0)
        set(key "T${key_digit}0P")
        set(bytes "${b0} ${b1} ${b2} ${b3}")
        set(value "${r} ")
      else()
        # Each type's code, with _ for a blank, and size.
        set(types sp78 2 fpe2 2 ui8_ 1 ui16 2 ui32 4 si16 2 flag 1 ioft 8)
        math(EXPR which "2 * (${choice} - 12)")
        math(EXPR which_size "${which} + 1")
        list(GET types ${which} type)
        list(GET types ${which_size} size)
        string(REPLACE "_" " " type "${type}")
        budget_random_bytes(${size} bytes)
        set(key "F${key_digit}Ac")
        set(value "")
      endif()
      if(kind STREQUAL "dump_distinct")
        math(EXPR index "${line} - 1")
        budget_base32_pair(${index} pair)
        set(key "@@${pair}")
      endif()
      if(kind STREQUAL "dump_listing")
        set(text "  ${key}  [${type}]  ${value}(bytes ${bytes})")
      else()
        set(text "${key} ${type} ${bytes}")
      endif()
    elseif(kind STREQUAL "raw")
      set(text "")
      foreach(shift 12 8 4 0)
        math(EXPR digit "(${r} >> ${shift}) & 15")
        string(SUBSTRING ${hex_digits} ${digit} 1 c)
        string(APPEND text ${c})
      endforeach()
    elseif(kind STREQUAL "decimal")
      math(EXPR choice "${r} % 10")
      budget_next_random(r)
      if(choice LESS 7)
        # k/256 = k * 390625 / 10^8
        math(EXPR numerator "(${r} - 32768) * 390625")
        budget_exact_decimal(${numerator} 8 text)
      elseif(choice LESS 8)
        # (2k+1)/512 = (2k+1) * 1953125 / 10^9; 65535/512 would round out
        # of range.
        if(r EQUAL 65535)
          set(r 65534)
        endif()
        math(EXPR numerator "(2 * (${r} - 32768) + 1) * 1953125")
        budget_exact_decimal(${numerator} 9 text)
      else()
        # m / 10^digits in [-128, 127.99609375].
        math(EXPR digits "1 + ${r} % 6")
        string(REPEAT "0" ${digits} zeros)
        math(EXPR scale "1${zeros}")
        math(EXPR span "128 * ${scale} + 32767 * ${scale} / 256 + 1")
        budget_next_random(high)
        budget_next_random(low)
        math(EXPR numerator "((${high} << 16) | ${low}) % ${span} - 128 * ${scale}")
        budget_exact_decimal(${numerator} ${digits} text)
      endif()
    else()
      message(FATAL_ERROR "write_budget_lines: unknown kind '${kind}'")
    endif()
    string(APPEND block "${text}\n")
  endforeach()
  if(kind STREQUAL "dump_distinct")
    set(lines "")
    math(EXPR last_block "${repeats} - 1")
    foreach(number RANGE ${last_block})
      budget_base32_pair(${number} pair)
      string(REPLACE "@@" "${pair}" numbered "${block}")
      string(APPEND lines "${numbered}")
    endforeach()
  else()
    string(REPEAT "${block}" ${repeats} lines)
  endif()
  file(WRITE "${file}" "${lines}")
endfunction()

# write_flt_decimals(<program> <count> <file> <work dir>): the decimals that
# `<program> decode flt` prints for write_budget_lines' flt_raw values, the
# input of encode flt's budgets.
function(write_flt_decimals program count file work_dir)
  write_budget_lines(flt_raw ${count} "${work_dir}/raw.txt")
  execute_process(COMMAND "${program}" decode flt INPUT_FILE "${work_dir}/raw.txt"
                  OUTPUT_FILE "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "smc_convert decode flt failed (${status})")
  endif()
endfunction()
