#!/usr/bin/env bash
# Runs corvenda under valgrind over copies of the sample board: a completed
# run, a run whose last area fails, and the usage screen. Any leak or invalid
# access, or a wrong exit status, fails the script. Usage: valgrind.sh CORVENDA
set -euo pipefail
corvenda=$(realpath "$1")
board=$(dirname "$0")/../sample/board
suppressions=$(realpath "$(dirname "$0")/valgrind.supp")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() {  # expected status, then the arguments
  local expected=$1 status=0
  shift
  valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=all \
    --suppressions="$suppressions" \
    "$corvenda" "$@" >/dev/null || status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "valgrind: corvenda $* in $PWD ended with $status, not $expected" >&2
    exit 1
  fi
}

cp -R "$board" "$work/ok"
(cd "$work/ok" && check 0 5)
cp -R "$board" "$work/failing"
printf 'MISSING\\AREA x\r\n' >>"$work/failing/FLSEARCH.CTL"
(cd "$work/failing" && check 1)
(cd "$work/ok" && check 0 '?')
echo "valgrind: no leak and no invalid access in three runs"
