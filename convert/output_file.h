/* SPDX-License-Identifier: MIT */
// read --output FILE: the output goes to a new file beside FILE, which
// replaces FILE by a rename once it is complete and on disk, so that a
// reader of FILE (a monitoring agent, say) finds the old contents or the
// new ones, never a part. A run that fails leaves FILE as it was and
// removes the new file, on a signal that ends the run too.

#ifndef SMC_CONVERT_OUTPUT_FILE_H
#define SMC_CONVERT_OUTPUT_FILE_H

namespace smc_convert {

// Creates the new file in FILE's folder and sends standard output's buffer
// there. Returns status_ok; or, when FILE's folder cannot be written, a
// message naming it and status_write_failed.
int start_replacing(const char *path);

// With `complete`, writes what is left, syncs the new file and renames it
// over FILE; otherwise, or when any of that fails, removes it. Standard
// output's buffer goes to standard output again, empty. Returns status_ok
// when FILE was replaced, or else status_write_failed with a message when
// the new file could not be written, and `failed` for a run that was not
// complete.
int finish_replacing(bool complete, int failed);

} // namespace smc_convert

#endif // SMC_CONVERT_OUTPUT_FILE_H
