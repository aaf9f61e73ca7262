#!/usr/bin/env bash
# Builds the fuzzer of the held, pad and clock commands' script words with
# clang (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs it for a while on seed data: a motion play, a colour
# fade, a debug text and a pad wait.
#   bench/fuzz_held_commands.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_held_commands

corpus="$build_dir/held_commands_corpus"
mkdir -p "$corpus"
zeros='\0\0\0\0'
# Motion play: count 2, entry 1, motion slot 0, model slot 0.
printf "\1\0\0\0\0\2\0\0\0\1${zeros}${zeros}${zeros}${zeros}" >"$corpus/seed_motion"
# Colour fade of 3 frames toward 1.0 on slot 0.
printf "\3\0\x3F\x80\0\0\x3F\x80\0\0\x3F\x80\0\0\x3F\x80\0\0\x40\x40\0\0${zeros}" >"$corpus/seed_fade"
# Debug text for 2 frames at data offset 8, row 3, column 4, paused.
printf "\0\1\0\0\0\2\0\0\0\x08\0\0\0\3\0\0\0\4${zeros}${zeros}" >"$corpus/seed_text"
# Pad wait on word 1 of every pad.
printf "\5\0\0\0\0\1\0\0\0\2${zeros}${zeros}${zeros}${zeros}" >"$corpus/seed_pad"
exec "$build_dir/bench/qvr1_fuzz_held_commands" -max_total_time="$seconds" -max_len=1248 -artifact_prefix="$build_dir/" "$corpus" "$@"
