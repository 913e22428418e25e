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
    cat >&2 <<'TEXT'
No display found (neither DISPLAY nor WAYLAND_DISPLAY is set).
The program now runs on a virtual display (Xvfb): its window cannot be seen
here, and its log lines follow below.
  To see the window: bash scripts/screenshot.sh saves a picture of it,
                     connected to the simulated drive, as docs/screenshot.png.
  To stop it:        press Ctrl+C.
TEXT
    exec xvfb-run -a build/bin/drivetool "$@"
fi
exec build/bin/drivetool "$@"
