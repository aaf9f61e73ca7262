#!/usr/bin/env bash
# Builds the event track playback fuzzer with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it
# for a while on seeds that the fuzzer writes itself with the model tests'
# builders: a camera track and a light track of two entries each.
#   bench/fuzz_event_track_playback.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_event_track_playback

corpus="$build_dir/event_track_playback_corpus"
mkdir -p "$corpus"
"$build_dir/bench/qvr1_fuzz_event_track_playback" -runs=0 --write-seeds="$corpus"
# Selector byte and three stack words, then at most GuardedPoolFile::kMaxBytes of track file.
exec "$build_dir/bench/qvr1_fuzz_event_track_playback" -max_total_time="$seconds" -max_len=32781 \
  -artifact_prefix="$build_dir/" "$corpus" "$@"
