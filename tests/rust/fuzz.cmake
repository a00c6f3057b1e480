# SPDX-License-Identifier: MIT
# Builds the crate's libFuzzer target (the package FUZZ_MANIFEST) with CARGO
# in WORK_DIR, its Rust code with SanitizerCoverage and the library's C++
# with CXX and -fsanitize=fuzzer-no-link, linked with libFuzzer's runtime
# (RUNTIME), and fuzzes for SECONDS from CORPUS, units it finds going to
# FOUND and a failing input to ARTIFACTS. Prints "skipped: " and passes
# without cargo or without the crate's dependencies offline.
include("${CMAKE_CURRENT_LIST_DIR}/cargo.cmake")
if(NOT CARGO)
  message("skipped: no cargo found (set CARGO_EXECUTABLE)")
  return()
endif()
# The host's target named, so that the flags below reach the target's code
# and not the build scripts.
set(rustc rustc)
if(DEFINED ENV{RUSTC})
  set(rustc "$ENV{RUSTC}")
endif()
execute_process(COMMAND "${rustc}" -vV OUTPUT_VARIABLE rustc_version RESULT_VARIABLE status)
if(NOT status STREQUAL "0" OR NOT rustc_version MATCHES "host: ([^\n]+)")
  message(FATAL_ERROR "${rustc} -vV names no host")
endif()
set(target ${CMAKE_MATCH_1})
set(coverage sancov-module)
set(rust_flags
    "-C passes=${coverage} -C llvm-args=-sanitizer-coverage-level=4"
    "-C llvm-args=-sanitizer-coverage-inline-8bit-counters"
    "-C llvm-args=-sanitizer-coverage-pc-table -C llvm-args=-sanitizer-coverage-trace-compares"
    # libFuzzer's runtime is C++; the C library comes last, after it.
    "-C link-arg=${RUNTIME} -C link-arg=-lstdc++ -C link-arg=-lm -C link-arg=-lc -D warnings")
list(JOIN rust_flags " " rust_flags)
set(ENV{RUSTFLAGS} "${rust_flags}")
set(ENV{CARGO_TARGET_DIR} "${WORK_DIR}")
set(ENV{CXX} "${CXX}")
set(ENV{CXXFLAGS} "-fsanitize=fuzzer-no-link")
cargo_or_skip(output build --release --offline --target ${target} --manifest-path
              "${FUZZ_MANIFEST}")
file(MAKE_DIRECTORY "${FOUND}" "${ARTIFACTS}")
execute_process(
  COMMAND "${WORK_DIR}/${target}/release/fuzz_rust_readers" -max_total_time=${SECONDS}
          -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 "-artifact_prefix=${ARTIFACTS}/"
          "${FOUND}" "${CORPUS}"
  RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "fuzz_rust_readers failed (status ${status}); the input is in ${ARTIFACTS}")
endif()
