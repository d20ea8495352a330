#!/usr/bin/env bash
# Builds Vellora and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
# CI treats warnings as errors; a developer's build only shows them.
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake --preset default -DVELLORA_WERROR=$werror >/dev/null
cmake --build --preset default
./scripts/headless-env.sh ctest --preset default "$@"
