#!/usr/bin/env zsh
# SPDX-License-Identifier: MIT
# Drives smc_convert's zsh completion function with words and CURRENT set as
# zsh's completion system sets them, its builtins (compadd, compset,
# _describe, _message, _files) replaced by recorders, and checks what it
# offers; and that its type codes are those `smc_convert formats` lists.
#
#   zsh check_zsh.zsh COMPLETION_FILE [[LAUNCHER...] SMC_CONVERT]
emulate -L zsh
setopt err_return no_unset
local completion=$1
shift
functions[_smc_convert]=$(<$completion) || exit 1

typeset -ga offered
compadd() { offered+=(${@[${@[(i)--]} + 1, -1]}) }
_describe() { local name=${@[-1]}; offered+=(${${(P)name}%%:*}) }
_message() { offered+=("(${@[-1]})") }
_files() { offered+=('(files)') }
compset() {
  [[ $1 == -P && $PREFIX == ${~2}* ]] || return 1
  PREFIX=${PREFIX#${(M)PREFIX##${~2}}}
}

local -i failures=0
# offers 'EXPECTED WORDS' WORD... : completes the last WORD of the line.
offers() {
  local expected=$1
  shift
  offered=()
  local -a words
  words=("$@")
  local -i CURRENT=$#words
  local PREFIX=$words[-1]
  _smc_convert
  local got=${(j: :)${(o)offered}} want=${(j: :)${(o)${=expected}}}
  if [[ $got != $want ]]; then
    print -u2 -r -- "FAIL: '$*|': offered '$got', expected '$want'"
    failures+=1
  fi
}

local types='fp1f fp2e fp3d fp4c fp5b fp6a fp79 fp88 fp97 fpa6 fpb5 fpc4 fpd3 fpe2 fpf1
sp0f sp1e sp2d sp3c sp4b sp5a sp69 sp78 sp87 sp96 spa5 spb4 spc3 spd2 spe1 spf0
ui8 ui16 ui32 si8 si16 si32 flag flt ioft'

#      offered                        command line, the cursor on the last word
offers 'decode encode read explain diff formats help' smc_convert ''
offers '--help -h --version'          smc_convert -
offers "$types"                       smc_convert decode ''
offers '--bytes --order --help --'    smc_convert decode -
offers '--bytes --clamp --order --help --' smc_convert encode --bytes -
offers 'msb lsb'                      smc_convert encode --bytes --order ''
offers "$types"                       smc_convert decode --bytes --order lsb ''
offers "$types"                       smc_convert decode -- -
offers '(raw value)'                  smc_convert decode sp78 ''
offers '(decimal value)'              smc_convert encode --clamp flt ''
offers '--bytes --order --help --'    smc_convert decode sp78 --
offers '--bytes --clamp --order --help --' smc_convert encode sp78 25 --
offers 'msb lsb'                      smc_convert decode sp78 1900 --order ''
offers '(decimal value)'              smc_convert encode sp78 -- 25 --
offers '(decimal value)'              smc_convert encode sp78 -
offers '--order --keep-going --format --json --output --help' smc_convert read --json -
offers 'text json csv prometheus'    smc_convert read --format ''
offers '(files)'                      smc_convert read --format csv --output ''
offers '--order --keep-going --format --json --output --help' smc_convert read --format csv -
offers '(KEY=msb|lsb)'                smc_convert read --order B0
offers 'msb lsb'                      smc_convert read --order B0AV=
offers '--order --keep-going --format --json --output --help' smc_convert read --order B0AV=lsb -
offers '--json --help --'             smc_convert explain --
offers '(BYTES)'                      smc_convert explain cf ''
offers '--json --order --help --'     smc_convert diff --
offers '(KEY=msb|lsb)'                smc_convert diff --order B0
offers 'msb lsb'                      smc_convert diff --json --order B0AV=
offers '(files)'                      smc_convert diff ''
offers '(files)'                      smc_convert diff --order B0AV=lsb before.txt -
offers ''                             smc_convert diff before.txt after.txt ''
offers ''                             smc_convert formats ''
offers '--help --'                    smc_convert formats --

if (( $# )); then
  local listed=${(j: :)${(f)"$("$@" formats | awk 'NR > 1 { print $1 }')"}}
  if [[ $listed != ${(j: :)${=types}} ]]; then
    print -u2 -r -- "FAIL: formats lists '$listed'; the test's types are '$types'"
    failures+=1
  fi
fi

if (( failures )); then
  print -u2 "$failures completions wrong"
  exit 1
fi
print "every completion as expected"
