#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every command of the transcripts on the pages given and fails unless
# each prints what the page shows, so that the pages cannot drift from the
# programs.
#
#   check_examples.sh [--path DIR] PAGE...
#
# A transcript is a fenced block marked ```console. In it, a line that starts
# with "$ " is a command (a line ending in a backslash goes on on the next);
# the lines up to the next command or the end of the block are what it
# prints, standard output and standard error together. Each command runs
# with bash from the directory that holds the README (the checkout's root),
# with DIR first on PATH, LC_ALL=C and no standard input, and must exit with
# status 0: a transcript shows a failure by `|| echo "status $?"`.
set -uo pipefail

path_dir=
if [[ ${1-} == --path ]]; then
  path_dir=$(cd "$2" && pwd) || exit 2
  shift 2
fi
[[ $# -gt 0 ]] || {
  echo "usage: check_examples.sh [--path DIR] PAGE..." >&2
  exit 2
}

failures=0
commands=0

# check PAGE LINE COMMAND EXPECTED
check() {
  local page=$1 line=$2 command=$3 expected=$4 output status
  commands=$((commands + 1))
  output=$(cd "$root" && PATH="${path_dir:+$path_dir:}$PATH" LC_ALL=C bash -c "$command" 2>&1 </dev/null)
  status=$?
  if [[ $status -ne 0 ]]; then
    printf 'FAIL: %s:%s: exit status %s: %s\n%s\n' "$page" "$line" "$status" "$command" "$output" >&2
    failures=$((failures + 1))
  elif [[ $output != "$expected" ]]; then
    printf 'FAIL: %s:%s: %s\n--- the page shows\n%s\n--- it prints\n%s\n---\n' \
      "$page" "$line" "$command" "$expected" "$output" >&2
    failures=$((failures + 1))
  fi
}

for page in "$@"; do
  [[ -f $page ]] || {
    echo "no page $page" >&2
    exit 2
  }
  page_dir=$(cd "$(dirname "$page")" && pwd)
  # The commands run from the checkout's root, where the README is.
  root=$page_dir
  while [[ ! -f $root/README.md && $root != / ]]; do root=$(dirname "$root"); done

  in_block=0 continued=0 number=0
  command= expected= lines=0 start=0
  while IFS= read -r text || [[ -n $text ]]; do
    number=$((number + 1))
    if ((!in_block)); then
      [[ $text == '```console' ]] && in_block=1
      continue
    fi
    if ((continued)); then
      command+=$'\n'$text
      [[ $text == *\\ ]] || continued=0
      continue
    fi
    if [[ $text == '```' || $text == '$ '* ]]; then
      [[ -n $command ]] && check "$page" "$start" "$command" "$expected"
      command= expected= lines=0
      if [[ $text == '```' ]]; then
        in_block=0
        continue
      fi
      command=${text#\$ } start=$number
      [[ $text == *\\ ]] && continued=1
      continue
    fi
    if [[ -z $command ]]; then
      echo "FAIL: $page:$number: output before any command in a console block" >&2
      failures=$((failures + 1))
      continue
    fi
    ((lines++)) && expected+=$'\n'
    expected+=$text
  done <"$page"
  if ((in_block)); then
    echo "FAIL: $page: a console block is not closed" >&2
    failures=$((failures + 1))
  fi
done

if ((failures)); then
  echo "$failures of $commands commands do not print what the pages show" >&2
  exit 1
fi
if ((commands == 0)); then
  echo "no commands found on $*" >&2
  exit 1
fi
echo "$commands commands print what the pages show"
