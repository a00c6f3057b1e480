#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails, naming each line, when a C or C++ source of the project is not laid
# out as the committed .clang-format lays it out. Changes nothing; to mend,
# run clang-format-14 -i on the files it names (Debian's, not the one a
# Swift toolchain may put first on PATH).
#
# Exit status: 0 when every source is formatted, 1 when one is not, 2 when
# clang-format-14 is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format-14 >/dev/null; then
  cat >&2 <<'MESSAGE'
check_format.sh: clang-format-14 not found: the layout is that of clang-format 14.
Install it (Debian, Ubuntu: apt-get install clang-format-14) or put a
clang-format-14 on PATH, and run this again.
MESSAGE
  exit 2
fi
# xargs ends with 123 when a file is not formatted; that is a plain failure.
git ls-files -z -- '*.c' '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror || exit 1
