#!/usr/bin/env bash
# Builds the fuzzer of the battle's script commands (extension set 1) with
# clang (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs it for a while on seed data: a camera request from the
# opponent's point and along the facing, one at the other fighter, refused
# selectors and points, and markers of a few frames, of none and of a
# negative length.
#   bench/fuzz_battle_script_commands.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_battle_script_commands

corpus="$build_dir/battle_script_commands_corpus"
mkdir -p "$corpus"
# Camera requests: (opponent point, own point, mode, fighter).
printf '\0\0\0\0\3\0\0\0\2\0\0\0\7\0\0\0\0\0\xff\xff\xff\xff\0\0\0\2\0\0\0\x0a\0\0\0\1' >"$corpus/seed_camera"
printf '\0\0\0\0\x14\0\0\0\2\0\0\0\7\0\0\0\0\0\xff\xff\xff\xfe\0\0\0\2\0\0\0\x0d\0\0\0\2' >"$corpus/seed_refused"
# Markers of 3 frames, none and -2 (floats), then a clearing request.
printf '\1\x40\x40\0\0\0\0\0\0\0\0\0\0\0\0\0\0\1\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\1\xc0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' >"$corpus/seed_markers"
exec "$build_dir/bench/qvr1_fuzz_battle_script_commands" -max_total_time="$seconds" -max_len=1088 -artifact_prefix="$build_dir/" "$corpus" "$@"
