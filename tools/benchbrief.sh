#!/usr/bin/env bash
# Runs each benchmark given briefly, a few side by side (the first argument: how many), each into a log beside
# it; fails when one crashes, fails its premise or overruns, and shows that one's log.
set -uo pipefail
width=$1
shift

one() {
  local bench=$1 log
  log="$(dirname "$bench")/$(basename "$bench").log"
  if ! timeout 300 "$bench" --benchmark_min_time=0.01 > "$log" 2>&1 || grep -q "ERROR OCCURRED" "$log"; then
    cat "$log"
    echo "$bench failed"
    return 1
  fi
}

status=0
running=0
for bench in "$@"; do
  if [ "$running" -ge "$width" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  one "$bench" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
