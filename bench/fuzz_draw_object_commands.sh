#!/usr/bin/env bash
# Builds the fuzzer of the draw-object commands' script words with clang
# (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/
# and runs it for a while on seed data: views switched on and off, slots inside
# and outside the table, a picture hook replacing a model view.
#   bench/fuzz_draw_object_commands.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_draw_object_commands

corpus="$build_dir/draw_object_commands_corpus"
mkdir -p "$corpus"
printf '\1\0\0\0\1\0\0\0\1\0\0\0\3\2\0\0\0\1\0\0\0\4\0\0\0\0' >"$corpus/seed_views"
printf '\3\0\0\0\1\0\0\0\x20\0\0\0\0\4\0\0\0\1\0\0\0\xC8\0\0\0\0' >"$corpus/seed_outside"
printf '\2\0\0\0\1\0\0\0\5\0\0\0\0\4\0\0\0\1\0\0\0\7\0\0\0\0\2\0\0\0\0\0\0\0\5\0\0\0\0' >"$corpus/seed_replace"
exec "$build_dir/bench/qvr1_fuzz_draw_object_commands" -max_total_time="$seconds" -max_len=832 -artifact_prefix="$build_dir/" "$corpus" "$@"
