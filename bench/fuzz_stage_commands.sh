#!/usr/bin/env bash
# Builds the fuzzer of the stage's script commands (extension set 1) with
# clang (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs it for a while on seed data: a variant switch there and
# back, a next-stage load, poll and switch, node slot names inside and outside
# the script's data, bursts and series of effects with counts of 0, a few and
# more than the list holds, a spray at the last hit and the kill commands.
#   bench/fuzz_stage_commands.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_stage_commands

corpus="$build_dir/stage_commands_corpus"
mkdir -p "$corpus"
# One record: the command's index (its number less the first), then 16 words.
record() {
  local index=$1
  shift
  printf "\\x$(printf '%02x' "$index")"
  local words=("$@")
  for ((k = 0; k < 16; ++k)); do
    local w=${words[k]:-0}
    printf "\\x$(printf '%02x' $((w >> 24 & 255)))\\x$(printf '%02x' $((w >> 16 & 255)))"
    printf "\\x$(printf '%02x' $((w >> 8 & 255)))\\x$(printf '%02x' $((w & 255)))"
  done
}
one=0x3F800000
{ record 4; record 4; record 18 0x00FF00FF $one $one 0x41200000 0x42C80000; record 19; } >"$corpus/seed_variant"
{ record 8; record 9; record 9; record 9; record 10; } >"$corpus/seed_next_stage"
{ record 5 7; record 6 5 3; record 7 5; record 7 50; record 6 21 9; } >"$corpus/seed_node_slots"
{ record 22 6 $one 0 0 0; record 23 300 $one; record 24 3 $one $one $one $one $one $one $one $one $one $one $one $one $one; record 25 -1; } >"$corpus/seed_series_a"
{ record 28 0 $one 4 $one $one $one $one 0 $one 0 $one $one $one; record 29 1 $one 2 $one 0 0 0 $one 0 0 0 0 0 $one $one $one; } >"$corpus/seed_series_b"
{ record 31; record 31; record 32; record 39; record 20; record 21; record 33 2 $one 0; record 34; } >"$corpus/seed_spray_kills"
{ record 1 0; record 1 0xFFFFFFFB; record 0 7; record 2; record 3 $one 0 0 0 $one 0; record 42 0xBF800000; record 17 2; record 17 0; record 37 $one $one; record 38; } >"$corpus/seed_values"
exec "$build_dir/bench/qvr1_fuzz_stage_commands" -max_total_time="$seconds" -max_len=2080 -artifact_prefix="$build_dir/" "$corpus" "$@"
