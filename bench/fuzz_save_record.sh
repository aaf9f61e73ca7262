#!/usr/bin/env bash
# Builds the save record's fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# records: zeros, a record of 0xFF bytes and a short one; the loaded settings
# are applied as the dialog applies them after a load.
#   bench/fuzz_save_record.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_save_record

corpus="$build_dir/save_record_corpus"
mkdir -p "$corpus"
head -c 880 /dev/zero > "$corpus/seed_zeros"
head -c 880 /dev/zero | tr '\0' '\377' > "$corpus/seed_ones"
printf 'QVR1SAVE' > "$corpus/seed_signature"
exec "$build_dir/bench/qvr1_fuzz_save_record" -max_total_time="$seconds" -max_len=880 -artifact_prefix="$build_dir/" "$corpus" "$@"
