# SPDX-License-Identifier: MIT
# Runs `cargo test --offline` on the crate MANIFEST with CARGO, building in
# WORK_DIR, warnings as errors (rustc's, rustdoc's, and the C++ compiler's
# that cargo passes on). Prints "skipped: " and passes when there is no
# cargo, or when cargo cannot find the crate's dependencies offline (neither
# in its cache nor through a source replacement such as
# tests/rust/debian-registry.toml).
include("${CMAKE_CURRENT_LIST_DIR}/cargo.cmake")

set(ENV{CARGO_TARGET_DIR} "${WORK_DIR}")
set(ENV{RUSTFLAGS} "-D warnings")
set(ENV{RUSTDOCFLAGS} "-D warnings")
cargo_or_skip(output test --offline --manifest-path "${MANIFEST}")
message("${output}")
if(output MATCHES "(^|\n)warning:")
  message(FATAL_ERROR "the build warns")
endif()
