#!/usr/bin/env bash
# Builds the shape file and object set fuzzer with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it
# for a while on seed files that the fuzzer writes itself: the test support's
# shape file naming textures inside and outside its package, in each mode.
#   bench/fuzz_object_set.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_object_set

corpus="$build_dir/object_set_corpus"
mkdir -p "$corpus"
"$build_dir/bench/qvr1_fuzz_object_set" -runs=0 --write-seeds="$corpus"
exec "$build_dir/bench/qvr1_fuzz_object_set" -max_total_time="$seconds" -max_len=4108 -artifact_prefix="$build_dir/" "$corpus" "$@"
