#!/usr/bin/env bash
# The list builder through the windows over a tree of 900,000 files: how long the window stays
# frozen (the longest gap between two passes of its event loop) during the walk, after the walk
# ends, and after "Arrêter" pressed 2 s into a second run. The aim: no gap over 1.5 s.
set -euo pipefail
build=${QUILLARDE_BUILD:?}
root=${QUILLARDE_ROOT:?}
tree=$(QUILLARDE_TREE_TOPS=90 bash "$root/bench/make-tree.sh")
env -u LC_ALL LC_COLLATE=fr_FR.UTF-8 QT_QPA_PLATFORM=offscreen "$build/bench/bench_ListBuildWindow" "$tree" 2 2>/dev/null
