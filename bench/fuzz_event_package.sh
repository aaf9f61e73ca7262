#!/usr/bin/env bash
# Builds the event resource package's fuzzer with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it
# for a while on seed packages that the fuzzer writes itself: an empty one, one
# of seven entries of every kind (one unknown) whose chunks arrive marked
# prepared, and one whose chunks are the test support's relocatable files for
# every set-up.
#   bench/fuzz_event_package.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_event_package

corpus="$build_dir/event_package_corpus"
mkdir -p "$corpus"
"$build_dir/bench/qvr1_fuzz_event_package" -runs=0 --write-seeds="$corpus"
exec "$build_dir/bench/qvr1_fuzz_event_package" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build_dir/" "$corpus" "$@"
