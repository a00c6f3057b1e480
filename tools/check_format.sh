#!/usr/bin/env bash
# Fails, naming each line, when a C or C++ source of the project is not laid
# out as the committed .clang-format lays it out. Changes nothing; to mend,
# run clang-format -i on the files it names.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- '*.c' '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
