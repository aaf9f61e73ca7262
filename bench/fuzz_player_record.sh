#!/usr/bin/env bash
# Builds the player record's fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# inputs: records with loadouts, stocks and unlock masks of a fresh, a middling
# and a full game, with pad frames that browse, edit and choose in the loadout
# editor, placement checks, and catalogue steps that reach the draw prompt.
#   bench/fuzz_player_record.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_player_record

corpus="$build_dir/player_record_corpus"
mkdir -p "$corpus"
# The record: the unlock mask at +188, the shown character at +194 and the 23
# loadouts of seven big-endian skill ids from +196 (-1 empty), the stock bytes
# of skill ids from +530. Then 16 pad words (top bit: repeated), 16 placement
# checks (slot byte, big-endian skill id) and 24 catalogue steps (big-endian
# cursor word, pad word).
python3 - "$corpus" <<'PY'
import struct, sys
A, Y, UP, RIGHT, DOWN, LEFT, REPEAT = 0x4000, 0x1000, 0x10, 0x20, 0x40, 0x80, 0x8000
def record(mask, character, filled, stocked):
    r = bytearray(880)
    struct.pack_into('>I', r, 188, mask)
    struct.pack_into('>h', r, 194, character)
    for c in range(23):
        for k in range(7):
            struct.pack_into('>h', r, 196 + 14 * c + 2 * k, (c * 7 + k * 3) % 280 if k < filled else -1)
    for s in stocked:
        r[530 + s] = 1 + s % 3
    return r
pads = [A, REPEAT | DOWN, A, REPEAT | RIGHT, A, Y, REPEAT | LEFT, A, A, REPEAT | UP, Y, A, REPEAT | DOWN, A, Y, Y]
checks = b''.join(struct.pack('>bh', k % 8 - 1, (k * 37) % 300 - 10) for k in range(16))
steps = [(10, 0), (228, 0), (0xFFFF, REPEAT | UP), (0xFFFF, A), (0xFFFD, 0), (228, 0), (0xFFFF, Y), (0xFFFE, 0)] * 3
walk = b''.join(struct.pack('>HH', cursor, pad) for cursor, pad in steps)
games = {'fresh': record(0x1, 0, 0, []), 'middling': record(0x00F0F0F, 5, 3, range(0, 280, 4)),
         'full': record(0x1FFFFFF, 22, 7, list(range(0, 205)) + list(range(228, 235)))}
for name, r in games.items():
    open(f"{sys.argv[1]}/seed_{name}", 'wb').write(r + b''.join(struct.pack('>H', p) for p in pads) + checks + walk)
PY
exec "$build_dir/bench/qvr1_fuzz_player_record" -max_total_time="$seconds" -max_len=1056 -artifact_prefix="$build_dir/" "$corpus" "$@"
