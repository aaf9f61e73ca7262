#!/usr/bin/env bash
# Builds the video picture fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# elementary streams that ffmpeg makes: I pictures only, P and B pictures,
# custom matrices, several slices, still content and a fine quantiser.
#   bench/fuzz_mpeg_video.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_mpeg_video

corpus="$build_dir/mpeg_video_corpus"
mkdir -p "$corpus"
matrix=$(python3 -c "print(','.join(str(8 if i == 0 else 16 + i % 40) for i in range(64)))")
# Seeds of 0.3 s, or 0.12 s for the two that code every picture whole, so that
# each fits the fuzzer's 32 KiB.
make_seed() {
  local source=$1 seconds=$2
  shift 2
  ffmpeg -nostdin -loglevel error -y -f lavfi -i "$source=size=160x112:rate=25" -t "$seconds" -c:v mpeg1video "$@"
}
make_seed testsrc 0.12 -g 1 -f mpeg1video "$corpus/intra.m1v"
make_seed testsrc 0.3 -g 6 -bf 2 -f mpeg1video "$corpus/ipb.m1v"
make_seed testsrc 0.3 -g 6 -bf 2 -intra_matrix "$matrix" -inter_matrix "$matrix" -f mpeg1video "$corpus/matrices.m1v"
make_seed testsrc 0.3 -g 6 -bf 2 -slices 4 -f mpeg1video "$corpus/slices.m1v"
make_seed smptebars 0.3 -g 6 -bf 2 -f mpeg1video "$corpus/still.m1v"
make_seed testsrc2 0.12 -g 1 -qscale:v 1 -f mpeg1video "$corpus/fine.m1v"
# No leak check: each decoding thread keeps the level words of the last block
# matrix and scale it met and makes them anew for another, so nearly every
# input ends with more allocations than frees, and libFuzzer would scan the
# whole process for leaks after it.
exec "$build_dir/bench/qvr1_fuzz_mpeg_video" -max_total_time="$seconds" -max_len=32768 -detect_leaks=0 \
  -artifact_prefix="$build_dir/" "$corpus" "$@"
