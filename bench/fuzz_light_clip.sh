#!/usr/bin/env bash
# Builds the scene-light clip fuzzer with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on
# seed banks that the fuzzer writes itself with the light clip tests' builder:
# a point clip, a point clip with a falloff track and a directional clip.
#   bench/fuzz_light_clip.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_light_clip

corpus="$build_dir/light_clip_corpus"
mkdir -p "$corpus"
"$build_dir/bench/qvr1_fuzz_light_clip" -runs=0 --write-seeds="$corpus"
exec "$build_dir/bench/qvr1_fuzz_light_clip" -max_total_time="$seconds" -max_len=16385 -artifact_prefix="$build_dir/" "$corpus" "$@"
