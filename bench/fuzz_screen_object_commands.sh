#!/usr/bin/env bash
# Builds the fuzzer of the screen and stage object commands' script words with
# clang (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs it for a while on seed data: a texture scroll with an
# infinite step, a paused screen copy fade, a mask polygon with a count past
# the stack, a depth range.
#   bench/fuzz_screen_object_commands.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_screen_object_commands

corpus="$build_dir/screen_object_commands_corpus"
mkdir -p "$corpus"
printf '\5\x7F\x80\0\0\x3E\x80\0\0\0\0\0\3\5\0\0\0\0\0\0\0\0\0\0\0\0' >"$corpus/seed_scroll"
printf '\4\0\0\0\2\0\0\0\0\0\0\0\0\x84\0\0\0\0\0\0\0\0\0\0\0\0\4\0\0\0\0\0\0\0\0\0\0\0\0' >"$corpus/seed_fade"
printf '\3\0\0\0\x40\0\0\0\0\0\0\0\0\x08\x3F\x80\0\0\x40\0\0\0\x41\0\0\0' >"$corpus/seed_mask_depth"
exec "$build_dir/bench/qvr1_fuzz_screen_object_commands" -max_total_time="$seconds" -max_len=832 -artifact_prefix="$build_dir/" "$corpus" "$@"
