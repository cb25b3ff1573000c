#!/usr/bin/env bash
# Big inputs through the main window (offscreen), one command per process: the command's own
# seconds, the longest event-loop freeze from the click until the window has settled (the goal:
# none over 0.25 s but the editor's own setting of a whole text, and 0.05 s for a key typed),
# and the growth of the peak memory during the command.
set -euo pipefail
build=${QUILLARDE_BUILD:?}
work="$build/bench-big"
mkdir -p "$work"
big="$build/bench/bench_BigInputs"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$work/xdg}" XDG_CONFIG_HOME="$work/config"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

text="$work/text.txt"     # 1,800,000 lines, 120 MB of Windows-1252 with accents, CR LF
values="$work/values.txt" # 1,000,000 paths
line="$work/line.txt"     # one line of 1,000,000 characters
print="$work/print.txt"   # 100,000 lines
[ -f "$text" ] || awk 'BEGIN { for (i = 0; i < 1800000; i++)
  printf "copy C:\\travail\\NOMREP\\l%07d.txt D:\\copie\\élève œuvre ² NOMREP\r\n", i }' |
  iconv -f UTF-8 -t CP1252 > "$text"
[ -f "$values" ] || awk 'BEGIN { srand(1); for (i = 0; i < 1000000; i++)
  printf "/home/user/Projets/Dossier_%07d/sous dossier/fichier %d.txt\r\n", int(rand() * 10000000), i }' > "$values"
[ -f "$line" ] || awk 'BEGIN { s = "copy NOMREP "; for (i = 0; i < 1000000; i++) s = s "x"; printf "%s\r\n", s }' > "$line"
[ -f "$print" ] || awk 'BEGIN { for (i = 0; i < 100000; i++)
  printf "copy C:\\travail\\NOMREP\\l%07d.txt D:\\copie\\NOMREP\r\n", i }' > "$print"
# The same text as a user's file gives it to the editor: UTF-8.
[ -f "$work/text-utf8.txt" ] || iconv -f CP1252 -t UTF-8 "$text" > "$work/text-utf8.txt"
printf 'fin ZZZ\r\n' > "$work/tail.txt"
[ -f "$work/text-end.txt" ] || cat "$text" "$work/tail.txt" > "$work/text-end.txt"

run() {
  local label=$1
  shift
  local out
  out=$("$big" "$@" 2>/dev/null | head -n 1) || out="failed"
  printf '%-42s %s\n' "$label" "$(echo "$out" | sed -E 's/^[a-z]+ +//; s/ \|.*//')"
}

printf '%s bytes of text, %s lines\n' "$(stat -c %s "$text")" "$(awk 'END { print NR }' "$text")"
run "open 120 MB (.txt)" open "$text"
run "save 120 MB as batch (final script)" save "$text" 1 "$work/out.bat" final
run "save 120 MB as workspace (final script)" save "$text" 4 "$work/out.wor" final
run "generation, 1,000,000 values" generate 1000000
run "find next, match on the last line" find "$work/text-end.txt" ZZZ
run "replace next, match on the last line" replace "$work/text-end.txt" ZZZ Y
run "replace all NOMREP -> X (3,600,000)" replaceall "$text" NOMREP X
run "the same with batch colouring on" replaceall+colour "$text" NOMREP X
run "batch colouring on, 120 MB in both scripts" colour "$text"
run "type a key and undo at the end" type "$text"
run "copy all and paste into another tab" copypaste "$work/text-utf8.txt"
run "sort 1,000,000 values" tool asc "$values"
run "quote 1,000,000 values" tool quote "$values"
run "sort 1,000,000 values descending" tool desc "$values"
run "unquote 1,000,000 values" tool unquote "$values"
run "cut first folders, 1,000,000 values" tool cut "$values"
run "folder of rank 2, 1,000,000 values" tool nth "$values"
run "undo of a value tool, 1,000,000 values" tool undo "$values"
run "open a 1,000,000-character line" open "$line"
run "type at the end of that line" type "$line"
run "the same with batch colouring on" type+colour "$line"
run "print 100,000 lines to PDF" print "$print" "$work/print.pdf"
# The snapshot of an unsaved text, written once the typing stops; its peer writes the same
# bytes to the disk with nothing else to do (what the window waited for when it wrote them).
run "snapshot of 120 MB after a key" snapshot "$text" "$work/state"
start=$(date +%s.%N)
dd if="$text" of="$work/peer.snapshot" bs=1M conv=fsync status=none
end=$(date +%s.%N)
printf '%-42s %s\n' "peer: dd conv=fsync of the same 120 MB" "$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3fs", e - s }')"
rm -rf "$work/state" "$work/peer.snapshot"
rm -f "$work/out.bat" "$work/out.wor" "$work/print.pdf"
