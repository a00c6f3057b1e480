#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's quick start as a newcomer meets it, on a fresh copy of the
# checkout (the files git knows, as they are in the work tree):
#   - its block holds exactly two commands;
#   - the first, run as written, prints the report and leaves smc_convert
#     where the README's examples call it from, and with that smc_convert
#     every transcript on README.md and docs/smc_convert.md prints what the
#     page shows;
#   - the second is the command CI runs on its clean checkout (.ci/run runs
#     it line for line). It builds and runs this very test suite, so it is
#     not run again from inside it.
#
#   check_quick_start.sh SOURCE WORK_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$2
here=$(cd "$(dirname "$0")" && pwd)

if ! git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "skipped: $source_dir is not a git checkout"
  exit 0
fi

# The quick start: the first ```sh block after the "## Quick start" heading.
commands=()
while IFS= read -r line; do commands+=("$line"); done < <(awk '
  /^## Quick start/ { section = 1; next }
  section && /^## / { exit }
  section && /^```sh$/ { block = 1; next }
  block && /^```$/ { exit }
  block && NF { print }' "$source_dir/README.md")
if [[ ${#commands[@]} -ne 2 ]]; then
  echo "FAIL: the quick start holds ${#commands[@]} commands, not two:" >&2
  printf '  %s\n' "${commands[@]}" >&2
  exit 1
fi
if ! grep -qxF -- "${commands[1]}" "$source_dir/.ci/run"; then
  echo "FAIL: .ci/run does not run the quick start's '${commands[1]}' as written" >&2
  exit 1
fi

rm -rf "$work"
mkdir -p "$work/checkout"
(
  cd "$source_dir"
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [[ -e $file ]] && printf '%s\0' "$file"; done |
    tar --null -T - -cf -
) | tar -xf - -C "$work/checkout"

echo "=== ${commands[0]}"
status=0
(cd "$work/checkout" && bash -c "${commands[0]}") >"$work/first.log" 2>&1 || status=$?
cat "$work/first.log"
if [[ $status -ne 0 ]]; then
  echo "FAIL: '${commands[0]}' exited with status $status" >&2
  exit 1
fi
# The report, byte for byte, within what the build prints around it.
log=$(<"$work/first.log")
report=$(<"$source_dir/tests/golden/all_pass.txt")
if [[ $log != *"$report"* ]]; then
  echo "FAIL: '${commands[0]}' did not print the whole report" >&2
  exit 1
fi

program_dir=$work/checkout/build/release/convert
if [[ ! -x $program_dir/smc_convert ]]; then
  echo "FAIL: the quick start left no smc_convert in build/release/convert" >&2
  exit 1
fi
"$here/check_examples.sh" --path "$program_dir" "$work/checkout/README.md" \
  "$work/checkout/docs/smc_convert.md"
