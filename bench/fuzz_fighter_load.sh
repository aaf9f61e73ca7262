#!/usr/bin/env bash
# Builds the fighter loading fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# inputs that the fuzzer writes itself from the test game data's stored
# fighter files: characters 0, 4 (variant 1) and 21, each file cut short, and
# no motion table.
#   bench/fuzz_fighter_load.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_fighter_load

corpus="$build_dir/fighter_load_corpus"
mkdir -p "$corpus"
"$build_dir/bench/qvr1_fuzz_fighter_load" -runs=0 --write-seeds="$corpus"
exec "$build_dir/bench/qvr1_fuzz_fighter_load" -max_total_time="$seconds" -max_len=262144 \
  -artifact_prefix="$build_dir/fighter_load_" "$corpus" "$@"
