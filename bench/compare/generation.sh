#!/usr/bin/env bash
# The generation engine against gawk doing the same case-insensitive substitution into a file.
set -euo pipefail
build=${QUILLARDE_BUILD:?}
work="$build/bench-generation"
mkdir -p "$work"
driver="$build/bench/bench_generate"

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

printf '%-34s %10s %10s %8s\n' "case" "quillarde" "gawk" "ratio"
for run in "base3 10000" "base3 100000" "base1 10000" "base1 100000" "base1 1000000"; do
  set -- $run
  values "$2"
  ours=$("$driver" "$work/$1.txt" "$work/values$2.txt" "$work/out-q.txt")
  t0=$(now); awk_run "$work/$1.txt" "$work/values$2.txt" "$work/out-a.txt"; t1=$(now)
  theirs=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
  cmp -s "$work/out-q.txt" "$work/out-a.txt" || echo "  (outputs differ!)"
  printf '%-34s %9.3fs %9.3fs %7.2fx\n' "$2 copies of $1" "$ours" "$theirs" "$(awk -v a="$ours" -v b="$theirs" 'BEGIN { print a / b }')"
done
