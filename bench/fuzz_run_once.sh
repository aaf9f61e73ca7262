#!/usr/bin/env bash
# Builds the RunOnce preparation fuzzer with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# files that the fuzzer writes itself with the test support's relocatable
# files: nested model files, a model file with a node chain, model data with
# and without a mesh, a texture package, the entry and camera files and a
# shape file.
#   bench/fuzz_run_once.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_run_once

corpus="$build_dir/run_once_corpus"
mkdir -p "$corpus"
"$build_dir/bench/qvr1_fuzz_run_once" -runs=0 --write-seeds="$corpus"
exec "$build_dir/bench/qvr1_fuzz_run_once" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build_dir/" "$corpus" "$@"
