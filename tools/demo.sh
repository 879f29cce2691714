#!/usr/bin/env bash
# Runs corvenda with indent 5 on a fresh copy of the sample board and shows
# how one listing changed. Usage: demo.sh CORVENDA SAMPLE_BOARD WORK_DIR
set -euo pipefail
corvenda=$1 board=$2 work=$3

rm -rf "$work"
mkdir -p "$work"
cp -R "$board" "$work/before"
cp -R "$board" "$work/board"

cd "$work/board"
status=0
"$corvenda" 5 || status=$?
echo
echo "corvenda exited with status $status in $work/board"
echo
show() { head -n 3 "$1" | tr -d '\r' | fold -w 80; }
echo "The first entries of AREAS/UTILS/FILES.BBS on an 80-column screen, before:"
show "$work/before/AREAS/UTILS/FILES.BBS"
echo
echo "and after (each description continues under column 19):"
show AREAS/UTILS/FILES.BBS
exit "$status"
