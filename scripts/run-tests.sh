#!/usr/bin/env bash
# Builds everything and runs every test.
#
#   bash scripts/run-tests.sh              in build/, the program's own build
#   bash scripts/run-tests.sh --sanitize   in build-sanitize/, a Debug build with
#                                          AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
"")
    dir=build
    BUILD_DIR=$dir bash scripts/build.sh
    ;;
--sanitize)
    dir=build-sanitize
    BUILD_DIR=$dir bash scripts/build.sh -DCMAKE_BUILD_TYPE=Debug -DDRIVE_SANITIZE=ON
    ;;
*)
    echo "usage: bash scripts/run-tests.sh [--sanitize]" >&2
    exit 2
    ;;
esac
cd "$dir"
# Each test's limit is its TIMEOUT property (tests/CMakeLists.txt).
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
