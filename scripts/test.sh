#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite; prints the build and test times.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${QVR1_BUILD_DIR:-"$root/build"}

"$root/scripts/setup.sh"

# The build's wall time and the CPU time of everything it ran.
TIMEFORMAT='build time: %0R s wall, %0U s user + %0S s system CPU'
time "$root/scripts/build.sh"
built=$SECONDS

# The GL read-back tests fail rather than skip where no EGL context can be made.
export QVR1_REQUIRE_GL=1
status=0
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" || status=$?
echo "test time: $((SECONDS - built)) s"
exit "$status"
