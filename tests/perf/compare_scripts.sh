#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times smc_convert against what a script writer would use instead: python3,
# perl and gawk one-liners, and the fastest NumPy form of each conversion,
# over a million values a path:
#
#   sp78 decode   raw values as four hexadecimal digits
#   sp78 encode   decimals, most of them multiples of 1/256 written exactly,
#                 some ties, some that need rounding, all in sp78's range
#   flt decode    sensor-like floats' bits as eight hexadecimal digits
#   flt encode    the decimals smc_convert prints for those
#   read          a dump, 60% flt and the rest sp78, fpe2, ui8, ui16, si16,
#                 flag and ioft
#
#   tests/perf/compare_scripts.sh [SMC_CONVERT]   (default build/release/convert/smc_convert)
#
# A tool takes part in a path only where it can print smc_convert's bytes.
# flt's decimals are a float's shortest, which NumPy prints (str() of a
# float32); plain Python, perl and gawk get them with a round-trip loop,
# the float's digits at 1, 2, ... 9 significant places until they read back
# as the same float (gawk, which has doubles only, rounds each reading to a
# float by hand; flt encode has no gawk peer). Every tool's output must be
# byte for byte smc_convert's before anything is timed. Tools that are not
# installed, NumPy included (pip install numpy), are left out with a note.
# Times come from hyperfine (--warmup 1 --runs 5, the means of its JSON
# export) when it is installed, and otherwise from bash's `time` over the
# same runs. It prints a table of the means and their
# ratios to smc_convert's, and fails when smc_convert takes more than a fifth
# of the fastest other tool's time on any path.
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
have_numpy=true
python3 -c 'import numpy' 2>/dev/null || {
  have_numpy=false
  echo "compare_scripts.sh: NumPy not installed (pip install numpy); its forms left out" >&2
}

