# SPDX-License-Identifier: MIT
# Runs `cargo test --offline` on the crate MANIFEST with CARGO, building in
# WORK_DIR, warnings as errors (rustc's, rustdoc's, and the C++ compiler's
# that cargo passes on). Prints "skipped: " and passes when there is no
# cargo, or when cargo cannot find the crate's dependencies offline (neither
# in its cache nor through a source replacement such as
# tests/rust/debian-registry.toml).
if(NOT CARGO)
  message("skipped: no cargo found (set CARGO_EXECUTABLE)")
  return()
endif()
set(ENV{CARGO_TARGET_DIR} "${WORK_DIR}")
set(ENV{RUSTFLAGS} "-D warnings")
set(ENV{RUSTDOCFLAGS} "-D warnings")
execute_process(COMMAND "${CARGO}" test --offline --manifest-path "${MANIFEST}"
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
message("${output}")
if(NOT status STREQUAL "0")
  if(output MATCHES "failed to select a version|no matching package named|offline mode")
    message("skipped: cargo has not the crate's dependencies offline")
    return()
  endif()
  message(FATAL_ERROR "cargo test failed (status ${status})")
endif()
if(output MATCHES "(^|\n)warning:")
  message(FATAL_ERROR "the build warns")
endif()
