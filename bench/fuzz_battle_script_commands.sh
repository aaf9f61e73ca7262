#!/usr/bin/env bash
# Builds the fuzzer of the battle's script commands (extension set 1) with
# clang (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs it for a while on seed data: a camera request from the
# opponent's point and along the facing, one at the other fighter, refused
# selectors and points, and markers of a few frames, of none and of a
# negative length; the HUD's status commands: a fill and a drain of 8 frames,
# the backdrop's state, its colour, a skill, and a show, a repeat and a hide;
# the round clock's reset and read, and scripted reactions of player 1 and of
# a player the battle does not have; the sub-effect commands, each once; the
# fighter script commands: a placement above the battle point, a turn about the
# pivot, a scripted move with a launch and a goal, a stream held and resumed, an
# effect configuration, a wait and a push back.
#   bench/fuzz_battle_script_commands.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_battle_script_commands

corpus="$build_dir/battle_script_commands_corpus"
mkdir -p "$corpus"
# Camera requests: (opponent point, own point, mode, fighter).
printf '\0\0\0\0\3\0\0\0\2\0\0\0\7\0\0\0\0\0\xff\xff\xff\xff\0\0\0\2\0\0\0\x0a\0\0\0\1' >"$corpus/seed_camera"
printf '\0\0\0\0\x14\0\0\0\2\0\0\0\7\0\0\0\0\0\xff\xff\xff\xfe\0\0\0\2\0\0\0\x0d\0\0\0\2' >"$corpus/seed_refused"
# Markers of 3 frames, none and -2 (floats), then a clearing request.
printf '\1\x40\x40\0\0\0\0\0\0\0\0\0\0\0\0\0\0\1\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\1\xc0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' >"$corpus/seed_markers"
# Status commands: fill 8.0, state, drain 8.0, colour (0.5, 0.25, 1.0), skill 42, show, show, hide.
{
  printf '\2\x41\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\4\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0'
  printf '\3\x41\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\5\x3f\0\0\0\x3e\x80\0\0\x3f\x80\0\0\0\0\0\0'
  printf '\6\0\0\0\x2a\0\0\0\0\0\0\0\0\0\0\0\0\7\0\0\0\1\0\0\0\0\0\0\0\0\0\0\0\0'
  printf '\7\0\0\0\1\0\0\0\0\0\0\0\0\0\0\0\0\7\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0'
} >"$corpus/seed_status"
# Round clock: reset, read, a reaction (6.5, -2.0, 0x12345, player 1), one of player 7.
{
  printf '\x08\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x09\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0'
  printf '\x0a\x40\xd0\0\0\xc0\0\0\0\0\1\x23\x45\0\0\0\1\x0a\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\7'
} >"$corpus/seed_clock"
# Sub-effect commands (words 1, 0, 1, 8.0, repeated below): the four models, the five bursts, the large burst.
for command in 2f 30 31 32 33 34 35 36 37 38; do
  printf "\x$command\0\0\0\1\0\0\0\0\0\0\0\1\x41\0\0\0"
done >"$corpus/seed_sub_effects"
# Fighter commands: place (0, 10, 0) mode 1, turn 90 mode 2, move 0x8040 flags 0x30 of player 1,
# stream 0 of row 0 then resume 3, configure with selector 0x23, wait 4, push back 2.0.
{
  printf '\x6f\0\0\0\0\x41\x20\0\0\0\0\0\0\0\0\0\1\x70\x42\xb4\0\0\0\0\0\2\0\0\0\0\0\0\0\0'
  printf '\x71\0\0\x80\x40\0\0\0\x30\0\0\0\1\0\0\0\0\x5b\0\0\0\0\0\0\0\x64\0\0\0\0\0\0\0\0'
  printf '\x5c\0\0\0\3\0\0\0\0\0\0\0\0\0\0\0\0\x54\x3f\x80\0\0\x40\0\0\0\0\0\0\x23\0\0\0\7'
  printf '\x6d\0\0\0\4\0\0\0\0\0\0\0\0\0\0\0\0\x3a\x40\0\0\0\0\0\0\1\0\0\0\0\0\0\0\0'
} >"$corpus/seed_fighter"
exec "$build_dir/bench/qvr1_fuzz_battle_script_commands" -max_total_time="$seconds" -max_len=1088 -artifact_prefix="$build_dir/" "$corpus" "$@"
