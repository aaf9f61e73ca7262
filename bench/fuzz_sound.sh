#!/usr/bin/env bash
# Builds one of the sound library's fuzzers (bank, settings, or play: plays of
# banks through the started library) with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on
# seeds that bench/make_sound_seeds.py writes.
#   bench/fuzz_sound.sh bank|settings|play [seconds=60] [more libFuzzer options...]
set -euo pipefail
kind=${1:?"say bank, settings or play"}
shift
case "$kind" in bank | settings | play) ;; *) echo "fuzz_sound.sh: bank, settings or play, not $kind" >&2; exit 2 ;; esac
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets "qvr1_fuzz_sound_$kind"

corpus="$build_dir/sound_${kind}_corpus"
python3 "$root/bench/make_sound_seeds.py" "$kind" "$corpus"
exec "$build_dir/bench/qvr1_fuzz_sound_$kind" -max_total_time="$seconds" -max_len=65536 -artifact_prefix="$build_dir/" "$corpus" "$@"
