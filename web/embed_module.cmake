# SPDX-License-Identifier: MIT
# Writes the module MODULE into OUTPUT as a script, its bytes as
# hexadecimal digits, for a page opened from a file, which may not fetch
# the module itself.
file(READ "${MODULE}" digits HEX)
file(WRITE "${OUTPUT}" "// SPDX-License-Identifier: MIT\n"
                       "// smc_convert.wasm, for a page opened from a file.\n"
                       "globalThis.smcConvertModule = '${digits}';\n")
