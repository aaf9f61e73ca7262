#!/usr/bin/env bash
# Builds the camera curve file fuzzer with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on
# seed files that the fuzzer writes itself with the model tests' builder: a
# file of one still clip, and one of a moving clip with a view-angle track
# beside a still one.
#   bench/fuzz_camera_curve.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_camera_curve

corpus="$build_dir/camera_curve_corpus"
mkdir -p "$corpus"
"$build_dir/bench/qvr1_fuzz_camera_curve" -runs=0 --write-seeds="$corpus"
exec "$build_dir/bench/qvr1_fuzz_camera_curve" -max_total_time="$seconds" -max_len=16384 -artifact_prefix="$build_dir/" "$corpus" "$@"
