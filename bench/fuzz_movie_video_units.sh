#!/usr/bin/env bash
# Builds the video unit finder's fuzzer with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on
# MPEG-1 video elementary streams that ffmpeg makes as seeds.
#   bench/fuzz_movie_video_units.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_movie_video_units

corpus="$build_dir/movie_video_units_corpus"
mkdir -p "$corpus"
for seed in "0 1 4" "200 37 12"; do
  read -r start step group <<<"$seed"
  clip="$corpus/clip_$start.m1v"
  ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=30000/1001 -frames:v 8 -c:v mpeg1video -g "$group" \
    -bf 2 -f mpeg1video "$clip"
  { printf "\\x$(printf %02x "$start")\\x$(printf %02x "$step")"; cat "$clip"; } >"$corpus/seed_$start"
  rm "$clip"
done
exec "$build_dir/bench/qvr1_fuzz_movie_video_units" -max_total_time="$seconds" -max_len=65536 \
  -artifact_prefix="$build_dir/" "$corpus" "$@"
