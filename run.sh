#!/usr/bin/env bash
# Builds Vellora and starts it; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target vellora
exec ./build/src/app/vellora "$@"
