# SPDX-License-Identifier: MIT
# Runs the Go package's tests (MODE test), go vet and gofmt (MODE vet) in
# MODULE, or builds CLIENT, a program in a module of its own that takes the
# package from MODULE with a replace directive, as users do, and checks what
# it prints (MODE client); offline, with GOCACHE in WORK_DIR.
#
#   cmake -DGO=<go> -DMODE=test|vet|client -DMODULE=<checkout>/go -DWORK_DIR=<dir>
#         [-DCLIENT=<dir>] [-DCC=<c compiler> -DCXX=<c++ compiler>] -P check_go.cmake
# Prints "skipped: " and passes where there is no go command, or an older one.

if(NOT GO OR NOT EXISTS "${GO}")
  message("skipped: no go command found (Debian: apt-get install golang-go)")
  return()
endif()
execute_process(COMMAND "${GO}" env GOVERSION OUTPUT_VARIABLE version
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
string(REGEX MATCH "^go([0-9]+\\.[0-9]+)" match "${version}")
if(NOT status STREQUAL "0" OR NOT match OR CMAKE_MATCH_1 VERSION_LESS 1.19)
  message("skipped: ${GO} is '${version}', the package needs Go 1.19 or newer")
  return()
endif()

# Nothing to download (the package needs the standard library alone), no
# workspace or toolchain of the user's, and the library's C++ compiled with
# the project's warnings as errors. Only the C++: cgo's own generated C is
# not warning-free under -Wextra.
set(environment GOCACHE=${WORK_DIR}/cache GOPATH=${WORK_DIR}/gopath GOFLAGS=-mod=readonly
                GOPROXY=off GOTOOLCHAIN=local GOWORK=off GO111MODULE=on CGO_ENABLED=1
                "CGO_CXXFLAGS=-g -O2 -Wall -Wextra -Wpedantic -Werror")
if(CC)
  list(APPEND environment CC=${CC} CXX=${CXX})
endif()

set(directory "${MODULE}")
function(run)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${ARGN} WORKING_DIRECTORY "${directory}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  message("${output}")
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "failed (${status}): ${ARGN}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "test")
  run("${GO}" test -count=1 -bench=. -benchtime=1x ./...)
elseif(MODE STREQUAL "vet")
  run("${GO}" vet ./...)
  execute_process(COMMAND "${GO}" env GOROOT OUTPUT_VARIABLE goroot OUTPUT_STRIP_TRAILING_WHITESPACE)
  run("${goroot}/bin/gofmt" -l .)
  if(NOT output STREQUAL "")
    message(FATAL_ERROR "not laid out as gofmt lays them out:\n${output}")
  endif()
elseif(MODE STREQUAL "client")
  # The commands of docs/go.md's install section, in a fresh module.
  set(directory "${WORK_DIR}/client")
  file(REMOVE_RECURSE "${directory}")
  file(COPY "${CLIENT}/main.go" DESTINATION "${directory}")
  run("${GO}" mod init example.com/monitor)
  run("${GO}" mod edit -require=github.com/smc-format/smc_format/go@v0.0.0
      -replace=github.com/smc-format/smc_format/go=${MODULE})
  run("${GO}" build -o monitor .)
  run("${directory}/monitor")
  if(NOT output STREQUAL "30.5 °C, 2000 RPM, target 00 80 3b 45\n")
    message(FATAL_ERROR "the client printed '${output}'")
  endif()
else()
  message(FATAL_ERROR "MODE must be test, vet or client, not '${MODE}'")
endif()
