#!/usr/bin/env bash
# Generation side by side, in two tables.
# 1. In-process, each in a process of its own: the whole command through the main window
#    (offscreen, list mode: boxes read, run, final script handed to its editor, events until
#    idle) against a bare QsciScintilla given the final script's bytes in one call and a bare
#    QPlainTextEdit (the editor we had) given its text; with the growth of the peak memory in
#    bytes per byte of the final script. Then folder mode on 100,000 sub-folders: the window's
#    time holds the scan and sort of the folders, which the bare editor does not do.
# 2. Whole processes, reading the files and writing the result: the engine's driver against
#    gawk and perl doing the same case-insensitive substitution. The outputs must be identical.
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

perl_run() {  # base values out
  perl -e '
    my ($basef, $valuesf, $outf) = @ARGV;
    local $/;
    open my $b, "<:raw", $basef or die; my $base = <$b>; close $b;
    open my $v, "<:raw", $valuesf or die; my $values = <$v>; close $v;
    open my $o, ">:raw", $outf or die;
    my $placeholder = "NOMREP";
    for my $value (split /\r\n/, $values) {
      (my $copy = $base) =~ s/\Q$placeholder\E/$value/gi;
      print $o $copy, "\r\n";
    }
    close $o;
  ' "$1" "$2" "$3"
}

now() { date +%s.%N; }
# The fastest of N runs of an in-process measurement ("seconds peak" lines).
fastest() {  # runs command...
  local runs=$1 best="" line
  shift
  for _ in $(seq "$runs"); do
    line=$("$@" 2>/dev/null)
    if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then best=$line; fi
  done
  echo "$best"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
process() {  # seconds of a whole command, the fastest of three runs (one for big cases)
  local runs=3 best="" t0 t1 s
  [ "$1" -lt 1000000 ] || runs=1
  shift
  for _ in $(seq "$runs"); do
    t0=$(now); "$@" > /dev/null; t1=$(now)
    s=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
    if [ -z "$best" ] || awk -v a="$s" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$s; fi
  done
  echo "$best"
}

cases=("base1 10000" "base1 100000" "base1 1000000" "base3 10000" "base3 100000" "base3 1000000")

echo "1. The command through the window against bare editors given its result (in-process)"
printf '%-26s %8s %8s %8s %8s %8s %7s %7s %7s %7s\n' "case" "window" "qsci" "plain" \
  "win/qsci" "plain/win" "MB" "peak/B" "qsci/B" "plain/B"
for run in "${cases[@]}"; do
  set -- $run
  values "$2"
  slow=3; [ "$2" -lt 1000000 ] || slow=1  # the old editor takes seconds there
  read -r win winPeak < <(fastest 3 "$window" "$work/$1.txt" "$work/values$2.txt" "$work/out-w.txt")
  read -r sci sciPeak < <(fastest 3 "$window" --scintilla "$work/out-w.txt")
  read -r plain plainPeak < <(fastest "$slow" "$window" --plaintext "$work/out-w.txt")
  size=$(stat -c %s "$work/out-w.txt")
  awk_run "$work/$1.txt" "$work/values$2.txt" "$work/out-a.txt"
  cmp -s "$work/out-w.txt" "$work/out-a.txt" || echo "  (window output differs from gawk's!)"
  printf '%-26s %7.3fs %7.3fs %7.3fs %7sx %8sx %7.1f %7.2f %7.2f %7.2f\n' "$2 copies of $1" \
    "$win" "$sci" "$plain" "$(ratio "$win" "$sci")" "$(ratio "$plain" "$win")" \
    "$(awk -v s="$size" 'BEGIN { print s / 1e6 }')" "$winPeak" "$sciPeak" "$plainPeak"
done

folders="$work/folders100000"
if [ ! -e "$folders/.made" ]; then
  mkdir -p "$folders"
  (cd "$folders" && awk 'BEGIN { for (i = 1; i <= 100000; i++) printf "Dossier_%07d\n", i }' | xargs mkdir -p)
  touch "$folders/.made"
fi
values 100000
read -r win winPeak < <(fastest 3 "$window" --folder "$folders" "$work/base1.txt" "$work/out-f.txt")
read -r sci sciPeak < <(fastest 3 "$window" --scintilla "$work/out-f.txt")
awk_run "$work/base1.txt" "$work/values100000.txt" "$work/out-a.txt"
cmp -s "$work/out-f.txt" "$work/out-a.txt" || echo "  (window output differs from gawk's!)"
printf '%-26s %7.3fs %7.3fs %8s %7sx %9s %7.1f %7.2f %7.2f\n' "100000 folders, base1" \
  "$win" "$sci" "" "$(ratio "$win" "$sci")" "" \
  "$(awk -v s="$(stat -c %s "$work/out-f.txt")" 'BEGIN { print s / 1e6 }')" "$winPeak" "$sciPeak"

echo
echo "2. Whole processes: the engine's driver against gawk and perl"
printf '%-26s %9s %9s %9s %9s %9s\n' "case" "engine" "gawk" "perl" "gawk/eng" "perl/eng"
for run in "${cases[@]}"; do
  set -- $run
  values "$2"
  ours=$(process "$2" "$engine" "$work/$1.txt" "$work/values$2.txt" "$work/out-e.txt")
  gawk_s=$(process "$2" awk_run "$work/$1.txt" "$work/values$2.txt" "$work/out-a.txt")
  perl_s=$(process "$2" perl_run "$work/$1.txt" "$work/values$2.txt" "$work/out-p.txt")
  cmp -s "$work/out-e.txt" "$work/out-a.txt" || echo "  (engine output differs from gawk's!)"
  cmp -s "$work/out-e.txt" "$work/out-p.txt" || echo "  (engine output differs from perl's!)"
  printf '%-26s %8.3fs %8.3fs %8.3fs %8sx %8sx\n' "$2 copies of $1" "$ours" "$gawk_s" "$perl_s" \
    "$(ratio "$gawk_s" "$ours")" "$(ratio "$perl_s" "$ours")"
done
