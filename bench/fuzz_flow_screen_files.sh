#!/usr/bin/env bash
# Builds the fuzzer of the flow screen's six files with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it
# for a while on seed inputs that the fuzzer writes itself from the test game
# data's strip sheet and picture set: the prompt turned, confirmed and
# cancelled, the queue popped by the language flag, no prompt, a dialog that
# does not open, sheets and picture sets cut short, a sheet of one image and
# no files at all.
#   bench/fuzz_flow_screen_files.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_flow_screen_files

corpus="$build_dir/flow_screen_files_corpus"
mkdir -p "$corpus"
"$build_dir/bench/qvr1_fuzz_flow_screen_files" -runs=0 --write-seeds="$corpus"
exec "$build_dir/bench/qvr1_fuzz_flow_screen_files" -max_total_time="$seconds" -max_len=262144 \
  -artifact_prefix="$build_dir/flow_screen_files_" "$corpus" "$@"
