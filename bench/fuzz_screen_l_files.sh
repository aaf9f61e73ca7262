#!/usr/bin/env bash
# Builds the fuzzer of screen L's two files with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it
# for a while on seed inputs that the fuzzer writes itself from the front-end
# menu's fixture: the fixture's own files with turns, confirms and the stored
# choice, variant 4, a sheet of three images, a sheet cut short, a data block
# arriving marked prepared and no files at all.
#   bench/fuzz_screen_l_files.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_screen_l_files

corpus="$build_dir/screen_l_files_corpus"
mkdir -p "$corpus"
"$build_dir/bench/qvr1_fuzz_screen_l_files" -runs=0 --write-seeds="$corpus"
exec "$build_dir/bench/qvr1_fuzz_screen_l_files" -max_total_time="$seconds" -max_len=65536 \
  -artifact_prefix="$build_dir/screen_l_files_" "$corpus" "$@"
