#!/usr/bin/env bash
# Builds the fuzzer of the script file command's path with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it
# for a while on seed data: paths inside and outside the game data.
#   bench/fuzz_script_file_request.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_script_file_request

corpus="$build_dir/script_file_request_corpus"
mkdir -p "$corpus"
printf '\0\0\0\0event\\next.bin\0' >"$corpus/seed_inside"
printf '\0\0\0\x04....dvd:\\event\\..\\..\\x\0' >"$corpus/seed_climb"
printf '\0\0\0\0/etc/passwd\0' >"$corpus/seed_absolute"
exec "$build_dir/bench/qvr1_fuzz_script_file_request" -max_total_time="$seconds" -max_len=1028 -artifact_prefix="$build_dir/" "$corpus" "$@"
