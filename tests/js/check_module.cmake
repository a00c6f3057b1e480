# SPDX-License-Identifier: MIT
# The WebAssembly module MODULE imports nothing and exports exactly the
# functions that HEADER marks SMC_FORMAT_API, its memory and __heap_base,
# as wasm-dis (binaryen) shows them.
execute_process(COMMAND ${WASM_DIS} ${MODULE} OUTPUT_VARIABLE text RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wasm-dis ${MODULE} failed: ${status}")
endif()
string(REGEX MATCHALL "\\(import [^\n]*" imports "${text}")
if(imports)
  list(JOIN imports "\n  " shown)
  message(FATAL_ERROR "the module imports:\n  ${shown}")
endif()
string(REGEX MATCHALL "\\(export \"[A-Za-z0-9_]+\"" exports "${text}")
list(TRANSFORM exports REPLACE "\\(export \"([A-Za-z0-9_]+)\"" "\\1")
list(SORT exports)

file(READ ${HEADER} header)
string(REGEX MATCHALL "SMC_FORMAT_API [^(]*[ *]smc_[a-z0-9_]+\\(" declared "${header}")
list(TRANSFORM declared REPLACE ".*[ *](smc_[a-z0-9_]+)\\($" "\\1")
list(APPEND declared memory __heap_base)
list(SORT declared)
if(NOT exports STREQUAL declared)
  message(FATAL_ERROR "the module exports\n  ${exports}\nbut the header declares\n  ${declared}")
endif()
list(LENGTH exports count)
message(STATUS "the module imports nothing and exports ${count} names")
