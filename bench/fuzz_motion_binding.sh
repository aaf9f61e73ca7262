#!/usr/bin/env bash
# Builds the motion binding fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# files that the fuzzer writes itself with the model tests' builder: a tracked
# model file with named switch nodes and a motion of one track per channel.
#   bench/fuzz_motion_binding.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_motion_binding

corpus="$build_dir/motion_binding_corpus"
mkdir -p "$corpus"
"$build_dir/bench/qvr1_fuzz_motion_binding" -runs=0 --write-seeds="$corpus"
exec "$build_dir/bench/qvr1_fuzz_motion_binding" -max_total_time="$seconds" -max_len=65537 -artifact_prefix="$build_dir/" "$corpus" "$@"
