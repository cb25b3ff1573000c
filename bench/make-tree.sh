#!/usr/bin/env bash
# Builds the benchmark folder tree: 20,000 folders holding 10 files each (200,000 files), in
# three levels (20 x 10 x 100), under the folder given as argument or, by default,
# $QUILLARDE_BUILD/bench-tree. QUILLARDE_TREE_TOPS sets the number of top folders (90 gives
# 900,000 files; the default folder is then bench-tree-90). Idempotent: a finished tree is left
# as it is. Prints the tree's folder on stdout.
set -euo pipefail
tops=${QUILLARDE_TREE_TOPS:-20}
suffix=$([ "$tops" = 20 ] && echo "" || echo "-$tops")
tree=${1:-${QUILLARDE_BUILD:?set QUILLARDE_BUILD or pass a folder}/bench-tree$suffix}
marker="$tree/.bench-tree-v1"
if [ -e "$marker" ]; then
  echo "$tree"
  exit 0
fi
echo "building $tree ($((tops * 10000)) files in $((tops * 1000)) folders)..." >&2
mkdir -p "$tree"
cd "$tree"
for top in $(seq -w 0 $((tops - 1))); do
  mkdir -p "d$top"/m{0..9}/l{00..99}
  touch "d$top"/m{0..9}/l{00..99}/{readme.txt,notes.txt,data.csv,image.png,report.doc,script.bat,.hidden,archive.tar.gz,Makefile,source.cpp}
done
touch "$marker"
echo "$tree"
