#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/, with the fuzz scripts' compiler and
# flags (bench/fuzz_build.sh), and runs every fuzz script for a few seconds on
# its seeds, in parallel (the tests Fuzz.<script> of that build): a fuzz target
# that no longer builds there, or that fails in its seconds, fails the run.
# CI runs it after the suite (.ci/run). Prints the build and fuzzing times.
#   bench/fuzz_all.sh [seconds=5]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
seconds=${1:-5}

TIMEFORMAT='fuzz build time: %0R s wall, %0U s user + %0S s system CPU'
time build_fuzz_targets qvr1_fuzz_targets
built=$SECONDS
# A fuzz target keeps its fixture to the end, and with it the temporary folders the
# fixture made: they go in a folder of the run's own, removed when it ends.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
TMPDIR="$scratch" QVR1_FUZZ_SECONDS=$seconds ctest --test-dir "$build_dir" -R '^Fuzz\.' --output-on-failure \
  --parallel "${QVR1_JOBS:-$(nproc)}" || status=$?
echo "fuzz time: $((SECONDS - built)) s"
exit "$status"
