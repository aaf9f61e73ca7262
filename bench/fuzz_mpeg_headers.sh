#!/usr/bin/env bash
# Builds the video header fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# elementary streams that ffmpeg makes: MPEG-1 with I pictures only, with P
# and B pictures, with custom matrices, and an MPEG-2 stream.
#   bench/fuzz_mpeg_headers.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_mpeg_headers

corpus="$build_dir/mpeg_headers_corpus"
mkdir -p "$corpus"
matrix=$(python3 -c "print(','.join(str(8 if i == 0 else 16 + i % 40) for i in range(64)))")
make_seed() {
  ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=160x120:rate=25 -t 0.3 "$@"
}
make_seed -c:v mpeg1video -g 1 -f mpeg1video "$corpus/intra.m1v"
make_seed -c:v mpeg1video -g 6 -bf 2 -f mpeg1video "$corpus/ipb.m1v"
make_seed -c:v mpeg1video -g 6 -intra_matrix "$matrix" -inter_matrix "$matrix" -f mpeg1video "$corpus/matrices.m1v"
make_seed -c:v mpeg2video -f mpeg2video "$corpus/mpeg2.m2v"
exec "$build_dir/bench/qvr1_fuzz_mpeg_headers" -max_total_time="$seconds" -max_len=100000 -artifact_prefix="$build_dir/" "$corpus" "$@"
