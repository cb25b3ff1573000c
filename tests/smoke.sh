#!/usr/bin/env bash
# Starts the real executable, checks that it is still up after a moment, asks it to close
# (SIGTERM, as a session logout does) and expects a clean exit.
set -u
exe=$1
# Its snapshots of unsaved texts go to a folder of its own.
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
XDG_STATE_HOME=$state QT_QPA_PLATFORM=offscreen "$exe" &
pid=$!
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"; echo "smoke: the program ended by itself (exit $?)"; exit 1
fi
kill -TERM "$pid"
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"; echo "smoke: the program did not close"; exit 1
fi
wait "$pid"; rc=$?
[ "$rc" -eq 0 ] || { echo "smoke: exit code $rc"; exit 1; }
echo "smoke: started and closed cleanly"
