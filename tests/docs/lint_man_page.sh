#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails unless `mandoc -T lint` has nothing to say about the manual page;
# exits with 77, which the test takes as a skip, where mandoc is missing.
#
#   lint_man_page.sh MAN_PAGE [MANDOC]
set -uo pipefail
page=$1
mandoc=${2:-mandoc}
if ! command -v "$mandoc" >/dev/null; then
  echo "skipped: mandoc is not installed (Debian: apt-get install mandoc); $page is not linted"
  exit 77
fi
messages=$("$mandoc" -T lint "$page" 2>&1)
status=$?
if [[ $status -ne 0 || -n $messages ]]; then
  printf 'mandoc -T lint %s (status %s):\n%s\n' "$page" "$status" "$messages" >&2
  exit 1
fi
echo "mandoc -T lint: $page is clean"
