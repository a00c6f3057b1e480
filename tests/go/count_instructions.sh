#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Counts, with callgrind, the instructions an op of each of the Go package's
# benchmarks costs: each benchmark runs for N and 3N ops, and the difference
# over 2N is its cost an op, start-up left out. Go's preemption signals are
# off (callgrind 3.19 trips over them now and then); a run that still gives
# no count is run again.
#
#   tests/go/count_instructions.sh [BENCHMARK...]   (from the checkout; go and valgrind on PATH)
set -euo pipefail
cd "$(dirname "$0")/../../go"
work=$(mktemp -d "${TMPDIR:-/tmp}/smc_format_go_count.XXXXXX")
trap 'rm -rf "$work"' EXIT
go test -c -o "$work/smcformat.test" .

benchmarks=("$@")
if [ ${#benchmarks[@]} -eq 0 ]; then
  benchmarks=(CgoCall CgoCallSameShape DecodeSP78 CDecodeSP78 DecodeFLT CDecodeFLT DecodeIOFT CDecodeIOFT SP78ToCelsius
    CSP78ToCelsius EncodeSP78 DecodeMany CDecodeMany CDecodeLoop DecodeManyFloat32FLT CDecodeManyFloat32FLT
    DecodeManyFloat64IOFT CDecodeManyFloat64IOFT)
fi
n=102400

# count BENCHMARK OPS: the instructions of the whole run.
count() {
  local tries
  for tries in 1 2 3; do
    local refs
    refs=$(GODEBUG=asyncpreemptoff=1 valgrind --tool=callgrind --callgrind-out-file=/dev/null "$work/smcformat.test" -test.run '^$' \
      -test.bench "^Benchmark$1\$" -test.benchtime "${2}x" -test.cpu 1 2>&1 |
      sed -n 's/.*I *refs: *//p' | tr -d ,)
    if [ -n "$refs" ]; then
      echo "$refs"
      return
    fi
  done
  echo "no count for $1" >&2
  exit 1
}

for benchmark in "${benchmarks[@]}"; do
  short=$(count "$benchmark" $n)
  long=$(count "$benchmark" $((3 * n)))
  echo "$benchmark $(((long - short) / (2 * n))) instructions an op"
done
