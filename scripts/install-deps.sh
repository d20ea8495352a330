#!/usr/bin/env bash
# Installs the Debian 12 packages Vellora builds, runs and tests with.
# Silent when everything is already present.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev libxkbcommon-dev qt6-qpa-plugins
  libespeak-ng-dev espeak-ng-data espeak-ng
  libsdl2-dev libsndfile1-dev
  xvfb xauth xdotool pulseaudio pulseaudio-utils
  fonts-noto-cjk qt6-translations-l10n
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
