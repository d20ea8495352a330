#!/usr/bin/env bash
# Pause accuracy, sentence gaps and dropouts of reading aloud, at low load and with
# one core kept busy. Needs the build configured with -DVELLORA_BUILD_BENCH=ON and
# the reading_timing target built:
#   ninja -C build reading_timing && bench/reading_timing.sh [build]
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
program="$build/bench/reading_timing"
[ -x "$program" ] || { echo "build $program first" >&2; exit 1; }

busy_pid=""
stop_busy() { [ -n "$busy_pid" ] && kill "$busy_pid" 2>/dev/null; busy_pid=""; }
trap stop_busy EXIT

measure() {
  for load in low busy; do
    if [ "$load" = busy ]; then
      bash -c 'while :; do :; done' &
      busy_pid=$!
    fi
    echo "== $1, $load load (load average $(cut -d' ' -f1 /proc/loadavg))"
    "$here/scripts/headless-env.sh" "$program" "$1"
    stop_busy
  done
}

for what in ${MEASURES:-pauses gaps dropouts}; do
  measure "$what"
done
