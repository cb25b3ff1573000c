#!/usr/bin/env bash
# Generation side by side: the engine alone, the whole command through the main window
# (offscreen, list mode: boxes read, run, final script handed to its editor), and gawk doing
# the same case-insensitive substitution into a file. The three outputs must be identical.
set -euo pipefail
build=${QUILLARDE_BUILD:?}
work="$build/bench-generation"
mkdir -p "$work"
engine="$build/bench/bench_generate"
window="$build/bench/bench_GenerationWindow"
export QT_QPA_PLATFORM=offscreen

printf 'md D:\\copie\\NomRep\r\ncopy C:\\travail\\nomrep\\liste.txt D:\\copie\\NOMREP\r\necho NOMREP fait' > "$work/base3.txt"
printf 'copy C:\\travail\\nomrep\\liste.txt D:\\copie\\NOMREP' > "$work/base1.txt"

values() {  # N values, CR LF, as the value list holds them
  [ -f "$work/values$1.txt" ] || awk -v n="$1" 'BEGIN { for (i = 1; i <= n; i++) printf "Dossier_%07d\r\n", i }' > "$work/values$1.txt"
}

awk_run() {  # base values out
  gawk -v IGNORECASE=1 -v RS='\r\n' -v ORS='\r\n' '
    NR == FNR { base[++lines] = $0; next }
    { for (i = 1; i <= lines; i++) { line = base[i]; gsub(/NOMREP/, $0, line); print line } }
  ' "$1" "$2" > "$3"
}

now() { date +%s.%N; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

printf '%-26s %9s %9s %9s %9s %9s\n' "case" "engine" "window" "gawk" "engine/x" "window/x"
for run in "base3 10000" "base3 100000" "base1 10000" "base1 100000" "base1 1000000"; do
  set -- $run
  values "$2"
  ours=$("$engine" "$work/$1.txt" "$work/values$2.txt" "$work/out-e.txt")
  win=$("$window" "$work/$1.txt" "$work/values$2.txt" "$work/out-w.txt" 2>/dev/null)
  t0=$(now); awk_run "$work/$1.txt" "$work/values$2.txt" "$work/out-a.txt"; t1=$(now)
  theirs=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
  cmp -s "$work/out-e.txt" "$work/out-a.txt" || echo "  (engine output differs from gawk's!)"
  cmp -s "$work/out-w.txt" "$work/out-a.txt" || echo "  (window output differs from gawk's!)"
  printf '%-26s %8.3fs %8.3fs %8.3fs %8sx %8sx\n' "$2 copies of $1" "$ours" "$win" "$theirs" \
    "$(ratio "$ours" "$theirs")" "$(ratio "$win" "$theirs")"
done
