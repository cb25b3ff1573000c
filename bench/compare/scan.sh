#!/usr/bin/env bash
# The folder scanner's full walk (every sub-folder entered, filter *.*) against find and fd over
# the same tree of 200,000 files in 20,000 folders: without yield, with the window's yield in an
# offscreen application, `find DIR` and `fdfind --unrestricted . DIR`. Prints mean times and
# ratios to find.
set -euo pipefail
build=${QUILLARDE_BUILD:?set QUILLARDE_BUILD}
root=${QUILLARDE_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
tree=$(bash "$root/bench/make-tree.sh")
walk="$build/bench/bench_scanwalk"
yield="$build/bench/bench_ScanWalkYield"
for exe in "$walk" "$yield"; do
  [ -x "$exe" ] || { echo "missing $exe: build the project first" >&2; exit 1; }
done
fd=$(command -v fdfind || command -v fd || true)

commands=("$walk $tree" "env QT_QPA_PLATFORM=offscreen $yield $tree" "find $tree")
names=("scanner" "scanner+yield" "find")
if [ -n "$fd" ]; then
  commands+=("$fd --unrestricted . $tree")
  names+=("fd")
fi

csv=$(mktemp)
trap 'rm -f "$csv"' EXIT
hyperfine --style basic --warmup 2 --min-runs 10 --export-csv "$csv" "${commands[@]}" >&2

# Rows follow the order of the commands; the mean is the second column, in seconds.
awk -F, -v names="${names[*]}" '
  BEGIN { n = split(names, name, " ") }
  NR > 1 { mean[NR - 1] = $2 }
  END {
    findMean = mean[3]
    printf "%-14s %10s %10s\n", "walk", "mean (ms)", "x find"
    for (i = 1; i <= n; i++)
      printf "%-14s %10.1f %10.2f\n", name[i], mean[i] * 1000, mean[i] / findMean
    printf "targets: scanner <= 1.50 x find, scanner+yield <= 3.00 x find\n"
  }' "$csv"
