#!/usr/bin/env bash
# Builds the benchmark folder tree: 20,000 folders holding 10 files each (200,000 files), in
# three levels (20 x 10 x 100), under the folder given as argument or, by default,
# $QUILLARDE_BUILD/bench-tree. Idempotent: a finished tree is left as it is. Prints the tree's
# folder on stdout.
set -euo pipefail
tree=${1:-${QUILLARDE_BUILD:?set QUILLARDE_BUILD or pass a folder}/bench-tree}
marker="$tree/.bench-tree-v1"
if [ -e "$marker" ]; then
  echo "$tree"
  exit 0
fi
echo "building $tree (200,000 files in 20,000 folders)..." >&2
mkdir -p "$tree"
cd "$tree"
for top in $(seq -w 0 19); do
  mkdir -p "d$top"/m{0..9}/l{00..99}
  touch "d$top"/m{0..9}/l{00..99}/{readme.txt,notes.txt,data.csv,image.png,report.doc,script.bat,.hidden,archive.tar.gz,Makefile,source.cpp}
done
touch "$marker"
echo "$tree"
