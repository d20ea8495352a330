#!/usr/bin/env bash
# Starts a private X server and a PulseAudio null sink for the tests that need them,
# runs the given command inside, and stops both afterwards.
set -uo pipefail

workdir=$(mktemp -d)
cleanup() {
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "${PULSE_RUNTIME_PATH:-}" ] && pulseaudio --kill 2>/dev/null
  rm -rf "$workdir"
}
trap cleanup EXIT

display=""
for n in $(seq 90 120); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
if [ -n "$display" ] && command -v Xvfb >/dev/null; then
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$workdir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
  export DISPLAY="$display"
fi

if command -v pulseaudio >/dev/null; then
  export PULSE_RUNTIME_PATH="$workdir/pulse"
  mkdir -p "$PULSE_RUNTIME_PATH"
  pulseaudio --daemonize=yes -n --exit-idle-time=-1 --system=false \
    -L module-native-protocol-unix -L "module-null-sink sink_name=testsink" >/dev/null 2>&1 || true
fi

"$@"
