#!/usr/bin/env bash
# Builds Vellora and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
./scripts/headless-env.sh ctest --preset default "$@"
