#!/usr/bin/env bash
# Installs the Debian 12 packages Vellora builds, runs and tests with.
# Silent when everything is already present.
set -euo pipefail

PACKAGES=(
  # Build: the CMake presets use Ninja; pkg-config finds espeak-ng and SDL2.
  cmake ninja-build g++ pkg-config
  # Qt 6 Core, Gui, Widgets and Test, with moc (it pulls in the OpenGL headers Qt's
  # CMake files ask for and the platform plugins, offscreen among them).
  qt6-base-dev qt6-base-dev-tools
  # Speech: the library, its voices, and the command-line program a test compares with.
  libespeak-ng-dev espeak-ng-data espeak-ng
  # Sound output.
  libsdl2-dev
  # A Chinese font, so that a fresh desktop shows the program's texts (WenQuanYi Zen
  # Hei: about a fifth of the installed size of Noto CJK).
  fonts-wqy-zenhei
  # The headless test environment: an X server and a PulseAudio null sink recorded
  # with parec.
  xvfb pulseaudio pulseaudio-utils
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
