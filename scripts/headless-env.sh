#!/usr/bin/env bash
# Starts a private X server, a PulseAudio null sink and a private session bus for the
# tests that need them, runs the given command inside, and stops them afterwards. When either cannot be
# started it says so on stderr and fails: the tests that need them must not pass by
# skipping.
set -uo pipefail

workdir=$(mktemp -d)
cleanup() {
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "${PULSE_RUNTIME_PATH:-}" ] && pulseaudio --kill 2>/dev/null
  [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null
  rm -rf "$workdir"
}
trap cleanup EXIT

fail() {
  echo "headless-env: $*" >&2
  exit 1
}

command -v Xvfb >/dev/null || fail "Xvfb is not installed (package xvfb)"
display=""
for n in $(seq 90 120); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free X display number between :90 and :120"
# -noreset: the server keeps its state when its last client goes, so a test that
# disconnects does not take the keyboard map from under the next one.
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.1; done
if [ ! -e "/tmp/.X11-unix/X${display#:}" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
  fail "Xvfb did not start on $display: $(tail -n 1 "$workdir/xvfb.log")"
fi
export DISPLAY="$display"

command -v pulseaudio >/dev/null || fail "pulseaudio is not installed (package pulseaudio)"
export PULSE_RUNTIME_PATH="$workdir/pulse"
mkdir -p "$PULSE_RUNTIME_PATH"
if ! pulseaudio --daemonize=yes -n --exit-idle-time=-1 --system=false \
    -L module-native-protocol-unix -L "module-null-sink sink_name=testsink" >"$workdir/pulse.log" 2>&1 \
    || [ ! -S "$PULSE_RUNTIME_PATH/native" ]; then
  fail "the PulseAudio null sink did not start: $(tail -n 1 "$workdir/pulse.log")"
fi

# The program claims its name on the session bus and the remote-control tests call it:
# both on a bus of their own, never on the user's.
command -v dbus-daemon >/dev/null || fail "dbus-daemon is not installed (package dbus-daemon)"
bus_info=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>"$workdir/dbus.log") \
  || fail "the private session bus did not start: $(tail -n 1 "$workdir/dbus.log")"
{ read -r bus_address; read -r bus_pid; } <<<"$bus_info"
export DBUS_SESSION_BUS_ADDRESS=$bus_address

"$@"
