#!/usr/bin/env bash
# Builds the movie header fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on header
# sectors of both generations that the fuzzer writes itself with the tests'
# header writer.
#   bench/fuzz_movie_header.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_movie_header

corpus="$build_dir/movie_header_corpus"
mkdir -p "$corpus"
"$build_dir/bench/qvr1_fuzz_movie_header" -runs=0 --write-seeds="$corpus"
exec "$build_dir/bench/qvr1_fuzz_movie_header" -max_total_time="$seconds" -max_len=2102 -artifact_prefix="$build_dir/" "$corpus" "$@"
