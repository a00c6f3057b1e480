#!/usr/bin/env bash
# Times smc_convert against the one-liners a script writer would use instead:
# python3, perl and gawk decoding and encoding sp78 one value a line.
#
#   tests/perf/compare_scripts.sh [SMC_CONVERT]   (default build/release/convert/smc_convert)
#
# It makes a million random values with a fixed seed: raw values as four
# hexadecimal digits for decode, and decimals for encode (most of them
# multiples of 1/256 written exactly, some ties, some that need rounding, all
# in sp78's range -128 to 127.99609375). Every tool's output must be byte for
# byte smc_convert's before anything is timed. Times come from hyperfine
# (--warmup 1 --runs 5, the means of its JSON export) when it is installed,
# and otherwise from bash's `time` over the same runs. It prints a table of
# the means and their ratios to smc_convert's, and fails when smc_convert
# takes more than two thirds of the fastest other tool's time either way.
set -euo pipefail
export LC_ALL=C

program=${1:-$(dirname "$0")/../../build/release/convert/smc_convert}
if [ ! -x "$program" ]; then
  echo "compare_scripts.sh: no program at '$program'; build it first or name it" >&2
  exit 2
fi
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
command -v python3 >/dev/null || {
  echo "compare_scripts.sh: python3 is needed to make the values" >&2
  exit 2
}

count=1000000
runs=5
work=$(mktemp -d "${TMPDIR:-/tmp}/compare_scripts.XXXXXX")
trap 'rm -rf "$work"' EXIT
raw=$work/raw.txt
decimals=$work/decimals.txt

# The values. Decimals are written from integers, never through a float, so
# each one is exactly the number it is meant to be: 70% are k/256, 10% are
# ties (2k+1)/512, and 20% have one to six decimals and need rounding.
python3 - "$raw" "$decimals" "$count" <<'EOF'
import random, sys

raw_path, decimals_path, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
rng = random.Random(78)

def exact(numerator, digits):
    """numerator / 10**digits as a decimal without trailing zeros."""
    sign = "-" if numerator < 0 else ""
    whole, fraction = divmod(abs(numerator), 10**digits)
    text = f"{fraction:0{digits}d}".rstrip("0") if digits else ""
    return f"{sign}{whole}.{text}" if text else f"{sign}{whole}"

with open(raw_path, "w") as out:
    out.write("".join(f"{rng.getrandbits(16):04X}\n" for _ in range(count)))

lines = []
for _ in range(count):
    kind = rng.random()
    if kind < 0.7:
        lines.append(exact(rng.randint(-32768, 32767) * 390625, 8))  # k/256 = k * 390625e-8
    elif kind < 0.8:
        lines.append(exact((2 * rng.randint(-32768, 32766) + 1) * 1953125, 9))  # (2k+1)/512
    else:
        digits = rng.randint(1, 6)
        scale = 10**digits
        # [-128, 127.99609375] in units of 10**-digits, rounded inwards.
        largest = 32767 * scale // 256
        lines.append(exact(rng.randint(-128 * scale, largest), digits))
with open(decimals_path, "w") as out:
    out.write("\n".join(lines) + "\n")
EOF

# name, decode command, encode command: each reads standard input and writes
# standard output. python3's joins its output into one string and writes it
# once, as a script writer after speed would; perl and gawk print line by
# line through their own buffered output.
names=(smc_convert)
decoders=("$(printf '%q' "$program") decode sp78")
encoders=("$(printf '%q' "$program") encode sp78")
add_tool() {
  if command -v "$1" >/dev/null; then
    names+=("$1")
    decoders+=("$2")
    encoders+=("$3")
  else
    echo "compare_scripts.sh: $1 not installed; left out" >&2
  fi
}
# Two's complement as (n ^ 0x8000) - 0x8000, or n - 65536 from 0x8000 up;
# %.15g prints each k/256 exactly (at most 11 significant digits) without
# trailing zeros. Python's round() is ties to even; so is glibc's %.0f, which
# perl and gawk use.
add_tool python3 \
  "python3 -c 'import sys; sys.stdout.write(\"\".join(\"%.15g\\n\" % (((int(l, 16) ^ 0x8000) - 0x8000) / 256) for l in sys.stdin))'" \
  "python3 -c 'import sys; sys.stdout.write(\"\".join(\"0x%04X\\n\" % (round(float(l) * 256) & 0xFFFF) for l in sys.stdin))'"
add_tool perl \
  "perl -lne '\$n = hex; \$n -= 65536 if \$n >= 32768; printf \"%.15g\\n\", \$n / 256'" \
  "perl -lne 'printf \"0x%04X\\n\", sprintf(\"%.0f\", \$_ * 256) & 0xFFFF'"
