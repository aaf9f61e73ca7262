#!/usr/bin/env bash
# Builds the fighter action data fuzzer with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on
# seed motion tables of form B: three actions with flag, attach point, rate,
# pattern and event tracks and a reaction block for their kind-2 point, played
# raw, prepared and with moved words, with a skill list in their last bytes.
#   bench/fuzz_fighter_actions.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_fighter_actions

corpus="$build_dir/fighter_actions_corpus"
mkdir -p "$corpus"
python3 - "$corpus" <<'PY'
import os, struct, sys
def table():
    # Header (32), list of 3 (12), 3 entries (144), tracks, keys; offsets from the table's start.
    t = bytearray(32 + 12 + 144)
    t[0:4] = b'#BDB'
    struct.pack_into('>iI', t, 16, 3, 32)
    tracks = []
    keys = bytearray()
    def track(kind, ks):
        tracks.append((kind, len(ks), len(keys)))
        for k in ks: keys.extend(k)
    key = lambda frame, b2, b3, w4, w8: struct.pack('>HbBII4x', frame, b2, b3, w4, w8)
    track(0, [key(0, 0, 1, 0, 0), key(5, 0, 0, 0, 0)])
    track(1, [key(1, 1, 1, 0, 1 << 16), key(1, 3, 1, 0, 2 << 16), key(2, 2, 1, 0, 4 << 16), key(3, 1, 0, 0, 0)])
    track(4, [key(2, 0, 0, 0x40000000, 0)])
    track(6, [key(1, 0, 0, 1, 0x85)])
    track(7, [key(f, 0, 0, f % 8, 100 + f) for f in range(10)])
    track(5, [key(4, 0, 0, 0x1F, 0x3)])
    # Each entry has a track list of its own (a word relocated twice would leave the file).
    track_base = len(t)
    key_base = track_base + 3 * 8 * len(tracks)
    for i in range(3):
        struct.pack_into('>I', t, 32 + 4 * i, 44 + 48 * i)
        e = 44 + 48 * i
        struct.pack_into('>hhi', t, e, i % 2, i, 6 if i == 1 else 0)
        struct.pack_into('>I', t, e + 16, 0x20 if i == 2 else 0)
        struct.pack_into('>II', t, e + 24, 0 if i == 0 else 0xFFFF, 1)
        struct.pack_into('>iI', t, e + 40, len(tracks), track_base + 8 * len(tracks) * i)
    body = bytearray()
    for i in range(3):
        for kind, count, first in tracks:
            body.extend(struct.pack('>HhI', kind, count, key_base + first))
    # One reaction block: eight records (damage, feedback, kind 0 to 4, parameter, two values), then a skill list.
    reactions = bytearray()
    for c in range(8):
        reactions.extend(struct.pack('>hHHHff', 10 + c, 2103, c % 5, c, 0.0, 0.0))
    struct.pack_into('>I', t, 28, key_base + len(keys))
    skills = struct.pack('>8h', 3, 5, 120, 319, 0, 0, 0, 0)
    return t + body + keys + reactions + skills
for mode in range(3):
    for opponent in (0, 0x20):
        head = bytes([mode | 0x18 | opponent, 16, 0, 0])
        open(os.path.join(sys.argv[1], f'seed_{mode}_{opponent}'), 'wb').write(head + table())
PY
exec "$build_dir/bench/qvr1_fuzz_fighter_actions" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build_dir/" "$corpus" "$@"
