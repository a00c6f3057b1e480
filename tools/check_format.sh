#!/usr/bin/env bash
# Fails, naming each line, when a C or C++ source of the project is not laid
# out as the committed .clang-format lays it out. Changes nothing; to mend,
# run clang-format-14 -i on the files it names (Debian's, not the one a
# Swift toolchain may put first on PATH).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- '*.c' '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror
