#!/usr/bin/env bash
# The sort tools against GNU sort on the same million paths: the ascending tool against
# `sort -f`, SortDistinct against `sort -f -u`, both in the French locale.
set -euo pipefail
build=${QUILLARDE_BUILD:?}
work="$build/bench-sort"
mkdir -p "$work"
driver="$build/bench/bench_sortvalues"
paths="$work/paths1000000.txt"      # Windows-1252, as the value list holds it
paths8="$work/paths1000000-utf8.txt"  # the same lines in UTF-8, as sort reads them

# A million paths as the list builder writes them, CR LF, in mixed case, about one in eight
# repeated with another case so that the distinct sort has something to drop.
if [ ! -f "$paths" ] || [ ! -f "$paths8" ]; then
  awk 'BEGIN {
    srand(42)
    split("Projets Archives Clients Plans Documents Exports Images Sauvegardes", top, " ")
    split("Plan Coupe Façade Détail Note Devis Rapport Relevé", leaf, " ")
    for (i = 1; i <= 1000000; i++) {
      if (i > 1 && rand() < 0.125) { line = toupper(prev) }
      else {
        line = sprintf("C:\\%s\\Client_%04d\\%d\\%s_%06d.dwg", top[int(rand() * 8) + 1],
                       int(rand() * 5000), 2000 + int(rand() * 25), leaf[int(rand() * 8) + 1],
                       int(rand() * 1000000))
      }
      prev = line
      printf "%s\r\n", line
    }
  }' > "$paths8"
  iconv -f UTF-8 -t WINDOWS-1252 "$paths8" > "$paths"
fi

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { print b - a }'; }

printf '%-34s %10s %10s %8s %18s\n' "case" "quillarde" "sort" "ratio" "lines (ours/sort)"
for run in "ascending -f" "distinct -fu"; do
  set -- $run
  ours=$("$driver" "$1" "$paths" "$work/out-q.txt")
  t0=$(now); LC_ALL=fr_FR.UTF-8 sort "$2" "$paths8" > "$work/out-s.txt"; t1=$(now)
  theirs=$(elapsed "$t0" "$t1")
  printf '%-34s %9.3fs %9.3fs %7.2fx %18s\n' "1000000 paths, $1 vs sort $2" "$ours" "$theirs" \
    "$(awk -v a="$ours" -v b="$theirs" 'BEGIN { print a / b }')" \
    "$(wc -l < "$work/out-q.txt")/$(wc -l < "$work/out-s.txt")"
done
