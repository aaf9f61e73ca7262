#!/usr/bin/env bash
# Builds the fighters' effect events fuzzer with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it
# for a while on seed event lists: both fighters on characters with sequence
# entries, at effect levels 1 and 2, raising each entry's launch, its start
# and end phases and the level bonus, with an action change.
#   bench/fuzz_effect_events.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_effect_events

corpus="$build_dir/effect_events_corpus"
mkdir -p "$corpus"
python3 - "$corpus" <<'PY'
import os, struct, sys
# Handler slot 1 holds the character's sequence entry: code = 32 + phase.
for character in (0, 1, 10, 16, 17, 22):
    for level in (1, 2):
        head = bytes([character, 0, level, 25, (character + 1) % 23, 1, level, 30])
        events = b''
        for phase in (1, 3, 5, 0, 4, 6, 16, 2):
            events += struct.pack('>hBB', 32 + phase, 0, 0)
            events += struct.pack('>hBB', 32 + phase, 1, 1 if phase == 4 else 0)
        open(os.path.join(sys.argv[1], f'seed_{character}_{level}'), 'wb').write(head + events)
PY
exec "$build_dir/bench/qvr1_fuzz_effect_events" -max_total_time="$seconds" -max_len=1024 -artifact_prefix="$build_dir/" "$corpus" "$@"
