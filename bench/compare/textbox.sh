#!/usr/bin/env bash
# Positions in a 100 MB text box against a scan from the start of its document.
set -euo pipefail
build=${QUILLARDE_BUILD:?}
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$build/bench-big/xdg}"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
"$build/bench/bench_TextBoxPositions" 100
