#!/usr/bin/env bash
# The value preview pane of the main window: a value list handed to its box, then the time until
# its rows are on screen (the pane waits for a pause of 0.15 s in typing first) and the longest
# freeze of the window meanwhile, for list sizes up to 100,000.
set -euo pipefail
build=${QUILLARDE_BUILD:?}
export QT_QPA_PLATFORM=offscreen
for n in 1000 10000 100000; do
  "$build/bench/bench_PreviewWindow" "$n"
done
