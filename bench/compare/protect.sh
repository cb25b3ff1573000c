#!/usr/bin/env bash
# Value protection and derived forms against the plain run, quillarde-gen on 1,000,000 values
# of a value list (QUILLARDE_PROTECT_VALUES changes the count), the fastest of three runs each.
# The option off must cost nothing: with QUILLARDE_PREVIOUS_GEN naming an earlier build's
# quillarde-gen, the plain run is timed against it too and the outputs compared byte for byte.
set -euo pipefail
build=${QUILLARDE_BUILD:?}
work="$build/bench-protect"
mkdir -p "$work"
gen="$build/quillarde-gen"
n=${QUILLARDE_PROTECT_VALUES:-1000000}

printf 'md "D:\\copie\\NOMREP~n"\r\ncopy C:\\travail\\nomrep~nx\\liste.txt D:\\copie\\NOMREP~x & echo NOMREP~i6' > "$work/base.txt"
[ -f "$work/values$n.txt" ] || awk -v n="$n" 'BEGIN { for (i = 1; i <= n; i++) printf "R&D_%07d.tar.gz\r\n", i }' > "$work/values$n.txt"

now() { date +%s.%N; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
best() {  # out args...: the fastest of three runs, in seconds
  local out=$1 fastest="" t0 s
  shift
  for _ in 1 2 3; do
    t0=$(now)
    "$@" --base "$work/base.txt" --placeholder NOMREP --list "$work/values$n.txt" --quiet --output "$out"
    s=$(awk -v a="$t0" -v b="$(now)" 'BEGIN { print b - a }')
    if [ -z "$fastest" ] || awk -v a="$s" -v b="$fastest" 'BEGIN { exit !(a < b) }'; then fastest=$s; fi
  done
  echo "$fastest"
}

best "$work/out-plain.txt" "$gen" > /dev/null  # the files into the page cache
plain=$(best "$work/out-plain.txt" "$gen")
printf '%-34s %8s %8s\n' "$n values" "seconds" "/plain"
printf '%-34s %7.3fs %8s\n' "plain (no option)" "$plain" "1.00x"
if [ -n "${QUILLARDE_PREVIOUS_GEN:-}" ]; then
  previous=$(best "$work/out-previous.txt" "$QUILLARDE_PREVIOUS_GEN")
  cmp -s "$work/out-plain.txt" "$work/out-previous.txt" || echo "  (plain output differs from the previous build's!)"
  printf '%-34s %7.3fs %7sx\n' "previous build, plain" "$previous" "$(ratio "$previous" "$plain")"
fi
for options in "--protect none" "--derived" "--protect batch" "--protect sh" "--derived --protect batch"; do
  # shellcheck disable=SC2086
  s=$(best "$work/out-options.txt" "$gen" $options)
  printf '%-34s %7.3fs %7sx\n' "$options" "$s" "$(ratio "$s" "$plain")"
done
cmp -s "$work/out-plain.txt" <("$gen" --base "$work/base.txt" --placeholder NOMREP --list "$work/values$n.txt" --quiet --protect none) \
  || echo "  (--protect none differs from the plain run!)"
