#!/usr/bin/env bash
# Installs what building, running and testing need, on Debian 12 as root.
set -euo pipefail
# qttranslations5-l10n: Qt's own catalogues, so that Qt's buttons and file
# dialogs read Chinese in the Chinese interface.
PACKAGES=(cmake g++ make pkg-config qtbase5-dev libqt5serialport5-dev qttools5-dev
          qttools5-dev-tools qttranslations5-l10n libmodbus-dev xvfb xauth fonts-wqy-microhei
          xdotool x11-apps netpbm)
missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
