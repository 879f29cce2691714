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
echo "How AREAS/UTILS/FILES.BBS changed (CR shown as nothing, each line cut at 100 columns):"
diff <(tr -d '\r' <"$work/before/AREAS/UTILS/FILES.BBS") <(tr -d '\r' <AREAS/UTILS/FILES.BBS) |
  cut -c1-102 | head -n 12 || true
exit "$status"
