#!/usr/bin/env bash
# The list builder (files only, folder filter "*", "Tous") against find | sort -f building the
# same sorted list of every file of the benchmark tree.
set -euo pipefail
build=${QUILLARDE_BUILD:?}
root=${QUILLARDE_ROOT:?}
work="$build/bench-listbuild"
mkdir -p "$work"
driver="$build/bench/bench_listbuild"

tree=$(bash "$root/bench/make-tree.sh")

now() { date +%s.%N; }
best() { printf '%s\n' "$@" | sort -g | head -n 1; }

ours=() theirs=() inner=()
for _ in 1 2 3; do
  t0=$(now); inner+=("$(LC_ALL=fr_FR.UTF-8 "$driver" "$tree" "$work/out-q.txt")"); t1=$(now)
  ours+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')")
  t0=$(now); find "$tree" -type f | LC_ALL=fr_FR.UTF-8 sort -f > "$work/out-f.txt"; t1=$(now)
  theirs+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')")
done
q=$(best "${ours[@]}") f=$(best "${theirs[@]}") r=$(best "${inner[@]}")

files=$(wc -l < "$work/out-f.txt")
# sort -f follows the C library's locale, not our comparison: the same files are expected,
# and our order is checked against our own comparison.
if cmp -s <(LC_ALL=C sort "$work/out-q.txt") <(LC_ALL=C sort "$work/out-f.txt"); then
  same="same files as find"
else
  same="files differ from find: $( (diff <(LC_ALL=C sort "$work/out-q.txt") <(LC_ALL=C sort "$work/out-f.txt") || true) | grep -c '^[<>]' || true) lines"
fi
order=$(LC_ALL=fr_FR.UTF-8 "$build/bench/bench_checkorder" "$work/out-q.txt" || true)
printf '%-34s %10s %10s %8s\n' "case" "quillarde" "find|sort" "ratio"
printf '%-34s %9.3fs %9.3fs %7.2fx\n' "$files files, all levels" "$q" "$f" \
  "$(awk -v a="$q" -v b="$f" 'BEGIN { print a / b }')"
printf '  run alone %.3fs; %s; %s\n' "$r" "$same" "$order"
