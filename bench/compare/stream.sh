#!/usr/bin/env bash
# quillarde-gen writing 1,000,000 copies of a 1 KB base script, side by side with awk given the
# template in its program and with sed doing the same substitution on every value line; then
# the dry run against awk printing each value and its count. The outputs of the three
# generators must be byte for byte the same; peak memory (maximum resident set) of each is shown.
# QUILLARDE_STREAM_VALUES changes the count.
set -euo pipefail
build=${QUILLARDE_BUILD:?}
work="$build/bench-stream"
mkdir -p "$work"
gen="$build/quillarde-gen"
n=${QUILLARDE_STREAM_VALUES:-1000000}
export LC_ALL=C

# A base script of 16 lines (about 1 KB, CR LF breaks, none at the end), the placeholder 4 times.
base="$work/base.txt"
awk 'BEGIN { for (i = 1; i <= 16; i++) {
    line = sprintf("rem ligne %02d du script de base pour la valeur courante -------", i)
    if (i % 4 == 1) line = sprintf("copy /travail/NOMREP/liste%02d.txt /copie/sauvegarde/%02d/", i, i)
    printf "%s%s", line, (i < 16 ? "\r\n" : "") } }' > "$base"
awk -v n="$n" 'BEGIN { for (i = 1; i <= n; i++) printf "Dossier_%07d\r\n", i }' > "$work/values.txt"

# The base cut at the placeholder, for the peers.
mapfile -d '' pieces < <(awk 'BEGIN { RS = "\0" } { n = split($0, p, "NOMREP"); for (i = 1; i <= n; i++) printf "%s%c", p[i], 0 }' "$base")
sedtext=""
for i in "${!pieces[@]}"; do
  piece=$(printf '%s' "${pieces[$i]}" | sed -e 's/[\/&]/\\&/g' -e 's/\r$/\\r/' | sed -e ':a;N;$!ba;s/\n/\\n/g')
  [ "$i" -gt 0 ] && sedtext+="&"
  sedtext+="$piece"
done

measure() {  # label, output file, command...: seconds and peak KB, best of two
  local label=$1 out=$2 best="" mem=""
  shift 2
  for _ in 1 2; do
    /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" > "$out"
    read -r s m < "$work/time.txt"
    if [ -z "$best" ] || awk -v a="$s" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$s mem=$m; fi
  done
  echo "$label $best $mem"
}

# Two commands run in turn, `runs` times each, in the same minutes: the best, the median and the
# worst seconds of each and peak KB at its best; the machine's load shifts both alike.
alternate() {  # runs, label1, out1, command1 (one word list in an array name), label2, out2, array2
  local runs=$1 l1=$2 o1=$3 l2=$5 o2=$6 i s m
  local -n c1=$4 c2=$7
  local t1=() t2=() m1="" m2="" b1="" b2=""
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f '%e %M' -o "$work/time.txt" "${c1[@]}" > "$o1"
    read -r s m < "$work/time.txt"; t1+=("$s")
    if [ -z "$b1" ] || awk -v a="$s" -v b="$b1" 'BEGIN { exit !(a < b) }'; then b1=$s m1=$m; fi
    /usr/bin/time -f '%e %M' -o "$work/time.txt" "${c2[@]}" > "$o2"
    read -r s m < "$work/time.txt"; t2+=("$s")
    if [ -z "$b2" ] || awk -v a="$s" -v b="$b2" 'BEGIN { exit !(a < b) }'; then b2=$s m2=$m; fi
  done
  spread() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%s-%s (median %s)", v[1], v[NR], v[int((NR + 1) / 2)] }'; }
  echo "$l1 $b1 $m1"
  echo "$l2 $b2 $m2"
  echo "  $l1: $(spread "${t1[@]}") s; $l2: $(spread "${t2[@]}") s; load $(cut -d' ' -f1 /proc/loadavg)" >&2
}

rows=()
rows+=("$(measure quillarde-gen "$work/out-gen.txt" "$gen" --base "$base" --placeholder NOMREP \
  --list "$work/values.txt" --quiet)")
rows+=("$(measure "awk, template in" "$work/out-awk.txt" awk -v p0="${pieces[0]}" -v p1="${pieces[1]}" \
  -v p2="${pieces[2]}" -v p3="${pieces[3]}" -v p4="${pieces[4]}" \
  'BEGIN { RS = "\r\n" } { printf "%s%s%s%s%s%s%s%s%s\r\n", p0, $0, p1, $0, p2, $0, p3, $0, p4 }' \
  "$work/values.txt")")
rows+=("$(measure sed "$work/out-sed.txt" sed -e 's/\r$//' -e "s/.*/${sedtext}\\r/" "$work/values.txt")")
# The gigabytes the rows above wrote are flushed first, so that their write-back does not fall
# on the dry runs' few tenths of a second.
sync
dry=("$gen" --base "$base" --placeholder NOMREP --list "$work/values.txt" --dry-run --quiet)
dryAwk=(awk 'BEGIN { RS = "\r\n" } { print $0 "\t4" }' "$work/values.txt")
mapfile -t dryRows < <(alternate 7 "quillarde-gen --dry-run" "$work/dry-gen.txt" dry \
  "awk, value and count" "$work/dry-awk.txt" dryAwk)
rows+=("${dryRows[@]}")

for peer in awk sed; do
  cmp -s "$work/out-gen.txt" "$work/out-$peer.txt" || echo "  (quillarde-gen output differs from $peer's!)"
done
printf '%-26s %9s %11s %10s\n' "$n values x 1 KB" "seconds" "peak (MB)" "x ours"
ours=$(echo "${rows[0]}" | awk '{ print $2 }')
dry=$(echo "${rows[3]}" | awk '{ print $4 }')
for i in "${!rows[@]}"; do
  row=${rows[$i]}
  label=${row% * *}
  read -r s m <<< "${row##"$label" }"
  ref=$([ "$i" -ge 3 ] && echo "$(echo "${rows[3]}" | awk '{ print $(NF-1) }')" || echo "$ours")
  printf '%-26s %9s %11.1f %10.2f\n' "$label" "$s" "$(awk -v k="$m" 'BEGIN { print k / 1024 }')" \
    "$(awk -v a="$s" -v b="$ref" 'BEGIN { print a / b }')"
done
echo "output: $(wc -c < "$work/out-gen.txt") bytes; goals: awk and sed at least 1.5 x ours, dry run faster than awk"
