#!/usr/bin/env bash
# Builds the menu hub files' fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seeds
# the model tests' builder writes: a motion for the loadout editor's viewer
# and texture packages for its image task and the hub's panel.
#   bench/fuzz_hub_files.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_hub_files

corpus="$build_dir/hub_files_corpus"
mkdir -p "$corpus"
"$build_dir/bench/qvr1_fuzz_hub_files" --write-seeds="$corpus" -runs=0
exec "$build_dir/bench/qvr1_fuzz_hub_files" -max_total_time="$seconds" -max_len=32769 -artifact_prefix="$build_dir/" "$corpus" "$@"
