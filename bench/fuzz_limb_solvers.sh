#!/usr/bin/env bash
# Builds the fuzzer of the fighters' limb tools over loaded model hierarchies
# with clang (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs it for a while on seed files that the fuzzer writes
# itself with the model tests' builder: an arm of two joints with a target
# within its reach (the upper turn kept) and one far out of it (shared out).
#   bench/fuzz_limb_solvers.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_limb_solvers

corpus="$build_dir/limb_solvers_corpus"
mkdir -p "$corpus"
"$build_dir/bench/qvr1_fuzz_limb_solvers" -runs=0 --write-seeds="$corpus"
exec "$build_dir/bench/qvr1_fuzz_limb_solvers" -max_total_time="$seconds" -max_len=65549 -artifact_prefix="$build_dir/" "$corpus" "$@"
