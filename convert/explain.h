/* SPDX-License-Identifier: MIT */
// smc_convert explain: bytes read as every type that fits them.

#ifndef SMC_CONVERT_EXPLAIN_H
#define SMC_CONVERT_EXPLAIN_H

namespace smc_convert {

// explain [--json] BYTES...; `arguments` start after the command's name.
// Returns the exit status.
int run_explain(int count, char **arguments);

} // namespace smc_convert

#endif // SMC_CONVERT_EXPLAIN_H
