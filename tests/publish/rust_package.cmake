# SPDX-License-Identifier: MIT
# The crate as crates.io would serve it: `cargo package` (which builds the
# packaged crate on its own) offline with Debian's registry, its .crate
# unpacked into a directory registry outside the checkout beside Debian's
# crates, and a new crate there that depends on `smc_format = "VERSION"`
# through that registry alone builds, runs and prints what it must.
#
#   cmake -DCARGO=<cargo> -DMANIFEST=<checkout>/rust/Cargo.toml -DCLIENT=<main.rs>
#         -DVERSION=<X.Y.Z> -DDEBIAN_REGISTRY=/usr/share/cargo/registry -P rust_package.cmake
# Prints "skipped: " and passes where cargo or Debian's cc crate is missing.

if(NOT CARGO OR NOT EXISTS "${CARGO}")
  message("skipped: no cargo found (Debian: apt-get install cargo rustc)")
  return()
endif()
file(GLOB debian_crates LIST_DIRECTORIES true "${DEBIAN_REGISTRY}/*")
list(FILTER debian_crates INCLUDE REGEX "/cc-[0-9][^/]*$")
if(NOT debian_crates)
  message("skipped: no cc crate in ${DEBIAN_REGISTRY} (Debian: apt-get install librust-cc-dev)")
  return()
endif()

include("${CMAKE_CURRENT_LIST_DIR}/outside.cmake")
make_outside_folder(outside crate)

# Cargo settings of this test's own: crates.io is Debian's registry for the
# packaging, and the registry made here for the client.
file(WRITE "${outside}/package_home/config.toml"
     "[source.crates-io]\nreplace-with = \"debian\"\n\n[source.debian]\ndirectory = \"${DEBIAN_REGISTRY}\"\n")
file(WRITE "${outside}/client_home/config.toml"
     "[source.crates-io]\nreplace-with = \"here\"\n\n[source.here]\ndirectory = \"${outside}/registry\"\n")
unset(ENV{CARGO_TARGET_DIR})
unset(ENV{RUSTFLAGS})

# run(<cargo home> <directory> <argument>...): cargo's output in `output`; a
# failure or a warning cleans up and fails. Newer cargo notes that the tests
# and examples stay out of the package, which they do on purpose: they use
# the repository around the crate.
function(run home directory)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env CARGO_HOME=${outside}/${home} "${CARGO}" ${ARGN}
                  WORKING_DIRECTORY "${directory}" RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  message("${output}")
  string(REGEX REPLACE "(^|\n)warning: ignoring (test|example|bench) `[^`]*` as `[^`]*` is not included in the published package"
                       "" warnings "${output}")
  if(NOT status STREQUAL "0" OR warnings MATCHES "(^|\n)warning:")
    file(REMOVE_RECURSE "${outside}")
    message(FATAL_ERROR "cargo ${ARGN}: status ${status}, or a warning")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

get_filename_component(crate_dir "${MANIFEST}" DIRECTORY)
run(package_home "${crate_dir}" package --offline --allow-dirty --target-dir "${outside}/target")
set(crate "${outside}/target/package/smc_format-${VERSION}.crate")
if(NOT EXISTS "${crate}")
  file(REMOVE_RECURSE "${outside}")
  message(FATAL_ERROR "cargo package made no ${crate}")
endif()

# A directory registry as Debian's is laid out: each crate unpacked, with
# the .crate's checksum.
file(MAKE_DIRECTORY "${outside}/registry")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xzf "${crate}" WORKING_DIRECTORY "${outside}/registry"
                RESULT_VARIABLE status)
file(SHA256 "${crate}" checksum)
file(WRITE "${outside}/registry/smc_format-${VERSION}/.cargo-checksum.json"
     "{\"package\":\"${checksum}\",\"files\":{}}")
foreach(debian_crate IN LISTS debian_crates)
  get_filename_component(name "${debian_crate}" NAME)
  file(CREATE_LINK "${debian_crate}" "${outside}/registry/${name}" SYMBOLIC)
endforeach()

set(client "${outside}/client")
file(WRITE "${client}/Cargo.toml"
     "[package]\nname = \"fan_monitor\"\nversion = \"0.1.0\"\nedition = \"2021\"\n\n"
     "[dependencies]\nsmc_format = \"${VERSION}\"\n")
file(COPY "${CLIENT}" DESTINATION "${client}/src")
run(client_home "${client}" run --offline --quiet --target-dir "${outside}/client_target")
if(NOT output STREQUAL "30.5 °C, 2000 RPM, target 00 80 3b 45\n")
  file(REMOVE_RECURSE "${outside}")
  message(FATAL_ERROR "the client printed '${output}'")
endif()
# The crate came from the registry, not from a path.
file(READ "${client}/Cargo.lock" lock)
if(NOT lock MATCHES "name = \"smc_format\"\nversion = \"${VERSION}\"\nsource = \"registry\\+")
  file(REMOVE_RECURSE "${outside}")
  message(FATAL_ERROR "the client's Cargo.lock does not take smc_format from the registry:\n${lock}")
endif()
file(REMOVE_RECURSE "${outside}")
