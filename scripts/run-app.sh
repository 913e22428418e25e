#!/usr/bin/env bash
# Builds and starts the program. Without a display it starts under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [[ ! -x build/bin/drivetool ]]; then
    echo "The program is not built yet; the libraries are." >&2
    exit 0
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    exec xvfb-run -a build/bin/drivetool "$@"
fi
exec build/bin/drivetool "$@"
