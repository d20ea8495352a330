#!/usr/bin/env bash
# Runs scripts/install-deps.sh and scripts/headless-env.sh with a PATH of stand-ins
# and checks what each branch says and does.
set -uo pipefail
source_dir=$1
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
failures=0

check() { # description, condition...
  local what=$1; shift
  if "$@"; then echo "PASS: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}

# A bin folder holding only the real tools the scripts need, plus the stand-ins given.
make_bin() {
  local bin=$work/$1; shift
  rm -rf "$bin"; mkdir -p "$bin"
  for tool in bash env grep cat tail mktemp rm mkdir seq sleep kill true "$@"; do
    ln -s "$(type -P "$tool")" "$bin/$tool"
  done
  echo "$bin"
}
stand_in() { # bin, name, body
  printf '#!/bin/bash\n%s\n' "$3" >"$1/$2"
  chmod +x "$1/$2"
}

# --- install-deps.sh as a user, with one package missing ---
user_bin() {
  local bin; bin=$(make_bin "$1")
  stand_in "$bin" id 'case "$1" in -u) echo 1000;; -un) echo alice;; *) echo "uid=1000(alice)";; esac'
  stand_in "$bin" dpkg-query 'echo "deinstall ok config-files"'
  stand_in "$bin" apt-get "echo \"DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-} \$*\" >>$work/apt.log"
  echo "$bin"
}
run_install() { PATH=$1 bash "$source_dir/scripts/install-deps.sh" </dev/null >"$work/out" 2>"$work/err"; }
lines() { [ "$(wc -l <"$2")" -eq "$1" ]; }

bin=$(user_bin nosudo)
rm -f "$work/apt.log"
run_install "$bin"; status=$?
check "no sudo: fails" [ "$status" -ne 0 ]
check "no sudo: one line naming what to run as root" bash -c "[ \$(wc -l <'$work/err') -eq 1 ] && grep -q 'no sudo; run as root: apt-get install' '$work/err'"
check "no sudo: apt-get not run" [ ! -e "$work/apt.log" ]

bin=$(user_bin norights)
stand_in "$bin" sudo "echo \"sudo \$*\" >>$work/sudo.log; exit 1"
rm -f "$work/apt.log" "$work/sudo.log"
run_install "$bin"; status=$?
check "no sudo rights: fails" [ "$status" -ne 0 ]
check "no sudo rights: one line naming what to run as root" bash -c "[ \$(wc -l <'$work/err') -eq 1 ] && grep -q 'no sudo rights for alice; run as root: apt-get install' '$work/err'"
check "no sudo rights: asked without a prompt" grep -qx 'sudo -n true' "$work/sudo.log"
check "no sudo rights: apt-get not run" [ ! -e "$work/apt.log" ]

bin=$(user_bin withsudo)
stand_in "$bin" sudo '[ "$1" = -n ] && shift; exec "$@"'
rm -f "$work/apt.log"
run_install "$bin"; status=$?
check "sudo: succeeds" [ "$status" -eq 0 ]
check "sudo: apt-get runs noninteractive" bash -c "[ \$(grep -c '^DEBIAN_FRONTEND=noninteractive ' '$work/apt.log') -eq 2 ]"
check "sudo: installs the missing packages" grep -q 'install -y -qq --no-install-recommends cmake' "$work/apt.log"

# --- headless-env.sh without the X server or the sound server ---
run_headless() { PATH=$1 bash "$source_dir/scripts/headless-env.sh" touch "$work/ran" >"$work/out" 2>"$work/err"; }

bin=$(make_bin nox touch)
rm -f "$work/ran"
run_headless "$bin"; status=$?
check "no Xvfb: fails with one line" bash -c "[ $status -ne 0 ] && [ \$(wc -l <'$work/err') -eq 1 ] && grep -q 'Xvfb is not installed' '$work/err'"
check "no Xvfb: the command does not run" [ ! -e "$work/ran" ]

bin=$(make_bin deadx touch)
stand_in "$bin" Xvfb 'echo "cannot open display" >&2; exit 1'
run_headless "$bin"; status=$?
check "Xvfb dying: fails with one line" bash -c "[ $status -ne 0 ] && [ \$(wc -l <'$work/err') -eq 1 ] && grep -q 'Xvfb did not start' '$work/err'"
check "Xvfb dying: the command does not run" [ ! -e "$work/ran" ]

if command -v Xvfb >/dev/null; then
  bin=$(make_bin nopulse touch Xvfb)
  run_headless "$bin"; status=$?
  check "no pulseaudio: fails with one line" bash -c "[ $status -ne 0 ] && [ \$(wc -l <'$work/err') -eq 1 ] && grep -q 'pulseaudio is not installed' '$work/err'"
  check "no pulseaudio: the command does not run" [ ! -e "$work/ran" ]
fi

if command -v Xvfb >/dev/null && command -v pulseaudio >/dev/null; then
  bin=$(make_bin nobus touch Xvfb pulseaudio)
  run_headless "$bin"; status=$?
  check "no dbus-daemon: fails with one line" bash -c "[ $status -ne 0 ] && [ \$(wc -l <'$work/err') -eq 1 ] && grep -q 'dbus-daemon is not installed' '$work/err'"
  check "no dbus-daemon: the command does not run" [ ! -e "$work/ran" ]
  bin=$(make_bin withbus touch Xvfb pulseaudio dbus-daemon)
  stand_in "$bin" bus-address 'echo "$DBUS_SESSION_BUS_ADDRESS" >'"$work/address"
  run_headless_command() { PATH=$1 bash "$source_dir/scripts/headless-env.sh" bus-address >"$work/out" 2>"$work/err"; }
  run_headless_command "$bin"; status=$?
  check "private bus: the command runs on it" bash -c "[ $status -eq 0 ] && grep -q '^unix:' '$work/address'"
fi

[ "$failures" -eq 0 ]
