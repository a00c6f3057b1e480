# SPDX-License-Identifier: MIT
# Builds the crate's benchmark example (MANIFEST) with CARGO in release mode,
# in WORK_DIR, and counts with callgrind (VALGRIND) the instructions each
# call of the crate costs against the C function it wraps, called directly:
# COUNT calls of each one-value case, a million values for the batch decodes.
# Fails when a decode costs more than DECODE_PERCENT percent of its twin, an
# encode more than ENCODE_PERCENT. Prints "skipped: " and passes without
# cargo or without the crate's dependencies offline.
include("${CHECKOUT}/tests/perf/callgrind.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/cargo.cmake")

set(ENV{CARGO_TARGET_DIR} "${WORK_DIR}")
cargo_or_skip(output build --release --offline --example bench --manifest-path "${MANIFEST}")
set(program "${WORK_DIR}/release/examples/bench")

set(report "instructions a call (the batch decode: a value), the crate against C from Rust:\n")
set(failed "")
foreach(case decode decode-flt decode-lsb sp78 decode-many decode-many-bytes decode-many-ioft encode
             encode-flt)
  if(case MATCHES "^decode-many")
    case_cost(rust rust_text "${program}" ${case} 1 1000000)
    case_cost(c c_text "${program}" c-${case} 1 1000000)
  else()
    case_cost(rust rust_text "${program}" ${case} ${COUNT} ${COUNT})
    case_cost(c c_text "${program}" c-${case} ${COUNT} ${COUNT})
  endif()
  if(c GREATER 0)
    math(EXPR percent "${rust} * 100 / ${c}")
  else()
    set(percent 0)
  endif()
  string(APPEND report "  ${case}: ${rust_text} against ${c_text} (${percent}%)\n")
  set(limit ${DECODE_PERCENT})
  if(case MATCHES "^encode")
    set(limit ${ENCODE_PERCENT})
  endif()
  if(percent GREATER limit)
    list(APPEND failed "${case} (${percent}% > ${limit}%)")
  endif()
endforeach()
message("${report}")
if(failed)
  message(FATAL_ERROR "more than the C function's instructions allow: ${failed}")
endif()
