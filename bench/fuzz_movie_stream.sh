#!/usr/bin/env bash
# Builds the movie stream fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on system
# streams: the header analysis and its packet dispatch into the video, audio
# and private slots. Seeds: small streams that ffmpeg muxes.
#   bench/fuzz_movie_stream.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_movie_stream

corpus="$build_dir/movie_stream_corpus"
mkdir -p "$corpus"
if [ ! -e "$corpus/seed_0" ]; then
  for options in 0 7; do
    clip="$corpus/clip.mpg"
    ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=25 -f lavfi -i sine=sample_rate=22050 -t 0.4 \
      -c:v mpeg1video -c:a mp2 -f mpeg "$clip"
    { printf "\\x$(printf %02x "$options")\\x00"; cat "$clip"; } >"$corpus/seed_$options"
    rm -f "$clip"
  done
fi
exec "$build_dir/bench/qvr1_fuzz_movie_stream" -max_total_time="$seconds" -max_len=65536 -artifact_prefix="$build_dir/" "$corpus" "$@"
