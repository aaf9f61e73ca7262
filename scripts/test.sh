#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite; prints the build and test times.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${QVR1_BUILD_DIR:-"$root/build"}

"$root/scripts/setup.sh"

start=$SECONDS
"$root/scripts/build.sh"
built=$SECONDS
echo "build time: $((built - start)) s"

status=0
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" || status=$?
echo "test time: $((SECONDS - built)) s"
exit "$status"
