#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that the installed `vellora`
# answers by itself and finds the window program installed beside it.
set -uo pipefail
build_dir=$1
work=$(mktemp -d)
trap '[ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
failures=0

check() { # description, condition...
  local what=$1; shift
  if "$@"; then echo "PASS: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}

cmake --install "$build_dir" --prefix "$work/prefix" >"$work/install.log" 2>&1
check "installs" [ $? -eq 0 ]
bin=$work/prefix/bin
check "the window program beside vellora" [ -x "$bin/vellora-window" ]
check "the remote-control program beside vellora" bash -c "'$bin/vellora' --action list | grep -qx start"
check "the help pages beside vellora" [ -f "$bin/help/pause-symbols.html" ]
check "vellora answers --version" bash -c "'$bin/vellora' --version | grep -q '^Vellora '"

# The window: `vellora` replaces itself by the installed window program, which writes
# its settings into the data directory and ends on SIGTERM.
data=$work/data
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$bin/vellora" --data-dir "$data" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 300); do [ -e "$data/ini.ini" ] && break; kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
check "the window program runs" [ "$(readlink "/proc/$pid/exe")" = "$bin/vellora-window" ]
kill -TERM "$pid"
wait "$pid"; status=$?
pid=
check "ends with status 0 on SIGTERM" [ "$status" -eq 0 ]
check "settings written into the data directory" [ -s "$data/ini.ini" ]

[ "$failures" -eq 0 ]
