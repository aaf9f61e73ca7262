#!/usr/bin/env bash
# Builds the movie layer's fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# movies: video streams that ffmpeg makes (I pictures only, P and B pictures,
# several slices), each muxed by the fuzzer behind a movie header, and as a
# header naming a larger picture, a movie cut in half and packets of another
# stream id.
#   bench/fuzz_movie_layer.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_movie_layer

corpus="$build_dir/movie_layer_corpus"
mkdir -p "$corpus"
make_video() {
  local name=$1
  shift
  ffmpeg -nostdin -loglevel error -y -f lavfi -i "testsrc=size=160x112:rate=25" -t 0.3 -c:v mpeg1video "$@" \
    -f mpeg1video "$corpus/$name.m1v"
}
make_video intra -g 1
make_video ipb -g 6 -bf 2
make_video slices -g 6 -bf 2 -slices 4
"$build_dir/bench/qvr1_fuzz_movie_layer" -runs=0 --write-seeds="$corpus"
exec "$build_dir/bench/qvr1_fuzz_movie_layer" -max_total_time="$seconds" -max_len=65536 \
  -artifact_prefix="$build_dir/movie_layer_" "$corpus" "$@"
