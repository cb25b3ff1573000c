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
  t0=$(now); inner+=("$("$driver" "$tree" "$work/out-q.txt")"); t1=$(now)
  ours+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')")
  t0=$(now); find "$tree" -type f | LC_ALL=fr_FR.UTF-8 sort -f > "$work/out-f.txt"; t1=$(now)
  theirs+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')")
done
q=$(best "${ours[@]}") f=$(best "${theirs[@]}") r=$(best "${inner[@]}")

files=$(wc -l < "$work/out-f.txt")
if cmp -s "$work/out-q.txt" "$work/out-f.txt"; then
  same="same list"
else
  same="lists differ: $( (diff "$work/out-q.txt" "$work/out-f.txt" || true) | grep -c '^[<>]' || true) lines"
  if cmp -s <(sort "$work/out-q.txt") <(sort "$work/out-f.txt"); then same="$same (same files, order differs)"; fi
fi
printf '%-34s %10s %10s %8s\n' "case" "quillarde" "find|sort" "ratio"
printf '%-34s %9.3fs %9.3fs %7.2fx\n' "$files files, all levels" "$q" "$f" \
  "$(awk -v a="$q" -v b="$f" 'BEGIN { print a / b }')"
printf '  run alone %.3fs; %s\n' "$r" "$same"
