#!/usr/bin/env bash
# Builds the fuzzer of the game-state record commands' script words with clang
# (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/
# and runs it for a while on seed data: flags set, tested and marked, counter
# operations with a zero divisor, and indexes inside and outside their data.
#   bench/fuzz_record_commands.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_record_commands

corpus="$build_dir/record_commands_corpus"
mkdir -p "$corpus"
printf '\0\0\0\0\1\0\0\0\x40\1\0\0\0\1\0\0\0\0\2\0\0\0\1\0\0\0\x21' >"$corpus/seed_flags"
printf '\5\xFF\xFF\xFF\xFE\0\0\0\0\5\xFF\xFF\xFF\xFF\0\0\0\6\5\0\0\0\2\0\0\x10\0' >"$corpus/seed_counter"
printf '\3\0\0\0\3\0\0\0\1\x09\0\0\0\0\0\0\0\x19\x0A\0\0\0\0\0\0\1\x18' >"$corpus/seed_indexes"
exec "$build_dir/bench/qvr1_fuzz_record_commands" -max_total_time="$seconds" -max_len=576 -artifact_prefix="$build_dir/" "$corpus" "$@"
