#!/usr/bin/env bash
# Builds the MIDI file fuzzer (the reader and the sequencer) with clang
# (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/
# and runs it for a while on a few small files written here.
#   bench/fuzz_midi.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_midi_file

corpus="$build_dir/midi_file_corpus"
mkdir -p "$corpus"
# A tempo, notes with running status, a text cut short; a program change and a bend.
printf 'MThd\0\0\0\6\0\0\0\1\1\340MTrk\0\0\0\36\0\377\121\3\7\241\40\0\220\74\144\140\76\100\0\377\3\201\0' >"$corpus/format0.mid"
printf 'MThd\0\0\0\6\0\1\0\2\0\140MTrk\0\0\0\4\0\377\57\0MTrk\0\0\0\10\0\300\5\0\343\0\100\0' >"$corpus/format1.mid"
exec "$build_dir/bench/qvr1_fuzz_midi_file" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build_dir/" "$corpus" "$@"
