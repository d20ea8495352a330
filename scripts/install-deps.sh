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

# sudo drops the environment: DEBIAN_FRONTEND goes through "env" so no prompt waits.
AS_ROOT=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  root_hint="as root: apt-get install --no-install-recommends ${missing[*]}"
  if ! command -v sudo >/dev/null; then
    echo "install-deps: missing packages and no sudo; run $root_hint" >&2
    exit 1
  fi
  # -n: fail at once instead of asking where nobody can answer, then ask when a terminal can.
  if ! sudo -n true 2>/dev/null && { [ ! -t 0 ] || ! sudo -v; }; then
    echo "install-deps: missing packages and no sudo rights for $(id -un); run $root_hint" >&2
    exit 1
  fi
  AS_ROOT=(sudo "${AS_ROOT[@]}")
fi
"${AS_ROOT[@]}" apt-get update -qq
"${AS_ROOT[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
