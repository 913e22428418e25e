#!/usr/bin/env bash
# Configures and builds into build/, or into $BUILD_DIR when set (extra
# arguments go to cmake; a -DCMAKE_BUILD_TYPE among them wins).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build}
bash scripts/install-deps.sh
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
