#!/usr/bin/env bash
# Replace all over a text of about 100 MB with many matches: the logic alone, file to file,
# through the main window (offscreen, the text already in its editor), and sed doing the same
# substitution on the same bytes. The outputs must be identical.
set -euo pipefail
build=${QUILLARDE_BUILD:?}
work="$build/bench-replace"
mkdir -p "$work"
logic="$build/bench/bench_replaceall"
window="$build/bench/bench_ReplaceAllWindow"
export QT_QPA_PLATFORM=offscreen

text="$work/text.txt"
# 2,000,000 lines of 52 bytes: two matches a line, 4,000,000 in all, CR LF breaks.
[ -f "$text" ] || awk 'BEGIN { for (i = 0; i < 2000000; i++)
  printf "copy C:\\travail\\NOMREP\\l%07d.txt D:\\copie\\NOMREP\r\n", i }' > "$text"

now() { date +%s.%N; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
best() { printf '%s\n' "$@" | sort -g | head -n 1; }

presses=()
printf '%-30s %9s %9s %9s %9s %9s %9s %9s\n' "replace all" "logic" "file" "window" "sed" \
  "logic/x" "file/x" "window/x"
for run in "NOMREP Dossier_0000001" "NOMREP X" "travail work"; do
  set -- $run
  alone=() file=() seds=()
  for _ in 1 2 3; do
    read -r a f < <("$logic" "$text" "$1" "$2" "$work/out-l.txt")
    alone+=("$a") file+=("$f")
    t0=$(now); LC_ALL=C sed "s/$1/$2/g" "$text" > "$work/out-s.txt"; t1=$(now)
    seds+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')")
  done
  read -r win find replace < <("$window" "$text" "$1" "$2" "$work/out-w.txt" 2>/dev/null)
  presses+=("$(printf '%-30s %8.3fs %8.3fs' "$1 -> $2" "$find" "$replace")")
  a=$(best "${alone[@]}") f=$(best "${file[@]}") s=$(best "${seds[@]}")
  cmp -s "$work/out-l.txt" "$work/out-s.txt" || echo "  (logic output differs from sed's!)"
  cmp -s "$work/out-w.txt" "$work/out-s.txt" || echo "  (window output differs from sed's!)"
  printf '%-30s %8.3fs %8.3fs %8.3fs %8.3fs %8sx %8sx %8sx\n' "$1 -> $2" "$a" "$f" "$win" "$s" \
    "$(ratio "$a" "$s")" "$(ratio "$f" "$s")" "$(ratio "$win" "$s")"
done
printf '\n%-30s %9s %9s\n' "one press through the window" "find next" "replace"
printf '%s\n' "${presses[@]}"
printf '%s bytes, %s lines; sed in the C locale, best of 3; window: one run\n' \
  "$(stat -c %s "$text")" "$(awk 'END { print NR }' "$text")"
