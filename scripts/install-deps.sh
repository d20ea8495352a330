#!/usr/bin/env bash
# Installs the Debian 12 packages Vellora builds, runs and tests with.
# Silent when everything is already present.
set -euo pipefail

PACKAGES=(
  # Build: the CMake presets use Ninja; pkg-config finds espeak-ng and SDL2.
  cmake ninja-build g++ pkg-config
  # Qt 6 Core, Gui, Widgets, DBus and Test, with moc (it pulls in the OpenGL headers Qt's
  # CMake files ask for and the platform plugins, offscreen among them).
  qt6-base-dev qt6-base-dev-tools
  # Speech: the library, its voices, and the command-line program a test compares with.
  libespeak-ng-dev espeak-ng-data espeak-ng
  # Sound output.
  libsdl2-dev
  # Music files: libsndfile decodes WAV, FLAC, Ogg/Vorbis and MP3; libsamplerate brings
  # other rates to the mixer's 44.1 kHz, and recordings down to lower rates without
  # folding anything down.
  libsndfile1-dev libsamplerate0-dev
  # MP3 files: the LAME encoder, run as a program (a "lame" in the data directory
  # wins), which also decodes MP3 for the tests.
  lame
  # Simplified to traditional Chinese (with its conversion tables).
  libopencc-dev
  # Chinese fonts, so that a fresh desktop shows the program's texts: serif and sans
  # faces that the Windows names 宋体 and 黑体 map to.
  fonts-noto-cjk
  # Qt's own dialogs and buttons in Chinese.
  qt6-translations-l10n
  # Global hotkeys: key grabs over XCB, key names to key codes through xkbcommon's
  # reading of the server's keyboard map.
  libxcb1-dev libxkbcommon-dev libxkbcommon-x11-dev
  # Mouse buttons anywhere on the screen for the follow pad: XInput2 raw events over XCB.
  libxcb-xinput-dev
  # The headless test environment: an X server and a PulseAudio null sink recorded
  # with parec.
  xvfb pulseaudio pulseaudio-utils
  # Key presses sent to that X server by the hotkey tests.
  xdotool
  # Another program holding the PRIMARY selection in the selection tests, large enough
  # to be sent in pieces.
  xclip
  # A private session bus for the remote-control tests (dbus-daemon, dbus-run-session).
  dbus-daemon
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
