#!/usr/bin/env bash
# Builds the fuzzer of the radial line command's script words with clang
# (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/
# and runs it for a while on seed data: a burst of three lines in set 1, a
# count past the set, a set number outside 0..1 and the off-command.
#   bench/fuzz_radial_lines.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_radial_lines

corpus="$build_dir/radial_lines_corpus"
mkdir -p "$corpus"
# Words 0..10: on, b, g, r, outer, inner, y, x, count, frozen, set.
on_words() {
  printf '\0\0\0\1\x3f\x80\0\0\x3f\0\0\0\x3e\x80\0\0\x42\xc8\0\0\x41\x80\0\0\x43\x70\0\0\x43\xa0\0\0'
  printf '\0\0\0%b\0\0\0%b\0\0\0%b' "$1" "$2" "$3"
}
on_words '\3' '\0' '\1' >"$corpus/seed_burst"
on_words '\xc8' '\0' '\1' >"$corpus/seed_too_many"
{ on_words '\2' '\0' '\2'; printf '\0%.0s' {1..44}; } >"$corpus/seed_outside_and_off"
exec "$build_dir/bench/qvr1_fuzz_radial_lines" -max_total_time="$seconds" -max_len=1408 -artifact_prefix="$build_dir/" "$corpus" "$@"
