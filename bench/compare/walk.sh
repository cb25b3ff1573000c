#!/usr/bin/env bash
# The folder walk on every core: `quillarde-gen list --all --files` over a tree of about
# 1,000,000 entries (91 x 10 x 100 folders of 10 files), sorted, against fd with its default
# threads listing the same files unsorted, and find | sort -f; then the list builder's run on one
# walk thread, and the load the machine had. Then folder mode's filter read once per folder: --filter with 1, 2 and 4 pieces
# against find matching the same names two levels down. Warm cache: each command runs once
# before it is timed; the best of three counts. The outputs are compared as sets of paths.
set -euo pipefail
build=${QUILLARDE_BUILD:?}
root=${QUILLARDE_ROOT:?}
work="$build/bench-walk"
mkdir -p "$work"
gen="$build/quillarde-gen"
tree=$(QUILLARDE_TREE_TOPS=91 bash "$root/bench/make-tree.sh")
fd=$(command -v fdfind || command -v fd || true)
# Our comparison and sort -f in the same locale; numbers printed with a full stop.
unset LC_ALL
export LC_COLLATE=fr_FR.UTF-8 LC_NUMERIC=C

now() { date +%s.%N; }
best() {  # best of three runs of "$@" after one warm-up, in seconds
  "$@" >/dev/null 2>&1 || true
  local b=""
  for _ in 1 2 3; do
    local t0 t1 s
    t0=$(now); "$@" >/dev/null 2>&1 || true; t1=$(now)
    s=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
    b=$(printf '%s\n%s\n' "$b" "$s" | sed '/^$/d' | sort -g | head -n 1)
  done
  echo "$b"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
same() { cmp -s <(tr -d '\r' < "$1" | LC_ALL=C sort) <(tr -d '\r' < "$2" | LC_ALL=C sort) && echo same || echo DIFFERENT; }

# Into a file through standard output, as the peers write; then with --output, which replaces
# the file safely (written aside, synced to disk, renamed), a cost the peers do not pay.
ours() { "$gen" list "$tree" --all --files --quiet > "$work/ours.txt"; }
oursFile() { "$gen" list "$tree" --all --files --quiet --output "$work/ours-file.txt"; }
fdrun() { "$fd" --unrestricted --type f . "$tree" > "$work/fd.txt"; }
findsort() { find "$tree" -type f | sort -f > "$work/find.txt"; }
single() { "$build/bench/bench_listbuild" "$tree" "$work/single.txt" 1; }

q=$(best ours)
o=$(best oursFile)
f=$(best findsort)
s=$(best single)
printf '%-44s %9s %9s\n' "list, sorted, $(wc -l < "$work/find.txt") files" "seconds" "peer/ours"
printf '%-44s %9.3f %9s\n' "quillarde-gen list --all --files" "$q" "-"
printf '%-44s %9.3f %9s  (%s)\n' "  the same with --output FILE" "$o" "$(ratio "$o" "$q")" "$(cmp -s "$work/ours.txt" "$work/ours-file.txt" && echo "same bytes" || echo "DIFFERENT bytes")"
if [ -n "$fd" ]; then
  d=$(best fdrun)
  printf '%-44s %9.3f %9s  (goal 1.5; %s files)\n' "fd -u -t f (all cores, unsorted)" "$d" "$(ratio "$d" "$q")" "$(same "$work/ours.txt" "$work/fd.txt")"
fi
printf '%-44s %9.3f %9s  (goal 6; %s files)\n' "find | sort -f" "$f" "$(ratio "$f" "$q")" "$(same "$work/ours.txt" "$work/find.txt")"
printf '%-44s %9.3f %9s  (one walk thread, the run alone)\n' "list builder, 1 thread" "$s" "$(ratio "$s" "$q")"
printf '%-44s %9s\n' "load average (1 min, $(nproc) cores)" "$(cut -d' ' -f1 /proc/loadavg)"

# Folder mode with a filter: values are the sub-folders holding a matching file, in a folder of
# 20,000 sub-folders of 5 files each.
flat="$build/bench-filter-tree"
if [ ! -e "$flat/.done" ]; then
  mkdir -p "$flat"
  (cd "$flat" && seq -f 'f%05g' 0 19999 | xargs mkdir -p &&
    for n in readme.txt notes.txt data.csv image.png Makefile; do
      seq -f "f%05g/$n" 0 19999 | xargs touch
    done && touch .done)
fi
echo
printf '%-44s %9s %9s %9s\n' "--folder --filter, 20,000 folders" "ours" "find" "find/ours"
base="$work/base.txt"
printf 'echo NOMREP\r\n' > "$base"
filters=("readme.txt" "readme.txt;*.csv" "readme.txt;*.csv;*.png;Makefile")
patterns=("-name readme.txt" "( -name readme.txt -o -name *.csv )" "( -name readme.txt -o -name *.csv -o -name *.png -o -name Makefile )")
for i in 0 1 2; do
  pieces=$((i == 0 ? 1 : i * 2))
  filt() { "$gen" --base "$base" --placeholder NOMREP --folder "$flat" --filter "${filters[$i]}" --quiet --output "$work/filter.txt"; }
  # find names the same files in each sub-folder (the scanner's level 1).
  # shellcheck disable=SC2086
  findf() { set -f; find "$flat" -mindepth 2 -maxdepth 2 -type f ${patterns[$i]} > "$work/filter-find.txt"; set +f; }
  a=$(best filt)
  b=$(best findf)
  copies=$(grep -c . "$work/filter.txt" || true)
  printf '%-44s %9.3f %9.3f %9s  (%s copies, %s files)\n' "$pieces piece(s)" "$a" "$b" "$(ratio "$b" "$a")" "$copies" "$(wc -l < "$work/filter-find.txt")"
done
