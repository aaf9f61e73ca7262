#!/usr/bin/env bash
# Builds the fuzzer of the key smoothing command's motion reads with clang
# (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/
# and runs it for a while on seed inputs: a smoothed key of each record size,
# the last key, and a patched key count.
#   bench/fuzz_model_key_smooth.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_model_key_smooth

corpus="$build_dir/model_key_smooth_corpus"
mkdir -p "$corpus"
# Five stack words, word 0 first: key, track, clip, motion slot, model slot; then 3-byte patches.
printf '\0\0\0\x01\0\0\0\0\0\0\0\0\0\0\0\x02\0\0\0\x05' >"$corpus/seed_first_clip"
printf '\0\0\0\x02\0\0\0\x01\0\0\0\x01\0\0\0\x02\0\0\0\x1f' >"$corpus/seed_wide_records"
printf '\0\0\0\x03\0\0\0\0\0\0\0\0\0\0\0\x02\0\0\0\0' >"$corpus/seed_last_key"
printf '\0\0\0\x02\0\0\0\0\0\0\0\0\0\0\0\x02\0\0\0\x05\0\x98\x7f\0\xa0\x40' >"$corpus/seed_patched"
exec "$build_dir/bench/qvr1_fuzz_model_key_smooth" -max_total_time="$seconds" -max_len=200 -artifact_prefix="$build_dir/" "$corpus" "$@"
