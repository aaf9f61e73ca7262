#!/usr/bin/env bash
# Builds the texture binding fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# files that the fuzzer writes itself: the test support's texture package with
# indexes inside, at and past its ends, and with the smallest first index.
#   bench/fuzz_texture_set_bind.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_texture_set_bind

corpus="$build_dir/texture_set_bind_corpus"
mkdir -p "$corpus"
"$build_dir/bench/qvr1_fuzz_texture_set_bind" -runs=0 --write-seeds="$corpus"
exec "$build_dir/bench/qvr1_fuzz_texture_set_bind" -max_total_time="$seconds" -max_len=4128 -artifact_prefix="$build_dir/" "$corpus" "$@"
