#!/usr/bin/env bash
# quillarde-gen side by side with what a user would write by hand for the same script: a shell
# `for` loop running sed once per value, and one perl process. 100,000 values of a value list;
# the three outputs must be byte for byte the same. QUILLARDE_CLI_VALUES changes the count.
set -euo pipefail
build=${QUILLARDE_BUILD:?}
work="$build/bench-cli"
mkdir -p "$work"
gen="$build/quillarde-gen"
n=${QUILLARDE_CLI_VALUES:-100000}

printf 'md D:\\copie\\NomRep\r\ncopy C:\\travail\\nomrep\\liste.txt D:\\copie\\NOMREP' > "$work/base.txt"
awk -v n="$n" 'BEGIN { for (i = 1; i <= n; i++) printf "Dossier_%07d\r\n", i }' > "$work/values.txt"

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }

t=$(now)
"$gen" --base "$work/base.txt" --placeholder NOMREP --list "$work/values.txt" \
  --output "$work/out-gen.txt" --quiet
ours=$(since "$t")

t=$(now)
while IFS= read -r v; do
  v=${v%$'\r'}
  sed "s/NOMREP/$v/Ig" "$work/base.txt"; printf '\r\n'
done < "$work/values.txt" > "$work/out-sed.txt"
sedloop=$(since "$t")

t=$(now)
perl -e '
  open my $b, "<:raw", $ARGV[0] or die; my $base = do { local $/; <$b> };
  open my $v, "<:raw", $ARGV[1] or die; local $/ = "\r\n";
  binmode STDOUT;
  while (my $value = <$v>) { chomp $value; (my $copy = $base) =~ s/NOMREP/$value/gi; print $copy, "\r\n" }
' "$work/base.txt" "$work/values.txt" > "$work/out-perl.txt"
perlrun=$(since "$t")

cmp -s "$work/out-gen.txt" "$work/out-sed.txt" || echo "  (quillarde-gen output differs from the sed loop's!)"
cmp -s "$work/out-gen.txt" "$work/out-perl.txt" || echo "  (quillarde-gen output differs from perl's!)"
printf '%-22s %12s %12s %12s %10s %10s\n' "case" "quillarde-gen" "for+sed" "perl" "sed/gen" "perl/gen"
printf '%-22s %11ss %11ss %11ss %9sx %9sx\n' "$n values, 2 lines" "$ours" "$sedloop" "$perlrun" \
  "$(ratio "$sedloop" "$ours")" "$(ratio "$perlrun" "$ours")"
