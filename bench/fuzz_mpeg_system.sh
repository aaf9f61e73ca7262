#!/usr/bin/env bash
# Builds the system-stream demultiplexer fuzzer with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it
# for a while on seed streams that ffmpeg muxes, MPEG-1 and MPEG-2 packs, each
# parsed whole and in windows of 7 and 64 bytes.
#   bench/fuzz_mpeg_system.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_mpeg_system

corpus="$build_dir/mpeg_system_corpus"
mkdir -p "$corpus"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for form in "mpeg -muxrate 1400000" "mpeg -muxrate 4000000" "vob"; do
  ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=160x120:rate=25 \
    -f lavfi -i sine=frequency=440:sample_rate=22050 -t 0.3 -c:v mpeg1video -bf 2 -g 6 -c:a mp2 \
    -f $form "$work/clip.mpg"
  for window in 0 7 64; do
    { printf "\\x$(printf %02x $window)"; cat "$work/clip.mpg"; } > "$corpus/${form// /_}_$window"
  done
done
# exec ends this shell without its exit trap: the seeds' work folder goes first.
rm -rf "$work"
trap - EXIT
exec "$build_dir/bench/qvr1_fuzz_mpeg_system" -max_total_time="$seconds" -max_len=100000 -artifact_prefix="$build_dir/" "$corpus" "$@"
