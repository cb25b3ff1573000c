#!/usr/bin/env bash
# Printing side by side: a text of 10,000 and of 100,000 script lines printed on A4 in a
# 10-point monospaced face with one-inch margins, through our real layout into Qt's PDF
# printer, against enscript (PostScript, and PostScript turned into PDF by ps2pdf) and paps.
# Each figure is the whole process; pages are counted in each output.
set -euo pipefail
build=${QUILLARDE_BUILD:?}
work="$build/bench-print"
mkdir -p "$work"
ours="$build/bench/bench_PrintPdf"
export QT_QPA_PLATFORM=offscreen

text() {  # N lines, CR LF for us, LF for the peers
  [ -f "$work/text$1.txt" ] && return
  awk -v n="$1" 'BEGIN { for (i = 1; i <= n; i++)
    printf "copy C:\\travail\\Dossier_%07d\\liste.txt D:\\copie\\Dossier_%07d\\\r\n", i, i }' > "$work/text$1.txt"
  tr -d '\r' < "$work/text$1.txt" > "$work/text$1.lf"
}

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
rate() { awk -v p="$1" -v s="$2" 'BEGIN { printf "%.0f", p / s }'; }
pdfpages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
pspages() { grep -c '^%%Page:' "$1"; }
have() { command -v "$1" >/dev/null; }

printf '%-8s %-22s %8s %6s %8s %9s\n' "lines" "printer" "seconds" "pages" "pages/s" "ours/x"
for n in 10000 100000; do
  text "$n"
  t=$(now); "$ours" "$work/text$n.txt" "$work/ours$n.pdf" >/dev/null 2>&1; s_ours=$(since "$t")
  p=$(pdfpages "$work/ours$n.pdf")
  printf '%-8s %-22s %8s %6s %8s %9s\n' "$n" "quillarde (PDF)" "$s_ours" "$p" "$(rate "$p" "$s_ours")" "-"
  if have enscript; then
    # Courier 10 on a line pitch of 11.33 points, as our face's line spacing.
    t=$(now)
    enscript -q -B -f Courier10 --baselineskip=1.33 --margins=72:72:72:72 -M A4 \
      -o "$work/enscript$n.ps" "$work/text$n.lf"
    s_ps=$(since "$t")
    p=$(pspages "$work/enscript$n.ps")
    printf '%-8s %-22s %8s %6s %8s %9s\n' "" "enscript (PostScript)" "$s_ps" "$p" "$(rate "$p" "$s_ps")" "$(ratio "$s_ours" "$s_ps")"
    if have ps2pdf; then
      t=$(now); ps2pdf "$work/enscript$n.ps" "$work/enscript$n.pdf"; s_pdf=$(since "$t")
      s_pdf=$(awk -v a="$s_ps" -v b="$s_pdf" 'BEGIN { printf "%.3f", a + b }')
      p=$(pdfpages "$work/enscript$n.pdf")
      printf '%-8s %-22s %8s %6s %8s %9s\n' "" "enscript + ps2pdf" "$s_pdf" "$p" "$(rate "$p" "$s_pdf")" "$(ratio "$s_ours" "$s_pdf")"
    fi
  fi
  if have paps; then
    t=$(now)
    paps --font="Liberation Mono 10" --paper=a4 --left-margin=72 --right-margin=72 \
      --top-margin=72 --bottom-margin=72 "$work/text$n.lf" > "$work/paps$n.ps" 2>/dev/null
    s_paps=$(since "$t")
    p=$(pspages "$work/paps$n.ps")
    printf '%-8s %-22s %8s %6s %8s %9s\n' "" "paps (PostScript)" "$s_paps" "$p" "$(rate "$p" "$s_paps")" "$(ratio "$s_ours" "$s_paps")"
  fi
done

# One 4,000,000-character line against the same characters in 80-character lines: a page that
# starts inside a long line must not count its column again from the line's start.
awk 'BEGIN { for (i = 0; i < 50000; i++) {
    line = sprintf("copy C:\\travail\\Dossier_%07d\\liste.txt D:\\copie\\Dossier_%07d\\x", i, i)
    line = substr(line "                                                                 ", 1, 80)
    printf "%s", line > "'"$work"'/oneline.txt"; printf "%s\r\n", line > "'"$work"'/lines80.txt" } }'
echo
printf '%-26s %8s %6s %9s\n' "text" "seconds" "pages" "one/80"
t=$(now); "$ours" "$work/lines80.txt" "$work/lines80.pdf" >/dev/null 2>&1; s_lines=$(since "$t")
printf '%-26s %8s %6s %9s\n' "50,000 lines of 80" "$s_lines" "$(pdfpages "$work/lines80.pdf")" "-"
t=$(now); "$ours" "$work/oneline.txt" "$work/oneline.pdf" >/dev/null 2>&1; s_one=$(since "$t")
printf '%-26s %8s %6s %9s\n' "one line of 4,000,000" "$s_one" "$(pdfpages "$work/oneline.pdf")" "$(ratio "$s_one" "$s_lines")"
# The same characters on the pages: the text of both files with the line breaks taken out.
if have pdftotext; then
  a=$(pdftotext "$work/oneline.pdf" - | tr -d '\n\f ' | md5sum)
  b=$(pdftotext "$work/lines80.pdf" - | tr -d '\n\f ' | md5sum)
  [ "$a" = "$b" ] && echo "printed characters: identical" || echo "printed characters: DIFFER"
fi