count=1000000
runs=5
work=$(mktemp -d "${TMPDIR:-/tmp}/compare_scripts.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The values. Decimals are written from integers, never through a float, so
# each one is exactly the number it is meant to be.
python3 - "$work" "$count" <<'EOF'
import random, struct, sys

work, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(78)

def exact(numerator, digits):
    """numerator / 10**digits as a decimal without trailing zeros."""
    sign = "-" if numerator < 0 else ""
    whole, fraction = divmod(abs(numerator), 10**digits)
    text = f"{fraction:0{digits}d}".rstrip("0") if digits else ""
    return f"{sign}{whole}.{text}" if text else f"{sign}{whole}"

def write(name, lines):
    with open(f"{work}/{name}.txt", "w") as out:
        out.write("\n".join(lines) + "\n")

write("sp78_raw", (f"{rng.getrandbits(16):04X}" for _ in range(count)))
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
write("sp78_decimals", lines)

def sensor():
    """A sensor-like float's bits: temperatures, voltages, currents, fan speeds."""
    kind = rng.random()
    value = (rng.uniform(20, 100) if kind < 0.6 else
             rng.uniform(0.01, 20) if kind < 0.85 else rng.uniform(100, 6000))
    return struct.unpack("<I", struct.pack("<f", value))[0]

write("flt_raw", (f"{sensor():08X}" for _ in range(count)))

others = [("sp78", 2), ("fpe2", 2), ("ui8 ", 1), ("ui16", 2), ("si16", 2), ("flag", 1),
          ("ioft", 8)]
lines = []
for i in range(count):
    if rng.random() < 0.6:
        data = struct.pack("<I", sensor())
        lines.append(f"T{i % 10}0P flt  " + " ".join(f"{b:02X}" for b in data))
    else:
        code, size = rng.choice(others)
        data = (bytes([rng.getrandbits(1)]) if code == "flag" else rng.randbytes(size))
        lines.append(f"F{i % 10}Ac {code} " + " ".join(f"{b:02X}" for b in data))
write("dump", lines)
EOF

# The NumPy forms: whole arrays at a time, the text parsed and printed by
# NumPy's own loops where it has them.
cat >"$work/numpy_sp78_decode.py" <<'EOF'
import sys, numpy as np
# Four digits and a line end a line: the digits' values by a table, then
# weighted by their place.
text = np.frombuffer(sys.stdin.buffer.read(), dtype=np.uint8).reshape(-1, 5)[:, :4]
values = np.full(256, 0, dtype=np.int32)
values[np.frombuffer(b"0123456789ABCDEF", dtype=np.uint8)] = np.arange(16)
raw = (values[text] << np.array([12, 8, 4, 0], dtype=np.int32)).sum(axis=1)
decoded = raw.astype(np.uint16).view(np.int16) / 256
sys.stdout.write("\n".join(np.char.mod("%.15g", decoded).tolist()) + "\n")
EOF
cat >"$work/numpy_sp78_encode.py" <<'EOF'
import sys, numpy as np
values = np.array(sys.stdin.buffer.read().split(), dtype=np.float64)
raw = np.rint(values * 256).astype(np.int64) & 0xFFFF  # rint: ties to even
sys.stdout.write("\n".join(np.char.mod("0x%04X", raw).tolist()) + "\n")
EOF
cat >"$work/numpy_flt_decode.py" <<'EOF'
import sys, numpy as np
# Eight digits and a line end a line, as for sp78; str() of a float32 is its
# shortest decimal, with ".0" after an integer, which smc_convert leaves out.
text = np.frombuffer(sys.stdin.buffer.read(), dtype=np.uint8).reshape(-1, 9)[:, :8]
values = np.full(256, 0, dtype=np.uint32)
values[np.frombuffer(b"0123456789ABCDEF", dtype=np.uint8)] = np.arange(16)
raw = (values[text] << np.arange(28, -1, -4, dtype=np.uint32)).sum(axis=1, dtype=np.uint32)
shown = raw.view(np.float32).astype(str)
shown = np.where(np.char.endswith(shown, ".0"), np.char.rstrip(np.char.rstrip(shown, "0"), "."), shown)
sys.stdout.write("\n".join(shown.tolist()) + "\n")
EOF
cat >"$work/numpy_flt_encode.py" <<'EOF'
import sys, numpy as np
values = np.array(sys.stdin.buffer.read().split(), dtype=np.float32)
sys.stdout.write("\n".join(np.char.mod("0x%08X", values.view(np.uint32)).tolist()) + "\n")
EOF

# The round-trip loops of plain Python, perl and gawk, and read in each.
cat >"$work/python_flt.py" <<'EOF'
import struct
# A float's shortest decimal in plain Python, by a round-trip loop: the
# float's digits at 1, 2, ... 9 significant digits ("%.*e" % (p - 1, x), the
# digits of "%.{p}g"), the first that reads back as the same float32. A
# power of two has only half the room below it, so where the nearest p
# digits fall there, the p digits one unit above are tried too. The digits
# are laid out as smc_convert lays them out.
def reads_back(text, packed):
    try:
        return struct.pack("<f", float(text)) == packed
    except OverflowError:  # beyond the largest float's rounding
        return False
def shortest(bits):
    packed = struct.pack("<I", bits & 0x7FFFFFFF)
    magnitude = struct.unpack("<f", packed)[0]
    sign = "-" if bits >> 31 else ""
    if magnitude != magnitude:
        return "nan"
    if magnitude == float("inf"):
        return sign + "inf"
    if magnitude == 0:
        return sign + "0"
    power_of_two = bits & 0x7FFFFF == 0
    for places in range(9):
        mantissa, exponent = ("%.*e" % (places, magnitude)).split("e")
        digits, exponent = mantissa.replace(".", ""), int(exponent)
        if reads_back(f"{digits}e{exponent - places}", packed):
            break
        if power_of_two:
            digits = str(int(digits) + 1)
            if len(digits) > places + 1:  # 99 + 1: one more place before the point
                digits, exponent = digits[:-1], exponent + 1
            if reads_back(f"{digits}e{exponent - places}", packed):
                break
    digits = digits.rstrip("0")
    if exponent < -6 or exponent > 20:
        shown = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
        return f"{sign}{shown}e{'-' if exponent < 0 else '+'}{abs(exponent):02d}"
    if exponent < 0:
        return f"{sign}0.{'0' * (-exponent - 1)}{digits}"
    if len(digits) <= exponent + 1:
        return sign + digits + "0" * (exponent + 1 - len(digits))
    return f"{sign}{digits[:exponent + 1]}.{digits[exponent + 1:]}"
EOF
cat >"$work/perl_flt.pl" <<'EOF'
# A float's shortest decimal in plain perl, by a round-trip loop: the
# float's digits at 1, 2, ... 9 significant digits (sprintf "%.*e", p - 1,
# the digits of "%.{p}g"), the first that reads back as the same float32. A
# power of two has only half the room below it, so where the nearest p
# digits fall there, the p digits one unit above are tried too. The digits
# are laid out as smc_convert lays them out.
#
# pack "f" makes every double above the largest float infinity, where
# rounding to nearest keeps those below 2^128 - 2^103 at the largest float.
my $largest = unpack("f", pack("L", 0x7F7FFFFF));
sub as_float {
    my $number = $_[0] + 0;
    return $largest if $number > $largest && $number < 2**128 - 2**103;
    return unpack("f", pack("f", $number));
}
sub shortest {
    my ($bits) = @_;
    my $sign = $bits >> 31 ? "-" : "";
    my $magnitude = unpack("f", pack("L", $bits & 0x7FFFFFFF));
    return "nan" if $magnitude != $magnitude;
    return "${sign}inf" if $magnitude == 9**9**9;
    return "${sign}0" if $magnitude == 0;
    my $power_of_two = ($bits & 0x7FFFFF) == 0;
    my ($digits, $exponent);
    for my $places (0 .. 8) {
        my $mantissa;
        ($mantissa, $exponent) = split /e/, sprintf("%.*e", $places, $magnitude);
        ($digits = $mantissa) =~ tr/.//d;
        $exponent += 0;
        last if as_float("${digits}e" . ($exponent - $places)) == $magnitude;
        if ($power_of_two) {
            $digits += 1;
            if (length($digits) > $places + 1) { # 99 + 1: one more place before the point
                chop $digits;
                ++$exponent;
            }
            last if as_float("${digits}e" . ($exponent - $places)) == $magnitude;
        }
    }
    $digits =~ s/0+$//;
    if ($exponent < -6 || $exponent > 20) {
        my $shown = length($digits) > 1 ? substr($digits, 0, 1) . "." . substr($digits, 1) : $digits;
        return sprintf("%s%se%s%02d", $sign, $shown, $exponent < 0 ? "-" : "+", abs $exponent);
    }
    return $sign . "0." . ("0" x (-$exponent - 1)) . $digits if $exponent < 0;
    return $sign . $digits . ("0" x ($exponent + 1 - length $digits)) if length($digits) <= $exponent + 1;
    return $sign . substr($digits, 0, $exponent + 1) . "." . substr($digits, $exponent + 1);
}
1;
EOF
cat >"$work/gawk_flt.awk" <<'EOF'
# A float's shortest decimal in gawk, which has doubles only, by a
# round-trip loop: the float from its bits, exactly, then its digits at 1,
# 2, ... 9 significant digits (sprintf "%.*e", p - 1), the first that reads
# back as the same float, each reading rounded to a float by hand (to
# nearest, ties to even). A power of two has only half the room below it,
# so where the nearest p digits fall there, the p digits one unit above are
# tried too. The digits are laid out as smc_convert lays them out.
function as_float(number,    exponent, ulp, scaled, whole, rest) {
    if (number >= 2 ^ 128 - 2 ^ 103)
        return "inf"
    exponent = int(log(number) / log(2))
    while (2 ^ exponent > number) exponent--
    while (2 ^ (exponent + 1) <= number) exponent++
    if (exponent < -126) exponent = -126
    ulp = 2 ^ (exponent - 23)
    scaled = number / ulp
    whole = int(scaled)
    rest = scaled - whole
    if (rest > 0.5 || (rest == 0.5 && whole % 2 == 1)) whole++
    return whole * ulp
}
function shortest(bits,    sign, biased, fraction, magnitude, places, text, parts, digits, exponent) {
    sign = bits >= 2 ^ 31 ? "-" : ""
    biased = and(rshift(bits, 23), 255)
    fraction = and(bits, 8388607)
    if (biased == 255) return fraction ? "nan" : sign "inf"
    if (biased == 0 && fraction == 0) return sign "0"
    magnitude = biased ? (fraction + 8388608) * 2 ^ (biased - 150) : fraction * 2 ^ -149
    for (places = 0; places < 9; places++) {
        split(sprintf("%.*e", places, magnitude), parts, "e")
        digits = parts[1]
        sub(/\./, "", digits)
        exponent = parts[2] + 0
        if (as_float((digits "e" (exponent - places)) + 0) == magnitude) break
        if (fraction == 0) {
            digits = sprintf("%d", digits + 1)
            if (length(digits) > places + 1) { # 99 + 1: one more place before the point
                digits = substr(digits, 1, length(digits) - 1)
                exponent++
            }
            if (as_float((digits "e" (exponent - places)) + 0) == magnitude) break
        }
    }
    sub(/0+$/, "", digits)
    if (exponent < -6 || exponent > 20)
        return sprintf("%s%s%se%s%02d", sign, substr(digits, 1, 1), length(digits) > 1 ? "." substr(digits, 2) : "", exponent < 0 ? "-" : "+", exponent < 0 ? -exponent : exponent)
    if (exponent < 0) {
        text = sign "0."
        while (++exponent < 0) text = text "0"
        return text digits
    }
    if (length(digits) <= exponent + 1) {
        while (length(digits) < exponent + 1) digits = digits "0"
        return sign digits
    }
    return sign substr(digits, 1, exponent + 1) "." substr(digits, exponent + 2)
}
EOF
cat >"$work/python_read.py" <<'EOF'
import sys
# Plain Python for every type; flt's shortest decimal by the round-trip loop
# of python_flt.py, or with the argument "numpy" by NumPy (str() of a
# float32).
def exact(n, bits):
    """n / 2**bits exactly, as smc_convert prints it."""
    sign = "-" if n < 0 else ""
    whole, fraction = divmod(abs(n), 1 << bits)
    if not fraction:
        return f"{sign}{whole}"
    digits = f"{fraction * 5**bits:0{bits}d}".rstrip("0")
    return f"{sign}{whole}.{digits}"
if sys.argv[1:] == ["numpy"]:
    import numpy as np
    def flt(data):
        shown = str(np.frombuffer(data, dtype="<f4")[0])
        return shown[:-2] if shown.endswith(".0") else shown
else:
    from python_flt import shortest
    def flt(data):
        return shortest(int.from_bytes(data, "little"))
readers = {
    "flt": flt,
    "sp78": lambda d: exact(int.from_bytes(d, "big", signed=True), 8),
    "fpe2": lambda d: exact(int.from_bytes(d, "big"), 2),
    "ui8": lambda d: str(d[0]), "ui16": lambda d: str(int.from_bytes(d, "big")),
    "si16": lambda d: str(int.from_bytes(d, "big", signed=True)), "flag": lambda d: str(d[0]),
    "ioft": lambda d: exact(int.from_bytes(d, "little", signed=True), 16),
}
out = []
for line in sys.stdin:
    key, code, *data = line.split()
    out.append(f"{key}  {code:<4}  {readers[code](bytes.fromhex(''.join(data)))}")
sys.stdout.write("\n".join(out) + "\n")
EOF
cat >"$work/perl_read.pl" <<'EOF'
require "perl_flt.pl"; # shortest(bits)
# n / 2**bits exactly, as smc_convert prints it, in 64-bit integers.
sub exact {
    my ($n, $bits) = @_;
    my $sign = $n < 0 ? "-" : "";
    my $magnitude = abs $n;
    my $whole = $magnitude >> $bits;
    my $fraction = $magnitude & ((1 << $bits) - 1);
    return "$sign$whole" unless $fraction;
    my $power = 1;
    $power *= 5 for 1 .. $bits;
    (my $digits = sprintf("%0${bits}d", $fraction * $power)) =~ s/0+$//;
    return "$sign$whole.$digits";
}
my %readers = (
    "flt"  => sub { shortest(unpack("V", $_[0])) },
    "sp78" => sub { exact(unpack("s>", $_[0]), 8) },
    "fpe2" => sub { exact(unpack("n", $_[0]), 2) },
    "ui8"  => sub { ord $_[0] },
    "ui16" => sub { unpack("n", $_[0]) },
    "si16" => sub { unpack("s>", $_[0]) },
    "flag" => sub { ord $_[0] },
    "ioft" => sub { exact(unpack("q<", $_[0]), 16) },
);
while (<STDIN>) {
    my ($key, $code, @data) = split;
    printf "%s  %-4s  %s\n", $key, $code, $readers{$code}->(pack("H*", join("", @data)));
}
EOF
cat >"$work/gawk_read.awk" <<'EOF'
# read in gawk, whose numbers are doubles: flt by gawk_flt_decode.awk's
# shortest(), the fixed-point values' exact decimals from integers, the
# 64-bit ioft in two halves of 32 bits so that no step needs more than a
# double's 53 bits.
function digits_of(fraction, bits,    scaled, high, low) { # fraction * 5^bits, bits digits
    if (bits <= 8)
        return sprintf("%0*d", bits, fraction * 5 ^ bits)
    # bits 16: fraction * 5^8 < 2^35, times 5^8 again in two pieces of 8 digits.
    scaled = fraction * 390625
    low = (scaled % 100000000) * 390625
    high = int(scaled / 100000000) * 390625 + int(low / 100000000)
    return sprintf("%08d%08d", high, low % 100000000)
}
function exact(sign, whole, fraction, bits,    digits) { # sign whole.fraction/2^bits
    if (fraction == 0)
        return sign whole
    digits = digits_of(fraction, bits)
    sub(/0+$/, "", digits)
    return sign whole "." digits
}
function fixed(raw, bits, is_signed,    sign) {
    sign = ""
    if (is_signed && raw >= 32768) {
        raw = 65536 - raw
        sign = "-"
    }
    return exact(sign, int(raw / 2 ^ bits), raw % 2 ^ bits, bits)
}
function ioft(    low, high, sign) { # bytes $3 to $10, least significant first
    low = strtonum("0x" $6 $5 $4 $3)
    high = strtonum("0x" $10 $9 $8 $7)
    sign = ""
    if (high >= 2 ^ 31) { # two's complement, a half at a time
        sign = "-"
        if (low == 0) {
            high = 2 ^ 32 - high
        } else {
            low = 2 ^ 32 - low
            high = 2 ^ 32 - 1 - high
        }
    }
    return exact(sign, sprintf("%.0f", high * 65536 + int(low / 65536)), low % 65536, 16)
}
{
    code = $2
    if (code == "flt") value = shortest(strtonum("0x" $6 $5 $4 $3))
    else if (code == "sp78") value = fixed(strtonum("0x" $3 $4), 8, 1)
    else if (code == "fpe2") value = fixed(strtonum("0x" $3 $4), 2, 0)
    else if (code == "ui8" || code == "flag") value = strtonum("0x" $3)
    else if (code == "ui16") value = strtonum("0x" $3 $4)
    else if (code == "si16") value = (n = strtonum("0x" $3 $4)) >= 32768 ? n - 65536 : n
    else if (code == "ioft") value = ioft()
    printf "%s  %-4s  %s\n", $1, code, value
}
EOF

# path: input file, smc_convert's arguments, then the other tools as
# name=command pairs; each command reads standard input and writes standard
# output. python3's one-liners join their output into one string and write
# it once, as a script writer after speed would; perl and gawk print line
# by line through their own buffered output.
declare -A inputs=(
  [sp78_decode]=sp78_raw [sp78_encode]=sp78_decimals [flt_decode]=flt_raw
  [flt_encode]=flt_decimals [read]=dump
)
declare -A arguments=(
  [sp78_decode]="decode sp78" [sp78_encode]="encode sp78" [flt_decode]="decode flt"
  [flt_encode]="encode flt" [read]="read"
)
paths=(sp78_decode sp78_encode flt_decode flt_encode read)
"$program" decode flt <"$work/flt_raw.txt" >"$work/flt_decimals.txt"
declare -A peers
add_peer() { # path tool command
  local path=$1 tool=$2 command=$3
  local executable=${tool%%+*}
  if [ "$tool" = numpy ] || [ "$tool" = python3+numpy ]; then
    $have_numpy || return 0
    executable=python3
  fi
  if command -v "$executable" >/dev/null; then
    peers[$path]+="$tool"$'\t'"$command"$'\n'
  else
    echo "compare_scripts.sh: $executable not installed; left out of $path" >&2
  fi
}
# Two's complement as (n ^ 0x8000) - 0x8000, or n - 65536 from 0x8000 up;
# %.15g prints each k/256 exactly (at most 11 significant digits) without
# trailing zeros. Python's round() and NumPy's rint are ties to even; so is
# glibc's %.0f, which perl and gawk use. Reading a decimal into a double and
# then a float rounds twice, which can differ from smc_convert's single
# rounding, but not for decimals that are some float's shortest.
add_peer sp78_decode python3 \
  "python3 -c 'import sys; sys.stdout.write(\"\".join(\"%.15g\\n\" % (((int(l, 16) ^ 0x8000) - 0x8000) / 256) for l in sys.stdin))'"
add_peer sp78_decode perl \
  "perl -lne '\$n = hex; \$n -= 65536 if \$n >= 32768; printf \"%.15g\\n\", \$n / 256'"
add_peer sp78_decode gawk \
  "gawk '{ n = strtonum(\"0x\" \$0); if (n >= 32768) n -= 65536; printf \"%.15g\\n\", n / 256 }'"
add_peer sp78_decode numpy "python3 $work/numpy_sp78_decode.py"
add_peer sp78_encode python3 \
  "python3 -c 'import sys; sys.stdout.write(\"\".join(\"0x%04X\\n\" % (round(float(l) * 256) & 0xFFFF) for l in sys.stdin))'"
add_peer sp78_encode perl \
  "perl -lne 'printf \"0x%04X\\n\", sprintf(\"%.0f\", \$_ * 256) & 0xFFFF'"
add_peer sp78_encode gawk \
  "gawk '{ r = sprintf(\"%.0f\", \$0 * 256) + 0; if (r < 0) r += 65536; printf \"0x%04X\\n\", r }'"
add_peer sp78_encode numpy "python3 $work/numpy_sp78_encode.py"
add_peer flt_decode python3 \
  "python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); from python_flt import shortest; sys.stdout.write(\"\".join(shortest(int(l, 16)) + \"\\n\" for l in sys.stdin))' $work"
add_peer flt_decode perl "perl -I$work -lne 'BEGIN { require \"perl_flt.pl\" } print shortest(hex)'"
add_peer flt_decode gawk "gawk -f $work/gawk_flt.awk -e '{ print shortest(strtonum(\"0x\" \$0)) }'"
add_peer flt_decode numpy "python3 $work/numpy_flt_decode.py"
add_peer flt_encode python3 \
  "python3 -c 'import struct, sys; sys.stdout.write(\"\".join(\"0x%08X\\n\" % struct.unpack(\"<I\", struct.pack(\"<f\", float(l)))[0] for l in sys.stdin))'"
add_peer flt_encode perl "perl -lne 'printf \"0x%08X\\n\", unpack(\"L\", pack(\"f\", \$_))'"
add_peer flt_encode numpy "python3 $work/numpy_flt_encode.py"
add_peer read python3 "python3 $work/python_read.py"
add_peer read perl "perl -I$work $work/perl_read.pl"
add_peer read gawk "gawk -f $work/gawk_flt.awk -f $work/gawk_read.awk"
add_peer read python3+numpy "python3 $work/python_read.py numpy"

# The names and commands of a path's tools, smc_convert first.
tools_of() { # path -> names[], commands[]
  names=(smc_convert)
  commands=("$(printf '%q' "$program") ${arguments[$1]}")
  local tool command
  while IFS=$'\t' read -r tool command; do
    [ -n "$tool" ] || continue
    names+=("$tool")
    commands+=("$command")
  done <<<"${peers[$1]:-}"
}

# Every output byte for byte smc_convert's, or nothing is timed.
for path in "${paths[@]}"; do
  tools_of "$path"
  input=$work/${inputs[$path]}.txt
  for i in "${!names[@]}"; do
    output=$work/${path}_$i.txt
    if ! bash -c "${commands[i]}" <"$input" >"$output"; then
      echo "compare_scripts.sh: FAILED: ${names[i]} could not do $path:" >&2
      echo "  ${commands[i]}" >&2
      exit 1
    fi
    if [ "$i" -gt 0 ] && ! cmp -s "$work/${path}_0.txt" "$output"; then
      echo "compare_scripts.sh: FAILED: ${names[i]}'s $path output differs from smc_convert's:" >&2
      echo "  ${commands[i]}" >&2
      diff "$work/${path}_0.txt" "$output" | head -10 >&2 || true
      exit 1
    fi
  done
  echo "$path: all ${#names[@]} outputs identical ($(wc -l <"$work/${path}_0.txt") lines)"
done

# Prints the mean seconds of each command, one a line.
mean_seconds() { # input command...
  local input=$1
  shift
  if command -v hyperfine >/dev/null; then
    local json=$work/times.json
    local timed=()
    local command
    for command in "$@"; do
      timed+=("$command < $(printf '%q' "$input") > /dev/null")
    done
    hyperfine --warmup 1 --runs "$runs" --style basic --export-json "$json" "${timed[@]}" >&2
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
results=$work/results.txt
: >"$results"
for path in "${paths[@]}"; do
  tools_of "$path"
  mapfile -t times < <(mean_seconds "$work/${inputs[$path]}.txt" "${commands[@]}")
  if [ ${#times[@]} -ne ${#names[@]} ]; then
    echo "compare_scripts.sh: FAILED: timing $path did not give one mean per tool" >&2
    exit 1
  fi
  for i in "${!names[@]}"; do
    printf '%s\t%s\t%s\n' "$path" "${names[i]}" "${times[i]}" >>"$results"
  done
done

# The table, with each tool's time over smc_convert's, and the goal: at
# most a fifth of the fastest other tool's time on every path.
python3 - "$count" "$results" <<'EOF'
import sys

count, results = int(sys.argv[1]), sys.argv[2]
paths = {}
for line in open(results):
    path, name, seconds = line.rstrip("\n").split("\t")
    paths.setdefault(path, []).append((name, float(seconds)))
print(f"\n{count:,} values a path, mean seconds (ratio to smc_convert)\n")
print("| Path | Tool | Seconds | Ratio |")
print("|---|---|---|---|")
for path, tools in paths.items():
    ours = tools[0][1]
    for name, seconds in tools:
        print(f"| {path} | {name} | {seconds:.3f} | {seconds / ours:.1f} |")
failed = False
print()
for path, tools in paths.items():
    if len(tools) < 2:
        print(f"{path}: no other tool to compare with")
        continue
    name, fastest = min(tools[1:], key=lambda tool: tool[1])
    share = tools[0][1] / fastest
    met = share <= 1 / 5
    failed |= not met
    print(f"{path}: smc_convert takes {share:.0%} of the time of the fastest other tool "
          f"({name}); goal at most 20%: {'met' if met else 'MISSED'}")
sys.exit(1 if failed else 0)
EOF
