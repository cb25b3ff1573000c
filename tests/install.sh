#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the tree, validates the desktop entry and
# the AppStream metadata, and starts the installed program.
set -euo pipefail
build=$1
source=$2
id=fr.quillarde.Quillarde
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
  bin/Quillarde
  bin/quillarde-gen
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/icons/hicolor/48x48/apps/$id.png
  share/icons/hicolor/256x256/apps/$id.png
  share/man/man1/quillarde-gen.1.gz
  share/man/man1/Quillarde.1.gz
  share/bash-completion/completions/quillarde-gen
  share/doc/quillarde/copyright
  share/doc/quillarde/changelog.gz
)
# The help guide and its pictures, whatever the help folder holds.
if [ -d "$source/resources/help" ]; then
  while IFS= read -r f; do expected+=("share/quillarde/${f#"$source/resources/help/"}"); done \
    < <(find "$source/resources/help" -type f)
fi
for f in "${expected[@]}"; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
[ -x "$prefix/bin/Quillarde" ] || fail "bin/Quillarde is not executable"

# A PNG holds its width and height as big-endian numbers at bytes 16 to 23.
for size in 48 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
  dims=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')
  [ "$dims" = "$(printf '0 0 %d %d 0 0 %d %d' $((size / 256)) $((size % 256)) $((size / 256)) $((size % 256)))" ] \
    || fail "$png is not ${size}x${size} ($dims)"
done

# Hints are not failures; errors and warnings are, and desktop-file-validate prints only those.
out=$(desktop-file-validate "$prefix/share/applications/$id.desktop" 2>&1) || fail "desktop entry invalid: $out"
[ -z "$(grep -v 'hint:' <<<"$out")" ] || fail "desktop entry: $out"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml" \
  || fail "AppStream metadata invalid"
# No screenshot that a test took, and no address that does not exist.
[ ! -e "$prefix/share/quillarde/captures" ] || fail "test screenshots installed"
! grep -q '<screenshot' "$prefix/share/metainfo/$id.metainfo.xml" || fail "screenshot addresses"

# The manual pages format without a warning.
for page in quillarde-gen Quillarde; do
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$out" ] || fail "manual page $page: $out"
done
# No line of a manual page, at any width, ends on an opening guillemet or starts with a closing one.
for page in quillarde-gen Quillarde; do
  for width in 40 50 60 70 80 100; do
    broken=$(LC_ALL=C.UTF-8 MANWIDTH=$width man -E UTF-8 -l "$prefix/share/man/man1/$page.1.gz" 2>/dev/null |
      grep -E '«[[:space:]]*$|^[[:space:]]*»' || true)
    [ -z "$broken" ] || fail "manual page $page, width $width, guillemet alone: $broken"
  done
done
# Every option of the help is in the manual page.
# The page is read once: grep -q leaving a pipe early would fail the pipeline (pipefail).
manual=$(zcat "$prefix/share/man/man1/quillarde-gen.1.gz" | sed 's/\\-/-/g')
for option in $("$prefix/bin/quillarde-gen" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "fB$option" <<<"$manual" || fail "manual page lacks $option"
done

# The Debian package, as lintian judges it, pedantic tags included; errors and warnings fail.
deb_dir=$prefix/deb
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$deb_dir" >/dev/null || fail "cpack"
deb=$(ls "$deb_dir"/quillarde_*.deb)
contents=$(dpkg-deb -c "$deb")
! grep -q 'captures' <<<"$contents" || fail "test screenshots in the package"
out=$(lintian --pedantic --info --fail-on error,warning "$deb" 2>&1) || fail "lintian: $out"
grep -v 'running with root privileges' <<<"$out" || true
grep -q '^StartupWMClass=Quillarde$' "$prefix/share/applications/$id.desktop" || fail "StartupWMClass"
grep -q "^Icon=$id\$" "$prefix/share/applications/$id.desktop" || fail "Icon"

[ "$("$prefix/bin/quillarde-gen" --version | head -n 1)" = "quillarde-gen (Quillarde) $(sed -n 's/^project(Quillarde VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")" ] \
  || fail "quillarde-gen --version"

# The installed program comes up and closes cleanly from its new place.
"$source/tests/smoke.sh" "$prefix/bin/Quillarde"
echo "install: tree, entry, metadata and program are fine"
