#!/usr/bin/env bash
# Configures and builds the tree in build/ (Ninja, parallel). Extra arguments go to CMake's configure step.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${QVR1_BUILD_DIR:-"$root/build"}
cmake -S "$root" -B "$build_dir" -G Ninja "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