add_tool gawk \
  "gawk '{ n = strtonum(\"0x\" \$0); if (n >= 32768) n -= 65536; printf \"%.15g\\n\", n / 256 }'" \
  "gawk '{ r = sprintf(\"%.0f\", \$0 * 256) + 0; if (r < 0) r += 65536; printf \"0x%04X\\n\", r }'"

# Every output byte for byte smc_convert's, or nothing is timed.
check() { # operation input command...
  local operation=$1 input=$2
  shift 2
  local i
  for i in "${!names[@]}"; do
    local command=$1
    shift
    local output=$work/${operation}_${names[i]}.txt
    if ! bash -c "$command" <"$input" >"$output"; then
      echo "compare_scripts.sh: FAILED: ${names[i]} could not $operation:" >&2
      echo "  $command" >&2
      exit 1
    fi
    if [ "$i" -gt 0 ] && ! cmp -s "$work/${operation}_smc_convert.txt" "$output"; then
      echo "compare_scripts.sh: FAILED: ${names[i]}'s $operation output differs from smc_convert's:" >&2
      echo "  $command" >&2
      paste -d ' ' "$input" "$work/${operation}_smc_convert.txt" "$output" |
        awk -v tool="${names[i]}" '$2 != $3 {
          print "  line " NR ": " $1 ": smc_convert " $2 ", " tool " " $3
          if (++shown == 5) exit
        }' >&2 || true
      exit 1
    fi
  done
  echo "$operation: all ${#names[@]} outputs identical ($(wc -l <"$work/${operation}_smc_convert.txt") lines)"
}
check decode "$raw" "${decoders[@]}"
check encode "$decimals" "${encoders[@]}"

# Prints the mean seconds of each command, one a line.
mean_seconds() { # input command...
  local input=$1
  shift
  if command -v hyperfine >/dev/null; then
    local json=$work/times.json
    local commands=()
    local command
    for command in "$@"; do
      commands+=("$command < $(printf '%q' "$input") > /dev/null")
    done
    hyperfine --warmup 1 --runs "$runs" --style basic --export-json "$json" "${commands[@]}" >&2
    python3 -c 'import json, sys
for result in json.load(open(sys.argv[1]))["results"]:
    print("%.4f" % result["mean"])' "$json"
  else
    local command
    for command in "$@"; do
      local total=0 run
      bash -c "$command" <"$input" >/dev/null # warm-up
      for ((run = 0; run < runs; ++run)); do
        local TIMEFORMAT=%R
        local seconds
        seconds=$({ time bash -c "$command" <"$input" >/dev/null; } 2>&1)
        total=$(python3 -c 'import sys; print(float(sys.argv[1]) + float(sys.argv[2]))' "$total" "$seconds")
      done
      python3 -c 'import sys; print("%.4f" % (float(sys.argv[1]) / int(sys.argv[2])))' "$total" "$runs"
    done
  fi
}

if command -v hyperfine >/dev/null; then
  echo "timing with $(hyperfine --version), $runs runs after 1 warm-up"
else
  echo "hyperfine not installed: timing with bash's time, $runs runs after 1 warm-up"
fi
mapfile -t decode_times < <(mean_seconds "$raw" "${decoders[@]}")
mapfile -t encode_times < <(mean_seconds "$decimals" "${encoders[@]}")
if [ ${#decode_times[@]} -ne ${#names[@]} ] || [ ${#encode_times[@]} -ne ${#names[@]} ]; then
  echo "compare_scripts.sh: FAILED: timing did not give one mean per tool" >&2
  exit 1
fi

# The table, with each tool's time over smc_convert's, and the goal: at
# most two thirds of the fastest other tool's time, both ways.
python3 - "$count" "${names[*]}" "${decode_times[*]}" "${encode_times[*]}" <<'EOF'
import sys

count = int(sys.argv[1])
names = sys.argv[2].split()
decode = [float(t) for t in sys.argv[3].split()]
encode = [float(t) for t in sys.argv[4].split()]
print(f"\n{count:,} sp78 values, mean seconds (ratio to smc_convert)\n")
print(f"| Tool | Decode s | Encode s | Decode ratio | Encode ratio |")
print(f"|---|---|---|---|---|")
for name, d, e in zip(names, decode, encode):
    print(f"| {name} | {d:.3f} | {e:.3f} | {d / decode[0]:.1f} | {e / encode[0]:.1f} |")
failed = False
if len(names) > 1:
    for operation, times in (("decode", decode), ("encode", encode)):
        fastest = min(range(1, len(names)), key=lambda i: times[i])
        share = times[0] / times[fastest]
        met = share <= 2 / 3
        failed |= not met
        print(f"\n{operation}: smc_convert takes {share:.0%} of the time of the fastest other "
              f"tool ({names[fastest]}); goal at most 67%: {'met' if met else 'MISSED'}", end="")
    print()
sys.exit(1 if failed else 0)
EOF
