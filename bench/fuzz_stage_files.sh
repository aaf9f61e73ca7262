#!/usr/bin/env bash
# Builds the stage files' fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on the
# synthetic stage's files A, B and C: relocation, the table build, the switch,
# and the ground and hit queries on the result.
#   bench/fuzz_stage_files.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_stage_files

corpus="$build_dir/stage_files_corpus"
mkdir -p "$corpus"
"$build_dir/bench/qvr1_fuzz_stage_files" -runs=0 --write-seeds="$corpus"
exec "$build_dir/bench/qvr1_fuzz_stage_files" -max_total_time="$seconds" -max_len=65536 -artifact_prefix="$build_dir/" "$corpus" "$@"
