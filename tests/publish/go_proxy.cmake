# SPDX-License-Identifier: MIT
# The Go module as a proxy serves it: go_module_zip.go writes the module's
# zip, .info and .mod for VERSION into a proxy directory outside the
# checkout, and a new module there, with nothing but that proxy
# (GOPROXY=file://..., no checksum database), runs `go get PATH@VERSION` as
# docs/go.md says, builds CLIENT's program against it, runs it and checks
# what it prints; go vet must pass on the client and on the package as
# fetched.
#
#   cmake -DGO=<go> -DMODULE=<checkout>/go -DCLIENT=<dir with main.go>
#         -DZIP_PROGRAM=<go_module_zip.go> -DVERSION=<X.Y.Z> -DWORK_DIR=<dir>
#         [-DCC=<c compiler> -DCXX=<c++ compiler>] -P go_proxy.cmake
# Prints "skipped: " and passes where there is no Go 1.19 or newer.

if(NOT GO OR NOT EXISTS "${GO}")
  message("skipped: no go command found (Debian: apt-get install golang-go)")
  return()
endif()
execute_process(COMMAND "${GO}" env GOVERSION OUTPUT_VARIABLE go_version
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
string(REGEX MATCH "^go([0-9]+\\.[0-9]+)" match "${go_version}")
if(NOT status STREQUAL "0" OR NOT match OR CMAKE_MATCH_1 VERSION_LESS 1.19)
  message("skipped: ${GO} is '${go_version}', the package needs Go 1.19 or newer (Debian: golang-go)")
  return()
endif()

file(STRINGS "${MODULE}/go.mod" module_line REGEX "^module ")
string(REGEX REPLACE "^module +" "" module_path "${module_line}")

# Everything the client sees lives outside the checkout.
include("${CMAKE_CURRENT_LIST_DIR}/outside.cmake")
make_outside_folder(outside go_proxy)
file(MAKE_DIRECTORY "${outside}/proxy" "${outside}/client" "${WORK_DIR}")
file(COPY "${CLIENT}/main.go" DESTINATION "${outside}/client")

set(environment
    GOCACHE=${WORK_DIR}/cache GOPATH=${outside}/gopath GOPROXY=file://${outside}/proxy GOSUMDB=off
    GONOSUMDB=${module_path} GOFLAGS=-mod=mod GOTOOLCHAIN=local GOWORK=off GO111MODULE=on
    CGO_ENABLED=1 "CGO_CXXFLAGS=-g -O2 -Wall -Wextra -Wpedantic -Werror")
if(CC)
  list(APPEND environment CC=${CC} CXX=${CXX})
endif()

# run(<directory> <command>...): output in `output`; a failure cleans up
# and fails.
function(run directory)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${ARGN} WORKING_DIRECTORY "${directory}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  message("${output}")
  if(NOT status STREQUAL "0")
    clean_up()
    message(FATAL_ERROR "failed (${status}): ${ARGN}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()
function(clean_up)
  # The module cache is read-only; the go command removes it.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} "${GO}" clean -modcache
                  WORKING_DIRECTORY "${outside}" OUTPUT_QUIET ERROR_QUIET)
  file(REMOVE_RECURSE "${outside}")
endfunction()

run("${WORK_DIR}" "${GO}" vet "${ZIP_PROGRAM}")
run("${MODULE}" "${GO}" run "${ZIP_PROGRAM}" -module ${module_path} -version v${VERSION} -dir "${MODULE}"
    -proxy "${outside}/proxy")

set(client "${outside}/client")
run("${client}" "${GO}" mod init example.com/monitor)
run("${client}" "${GO}" get ${module_path}@v${VERSION})
run("${client}" "${GO}" build -o monitor .)
run("${client}" "${client}/monitor")
if(NOT output STREQUAL "30.5 °C, 2000 RPM, target 00 80 3b 45\n")
  clean_up()
  message(FATAL_ERROR "the client printed '${output}'")
endif()
run("${client}" "${GO}" vet . ${module_path})
# Built from the module cache, not from a checkout.
run("${client}" "${GO}" list -f "{{.Dir}}" ${module_path})
if(NOT output MATCHES "^${outside}/gopath/pkg/mod/")
  clean_up()
  message(FATAL_ERROR "the package came from '${output}', not from the module cache")
endif()
clean_up()
