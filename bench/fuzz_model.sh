#!/usr/bin/env bash
# Builds the model and motion file fuzzer with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# files that the fuzzer writes itself with the model tests' builder: a model
# file with a switch tree, model data with and without names, a 256-node tree,
# and motion sets with every clip layout.
#   bench/fuzz_model.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_model

corpus="$build_dir/model_corpus"
mkdir -p "$corpus"
"$build_dir/bench/qvr1_fuzz_model" -runs=0 --write-seeds="$corpus"
exec "$build_dir/bench/qvr1_fuzz_model" -max_total_time="$seconds" -max_len=65537 -artifact_prefix="$build_dir/" "$corpus" "$@"
