#!/usr/bin/env bash
# Builds the fuzzer of the model slot and instance motion commands with clang
# (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/
# and runs it for a while on seed inputs: a node name, a mesh, an offset for
# all slots and a motion play.
#   bench/fuzz_model_slot_commands.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_model_slot_commands

corpus="$build_dir/model_slot_commands_corpus"
mkdir -p "$corpus"
# Selector byte, six stack words (word 0 first), then the script's data.
printf '\x05\0\0\0\x07\0\0\0\0\0\0\0\x05\0\0\0\0\0\0\0\0\0\0\0\0Arm\0' >"$corpus/seed_node_word"
printf '\x08\0\0\0\x05\x40\0\0\0\x3f\x80\0\0\0\0\0\x02\0\0\0\x05\0\0\0\0' >"$corpus/seed_mesh"
printf '\x06\x3f\x80\0\0\x40\0\0\0\x40\x40\0\0\0\0\0\x01\xff\xff\xff\xff\0\0\0\0' >"$corpus/seed_offset_all"
printf '\x0a\0\0\0\x03\0\0\0\0\0\0\0\0\0\0\0\x05\0\0\0\0\0\0\0\0' >"$corpus/seed_play"
exec "$build_dir/bench/qvr1_fuzz_model_slot_commands" -max_total_time="$seconds" -max_len=537 -artifact_prefix="$build_dir/" "$corpus" "$@"
