#!/usr/bin/env bash
# Renders the README's screenshots from the program's own console bytes:
# a trimming run over the sample board, and a problem report. ansilove draws
# code page 437 with the PC's font and ANSI colours, as a DOS screen showed it.
# Usage: screenshots.sh CORVENDA OUTPUT_DIR
set -euo pipefail
corvenda=$(realpath "$1")
out=$(realpath "$2")
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

render() {  # console bytes, picture
  ansilove -q -c 80 -t ans -o "$2" "$1" >/dev/null
}

cp -R "$here/sample/board" "$work/run"
(cd "$work/run" && "$corvenda" 5 >"$work/run.ans")
render "$work/run.ans" "$out/trimming-run.png"

cp -R "$here/sample/board" "$work/problem"
printf 'AREAS\\UTILS Utilities\r\nareas\\new New uploads\r\nAREAS\\GAMES Games\r\n' \
  >"$work/problem/FLSEARCH.CTL"
(cd "$work/problem" && "$corvenda" 5 >"$work/problem.ans") || true
render "$work/problem.ans" "$out/problem-report.png"
