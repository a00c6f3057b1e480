# SPDX-License-Identifier: MIT
# Builds the Swift package CLIENT against the smc_format checkout CHECKOUT
# with SWIFT, in WORK_DIR, and runs its program, which must exit with 0.
#
# The client names the checkout by a path relative to its own place in the
# tree; its copy in WORK_DIR gets the checkout's absolute path instead. The
# build goes to WORK_DIR/scratch, kept from one run to the next, so that
# nothing is written into the checkout.

set(package "${WORK_DIR}/package")
include("${CHECKOUT}/tests/swift/copy_package.cmake")
copy_package("${CLIENT}" "${package}" "${CHECKOUT}")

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
