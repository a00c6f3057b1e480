# SPDX-License-Identifier: MIT
# The package from a client's side, in a new folder WORK_DIR.
#
# MODE types: tsc --noEmit checks client/client.ts against the declarations
# of the package folder PACKAGE, linked in as node_modules/smc-format.
#
# MODE install: npm pack packs PACKAGE (its files and nothing else),
# npm publish --dry-run finds nothing to warn of, and npm installs the
# tarball offline into WORK_DIR, where a plain script and the TypeScript
# client, compiled by tsc, run on it. ENVIRONMENT is a list of NAME=VALUE
# for npm.
function(run)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "DIR;OUTPUT;ERROR" "COMMAND")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ENVIRONMENT} ${arg_COMMAND}
                  WORKING_DIRECTORY ${arg_DIR} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    list(JOIN arg_COMMAND " " shown)
    message(FATAL_ERROR "${shown} failed (${status}):\n${out}${err}")
  endif()
  if(arg_OUTPUT)
    set(${arg_OUTPUT} "${out}" PARENT_SCOPE)
  endif()
  if(arg_ERROR)
    set(${arg_ERROR} "${err}" PARENT_SCOPE)
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/client)
set(client ${WORK_DIR}/client)
file(COPY ${CLIENT}/client.ts ${CLIENT}/plain.mjs ${CLIENT}/tsconfig.json DESTINATION ${client})
file(WRITE ${client}/package.json "{\"name\": \"client\", \"private\": true, \"type\": \"module\"}\n")

if(MODE STREQUAL "types")
  file(MAKE_DIRECTORY ${client}/node_modules)
  file(CREATE_LINK ${PACKAGE} ${client}/node_modules/smc-format SYMBOLIC)
  run(DIR ${client} COMMAND ${TSC} --noEmit -p tsconfig.json)
  return()
endif()

run(DIR ${PACKAGE} COMMAND ${NPM} pack --json --pack-destination ${WORK_DIR} OUTPUT packed)
string(JSON tarball GET "${packed}" 0 filename)
string(JSON file_count LENGTH "${packed}" 0 files)
set(files "")
math(EXPR last "${file_count} - 1")
foreach(i RANGE ${last})
  string(JSON path GET "${packed}" 0 files ${i} path)
  list(APPEND files ${path})
endforeach()
list(SORT files)
set(expected LICENSE README.md index.d.ts index.js package.json smc_format_wasm.js)
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "the tarball holds\n  ${files}\nnot\n  ${expected}")
endif()

# No one is logged in to a registry here, which npm warns of even in a dry
# run; any other warning is the package's.
run(DIR ${PACKAGE} COMMAND ${NPM} publish --dry-run ERROR published)
string(REGEX REPLACE "npm warn This command requires you to be logged in to[^\n]*\n[^\n]*\(dry-run\)"
                     "" published_warnings "${published}")
if(published_warnings MATCHES "npm (WARN|warn)")
  message(FATAL_ERROR "npm publish --dry-run warns:\n${published}")
endif()

run(DIR ${client} COMMAND ${NPM} install --offline --no-package-lock ${WORK_DIR}/${tarball})
run(DIR ${client} COMMAND ${NODE} plain.mjs OUTPUT plain)
if(NOT plain STREQUAL "2000 4660\n")
  message(FATAL_ERROR "plain.mjs printed '${plain}'")
endif()
run(DIR ${client} COMMAND ${TSC} -p tsconfig.json --noEmit false --outDir out)
run(DIR ${client} COMMAND ${NODE} out/client.js OUTPUT typed)
set(expected_typed "30.5 lsb -128 127.99609375 31,64 30.5,-0.5 30.5 OUT_OF_RANGE 40 2030.5\n")
if(NOT typed STREQUAL expected_typed)
  message(FATAL_ERROR "client.ts printed '${typed}', not '${expected_typed}'")
endif()
