#!/usr/bin/env bash
# Builds the sound library's bank fuzzer with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it
# for a while on seeds that bench/make_sound_seeds.py writes.
#   bench/fuzz_sound_bank.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_sound_bank

corpus="$build_dir/sound_bank_corpus"
python3 "$root/bench/make_sound_seeds.py" bank "$corpus"
exec "$build_dir/bench/qvr1_fuzz_sound_bank" -max_total_time="$seconds" -max_len=65536 -artifact_prefix="$build_dir/" "$corpus" "$@"
