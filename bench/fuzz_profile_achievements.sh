#!/usr/bin/env bash
# Builds the fuzzer of a profile's achievement list with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for
# a while on seed lists in the form the list is written in, and damaged ones.
#   bench/fuzz_profile_achievements.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_profile_achievements

corpus="$build_dir/profile_achievements_corpus"
mkdir -p "$corpus"
printf '1\n2\n7\n40\n' > "$corpus/seed_list"
printf '' > "$corpus/seed_empty"
printf '3\n-1\n4294967295\n4294967296\nx\n9 12abc\t+5\r\n007\n' > "$corpus/seed_damaged"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
QVR1_FUZZ_SCRATCH="$scratch" "$build_dir/bench/qvr1_fuzz_profile_achievements" -max_total_time="$seconds" -max_len=4096 \
  -artifact_prefix="$build_dir/" "$corpus" "$@"
