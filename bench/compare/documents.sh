#!/usr/bin/env bash
# Opening and saving a 100 MB text in each format: the file functions alone and the commands
# through the main window, beside cat and cp of the same file, iconv for the batch reading, and
# the editor's own part of each command. Ratios are ours / theirs (lower is better).
set -euo pipefail
build=${QUILLARDE_BUILD:?}
work="$build/bench-documents"
mkdir -p "$work"
logic="$build/bench/bench_documents"
window="$build/bench/bench_DocumentsWindow"
export QT_QPA_PLATFORM=offscreen

# 100 MB of French script lines with CR LF breaks, in Windows-1252 and in code page 850.
text="$work/texte.txt"
if [ ! -f "$text" ]; then
  gawk 'BEGIN { for (i = 1; i <= 1270000; i++)
    printf "copy \"C:\\travail\\été %07d\\liste des éléments.txt\" D:\\copie\\Dossier_%07d\r\n", i, i }' |
    iconv -f UTF-8 -t CP1252 > "$text"
fi
iconv -f CP1252 -t CP850 < "$text" > "$work/texte.bat"
{ printf '!Workspace\r\n!Version 300\r\n!Charset WindowsLatin1\r\n'; cat "$text"; } > "$work/texte.wor"
size=$(stat -c %s "$text")

now() { date +%s.%N; }
timed() { local t0 t1; t0=$(now); "$@" > /dev/null; t1=$(now); awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
best() {  # the fastest of three runs of a command that prints its own seconds (first field)
  local b=""
  for _ in 1 2 3; do
    local t; t=$("$@" | awk '{ print $1 }')
    b=$(awk -v a="$b" -v t="$t" 'BEGIN { print (a == "" || t < a) ? t : a }')
  done
  echo "$b"
}
besttimed() {
  local b=""
  for _ in 1 2 3; do
    local t; t=$(timed "$@")
    b=$(awk -v a="$b" -v t="$t" 'BEGIN { print (a == "" || t < a) ? t : a }')
  done
  echo "$b"
}
catnull() { cat "$1" > /dev/null; }
cpsync() { cp "$1" "$2" && sync "$2"; }
iconvout() { iconv -f CP850 -t CP1252 "$1" > "$2"; }

cat_t=$(besttimed catnull "$text")
cpnew() { rm -f "$2"; cp "$1" "$2"; }
cp_t=$(besttimed cpnew "$text" "$work/cp.out")
cpsync_t=$(besttimed cpsync "$text" "$work/cp.out")
iconv_t=$(besttimed iconvout "$work/texte.bat" "$work/iconv.out")
echo "$((size / 1000000)) MB, $(wc -l < "$text") lines; cat ${cat_t}s, cp ${cp_t}s, cp+sync ${cpsync_t}s, iconv ${iconv_t}s"
echo

printf '%-24s %9s %9s %9s %9s\n' "logic alone" "seconds" "vs tool" "tool" "vs cp"
for m in plain batch workspace; do
  case $m in plain) f="$text" ;; batch) f="$work/texte.bat" ;; workspace) f="$work/texte.wor" ;; esac
  t=$(best "$logic" read-$m "$f")
  if [ $m = batch ]; then tool=iconv; tt=$iconv_t; else tool=cat; tt=$cat_t; fi
  printf '%-24s %8ss %8sx %9s %8sx\n' "read $m" "$t" "$(ratio "$t" "$tt")" "$tool" "$(ratio "$t" "$cp_t")"
done
# A new file is written as cp writes one; a file replaced is made safe on disk before the rename.
newfile() { rm -f "$3"; "$logic" "$1" "$2" "$3"; }
for m in plain batch workspace; do
  t=$(best newfile write-$m "$text" "$work/out.$m")
  printf '%-24s %8ss %8sx %9s\n' "write $m, new file" "$t" "$(ratio "$t" "$cp_t")" "cp"
done
t=$(best "$logic" write-batch "$text" "$work/out.batch")
printf '%-24s %8ss %8sx %9s\n' "write batch, replacing" "$t" "$(ratio "$t" "$cpsync_t")" "cp+sync"
cmp -s "$work/out.plain" "$text" || echo "  (plain output differs from the text!)"
cmp -s "$work/out.batch" "$work/texte.bat" || echo "  (batch output differs from iconv's!)"
cmp -s "$work/out.workspace" "$work/texte.wor" || echo "  (workspace output differs!)"

echo
printf '%-24s %9s %9s %9s\n' "through the window" "command" "editor" "ratio"
for f in texte.txt texte.bat texte.wor; do
  read -r c e < <("$window" open "$work/$f" 2> "$work/window.log")
  printf '%-24s %8ss %8ss %8sx\n' "open $f" "$c" "$e" "$(ratio "$c" "$e")"
done
for entry in 2 1 4; do
  rm -f "$work/win.out"
  read -r c e < <("$window" save "$text" "$work/win.out" "$entry" 2> "$work/window.log")
  printf '%-24s %8ss %8ss %8sx\n' "save under entry $entry" "$c" "$e" "$(ratio "$c" "$e")"
done
rm -f "$work/cp.out" "$work/iconv.out" "$work/win.out" "$work"/out.*
