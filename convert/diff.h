/* SPDX-License-Identifier: MIT */
// smc_convert diff: two dumps compared key by key.

#ifndef SMC_CONVERT_DIFF_H
#define SMC_CONVERT_DIFF_H

namespace smc_convert {

// diff [--json] [--order KEY=msb|lsb]... OLD NEW; `arguments` start after
// the command's name. Returns the exit status: status_ok when no key
// differs, status_differs when one does.
int run_diff(int count, char **arguments);

} // namespace smc_convert

#endif // SMC_CONVERT_DIFF_H
