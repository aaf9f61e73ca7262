#!/usr/bin/env bash
# Builds the container fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# containers from the test writer, one per storage form, plain and encrypted.
#   bench/fuzz_xex.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${QVR1_FUZZ_BUILD_DIR:-"$root/build-fuzz"}
seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))

CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target qvr1_fuzz_xex qvr1_xex_seed_writer

corpus="$build_dir/xex_corpus"
"$build_dir/tests/rex/loader/qvr1_xex_seed_writer" "$corpus"
exec "$build_dir/bench/qvr1_fuzz_xex" -max_total_time="$seconds" -max_len=200000 -artifact_prefix="$build_dir/" "$corpus" "$@"
