# SPDX-License-Identifier: MIT
# Builds the Swift package CLIENT against the smc_format checkout CHECKOUT
# with SWIFT, in WORK_DIR, and runs its program, which must exit with 0.
#
# The client names the checkout by a path relative to its own place in the
# tree; its copy in WORK_DIR gets the checkout's absolute path instead. The
# build goes to WORK_DIR/scratch, kept from one run to the next, so that
# nothing is written into the checkout.

set(package "${WORK_DIR}/package")
file(REMOVE_RECURSE "${package}")
file(MAKE_DIRECTORY "${package}")
file(COPY "${CLIENT}/Sources" DESTINATION "${package}")

file(READ "${CLIENT}/Package.swift" manifest)
set(relative_path "path: \"../../..\"")
string(FIND "${manifest}" "${relative_path}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${CLIENT}/Package.swift does not name the checkout as ${relative_path}")
endif()
string(REPLACE "${relative_path}" "path: \"${CHECKOUT}\"" manifest "${manifest}")
file(WRITE "${package}/Package.swift" "${manifest}")

set(swiftpm_options --package-path "${package}" --scratch-path "${WORK_DIR}/scratch")
execute_process(COMMAND "${SWIFT}" build ${swiftpm_options} --product smc_format_client
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "swift build (status ${status}):\n${output}")
endif()
if(output MATCHES "warning:")
  message(FATAL_ERROR "swift build warns:\n${output}")
endif()

execute_process(COMMAND "${SWIFT}" run ${swiftpm_options} --skip-build smc_format_client
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
message("${output}")
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "smc_format_client: exit status ${status}")
endif()
