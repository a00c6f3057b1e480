#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives smc_convert's bash completion as bash does, with COMP_WORDS and
# COMP_CWORD, and checks what it offers; and that the type codes it offers
# are those `smc_convert formats` lists.
#
#   check_bash.sh COMPLETION_FILE [[LAUNCHER...] SMC_CONVERT]
set -uo pipefail
completion=$1
shift

# shellcheck source=/dev/null
source "$completion" || exit 1
if [[ $(complete -p smc_convert 2>/dev/null) != "complete -F _smc_convert smc_convert" ]]; then
  echo "the file does not register _smc_convert for smc_convert" >&2
  exit 1
fi

failures=0
# offers 'EXPECTED WORDS' WORD... : completes the last WORD (the one under
# the cursor) of the command line WORD..., as bash splits it.
offers() {
  local expected=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _smc_convert smc_convert "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ')
  expected=$(printf '%s\n' $expected | sed '/^$/d' | sort | tr '\n' ' ')
  if [[ $got != "$expected" ]]; then
    echo "FAIL: '$*|': offered '$got', expected '$expected'" >&2
    failures=$((failures + 1))
  fi
}

types='fp1f fp2e fp3d fp4c fp5b fp6a fp79 fp88 fp97 fpa6 fpb5 fpc4 fpd3 fpe2 fpf1
sp0f sp1e sp2d sp3c sp4b sp5a sp69 sp78 sp87 sp96 spa5 spb4 spc3 spd2 spe1 spf0
ui8 ui16 ui32 si8 si16 si32 flag flt ioft'

#      offered                              command line, the cursor on the last word
offers 'decode encode read explain diff formats help --help -h --version' smc_convert ''
offers 'decode'                             smc_convert de
offers '--help -h --version'                smc_convert -
offers "$types"                             smc_convert decode ''
offers 'sp0f sp1e sp2d sp3c sp4b sp5a sp69 sp78 sp87 sp96 spa5 spb4 spc3 spd2 spe1 spf0' \
                                            smc_convert decode sp
offers 'si8 si16 si32'                      smc_convert encode --clamp si
offers '--bytes --order --help --'          smc_convert decode -
offers '--bytes --clamp --order --help --'  smc_convert encode -
offers '--clamp'                            smc_convert encode --bytes --c
offers 'msb lsb'                            smc_convert decode --bytes --order ''
offers 'lsb'                                smc_convert encode --bytes --order l
offers "$types"                             smc_convert decode --bytes --order lsb ''
offers "$types"                             smc_convert decode -- ''
offers ''                                   smc_convert decode -- --
offers ''                                   smc_convert decode sp78 ''
offers ''                                   smc_convert decode sp78 -
offers ''                                   smc_convert encode --bytes --order msb ui16 ''
# Options may follow the type and the values, up to --; -10 is a value.
offers '--bytes --order --help --'          smc_convert decode sp78 --
offers '--clamp'                            smc_convert encode sp78 25 --c
offers 'msb lsb'                            smc_convert decode sp78 '19 00' --order ''
offers ''                                   smc_convert encode sp78 -- 25 --
offers ''                                   smc_convert encode sp78 -10 -
offers "$types"                             smc_convert encode --clamp ''
offers ''                                   smc_convert read -- -
offers '--order --keep-going --format --json --output --help' smc_convert read -
offers '--json'                             smc_convert read --keep-going --j
offers 'text json csv prometheus'           smc_convert read --format ''
offers 'csv'                                smc_convert read --keep-going --format c
offers '--order --keep-going --format --json --output --help' smc_convert read --format csv -
offers ''                                   smc_convert read ''
offers ''                                   smc_convert read --order ''
offers 'B0AV=msb B0AV=lsb'                  smc_convert read --order B0AV
# bash splits KEY=lsb at the '=' (COMP_WORDBREAKS): KEY, =, lsb.
offers 'msb lsb'                            smc_convert read --order B0AV =
offers 'lsb'                                smc_convert read --order B0AV = l
offers '--order --keep-going --format --json --output --help' smc_convert read --order B0AV = lsb -
offers '--order --keep-going --format --json --output --help' smc_convert read --order B0RM=lsb -
# ... unless '=' is no word break.
offers 'B0AV=msb B0AV=lsb'                  smc_convert read --order B0AV=
offers 'B0AV=lsb'                           smc_convert read --order B0AV=l
offers '--json --help --'                   smc_convert explain --
offers ''                                   smc_convert explain ''
offers ''                                   smc_convert explain cf ''
offers '--json --order --help --'           smc_convert diff --
offers 'B0AV=msb B0AV=lsb'                  smc_convert diff --order B0AV
offers 'lsb'                                smc_convert diff --json --order B0AV = l
offers '--json --order --help --'           smc_convert diff before.txt --order B0AV=lsb --
# diff's OLD and NEW are files, in a directory of the test's own.
dumps=$(mktemp -d) && cd "$dumps" && touch before.txt after.txt other.log || exit 1
offers 'before.txt after.txt other.log'     smc_convert diff ''
offers 'after.txt'                          smc_convert diff --json before.txt a
offers 'before.txt'                         smc_convert diff --order B0AV=lsb b
offers 'before.txt'                         smc_convert diff -- b
offers ''                                   smc_convert diff before.txt after.txt ''
cd - >/dev/null && rm -r "$dumps"
offers ''                                   smc_convert formats ''
offers '--help --'                          smc_convert formats --
offers ''                                   smc_convert --help ''

# The type codes are those that formats lists, in its order.
if [[ $# -gt 0 ]]; then
  listed=$("$@" formats | awk 'NR > 1 { print $1 }' | tr '\n' ' ')
  if [[ $listed != "$(printf '%s\n' $types | tr '\n' ' ')" ]]; then
    echo "FAIL: formats lists '$listed'; the test's types are '$types'" >&2
    failures=$((failures + 1))
  fi
  offered=$(printf '%s\n' $_smc_convert_types | tr '\n' ' ')
  if [[ $listed != "$offered" ]]; then
    echo "FAIL: the completion's types '$offered' are not those formats lists: '$listed'" >&2
    failures=$((failures + 1))
  fi
fi

if ((failures)); then
  echo "$failures completions wrong" >&2
  exit 1
fi
echo "every completion as expected"
