#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs every test.
# NUVELA_BUILD_DIR picks the build folder (default build); extra arguments go to CMake
# (e.g. -DNUVELA_SANITIZE=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR="${NUVELA_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$BUILD_DIR"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 300
