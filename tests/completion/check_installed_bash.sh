#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs smc_convert as a user does and checks that bash-completion itself
# finds its completion: an interactive bash, in a terminal, with a fresh
# home's Debian .bashrc, is sent "smc_convert --vers", a TAB and a return,
# and must run "smc_convert --version". Without the completion, TAB would
# complete file names and the command would fail.
#
# The cases: an install under a /usr/local-like prefix, found through the
# data directories bash-completion searches (XDG_DATA_DIRS; a temporary
# prefix stands in for /usr/local, which the test must not write to); an
# install elsewhere, which it does not find; and the two lines the docs give
# for such a prefix, in ~/.bashrc.
#
#   check_installed_bash.sh BUILD_DIR WORK_DIR [CONFIG]
#
# Exits 77 (skipped) without bash-completion or script(1).
set -uo pipefail
build_dir=$1
work_dir=$2
config=${3:-}

bash_completion=/usr/share/bash-completion/bash_completion
if [[ ! -f $bash_completion ]]; then
  echo "bash-completion is not installed ($bash_completion): skipped" >&2
  exit 77
fi
if ! command -v script >/dev/null; then
  echo "script(1) is not installed: skipped" >&2
  exit 77
fi

rm -rf "$work_dir"
mkdir -p "$work_dir/empty"
local_prefix=$work_dir/usr/local
other_prefix=$work_dir/opt/smc_format
# The programs, and the shared library they load in a shared build (nothing
# but the licence otherwise).
for prefix in "$local_prefix" "$other_prefix"; do
  for component in Runtime Programs; do
    cmake --install "$build_dir" --prefix "$prefix" --component "$component" \
      ${config:+--config "$config"} >/dev/null || exit 1
  done
done
version=$("$local_prefix/bin/smc_convert" --version) || exit 1

failures=0
# completes EXPECTED NAME PREFIX [DATA_DIRS [BASHRC_LINE]]: in a clean
# interactive bash with PREFIX/bin on PATH, DATA_DIRS as XDG_DATA_DIRS
# (unset when empty) and BASHRC_LINE at the end of ~/.bashrc, TAB completes
# smc_convert's --version (EXPECTED yes) or does not (no).
completes() {
  local expected=$1 name=$2 prefix=$3 data_dirs=${4:-} bashrc_line=${5:-}
  local home=$work_dir/home-$name
  mkdir -p "$home"
  if [[ -f /etc/skel/.bashrc ]]; then
    cp /etc/skel/.bashrc "$home/.bashrc"
  else
    echo ". $bash_completion" >"$home/.bashrc"
  fi
  printf 'PS1="$ "\n%s\n' "$bashrc_line" >>"$home/.bashrc"
  local -a environment=(HOME="$home" TERM=dumb PATH="$prefix/bin:/usr/bin:/bin")
  [[ -n $data_dirs ]] && environment+=(XDG_DATA_DIRS="$data_dirs")
  local transcript
  transcript=$(cd "$work_dir/empty" && printf 'smc_convert --vers\t\nexit\n' |
    env -i "${environment[@]}" timeout 30 script -qec "bash -i" /dev/null | tr -d '\r')
  local got=no
  grep -qxF "$version" <<<"$transcript" && got=yes
  if [[ $got != "$expected" ]]; then
    echo "FAIL: $name: completed: $got, expected: $expected; the terminal showed:" >&2
    printf '%s\n' "$transcript" >&2
    failures=$((failures + 1))
  fi
}

completes yes usr_local "$local_prefix" "$local_prefix/share:/usr/share"
# bash-completion's own data directories, as it searches them by default,
# unless the machine has an smc_convert completion there already.
system_completion=no
for dir in /usr/local/share /usr/share; do
  [[ -e $dir/bash-completion/completions/smc_convert ]] && system_completion=yes
done
if [[ $system_completion == no ]]; then
  completes no other_prefix "$other_prefix"
fi
completes yes other_prefix_data_dirs "$other_prefix" "" \
  "export XDG_DATA_DIRS=\"$other_prefix/share:\${XDG_DATA_DIRS:-/usr/local/share:/usr/share}\""
completes yes other_prefix_sourced "$other_prefix" "" \
  "source $other_prefix/share/bash-completion/completions/smc_convert"

exit $((failures > 0))
