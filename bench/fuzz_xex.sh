#!/usr/bin/env bash
# Builds the container fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# containers from the test writer, one per storage form, plain and encrypted.
#   bench/fuzz_xex.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_xex qvr1_xex_seed_writer

corpus="$build_dir/xex_corpus"
"$build_dir/tests/rex/loader/qvr1_xex_seed_writer" "$corpus"
exec "$build_dir/bench/qvr1_fuzz_xex" -max_total_time="$seconds" -max_len=200000 -artifact_prefix="$build_dir/" "$corpus" "$@"
