#!/usr/bin/env bash
# Builds the front-end screens B's data fuzzer with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it
# for a while on seed inputs, each named after its screen: screen K's (k_)
# a plain visit with turns and a confirm, seven items backing out, and a
# hostile timeline (NaN and huge angle words, the template's key before the
# ring's, key counts past their tables).
#   bench/fuzz_front_b_data.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_front_b_data

corpus="$build_dir/front_b_data_corpus"
mkdir -p "$corpus"
# Screen K: the screen byte 1; control bytes (extra-item word, stored selection,
# mode word, flags, eight pad bytes); the timeline's length, key count and keys
# (frame word, angle float); the template's place (x, y), corners (x0, y0, x1,
# y1) and texture rectangle; the replace flags and two key counts.
python3 - "$corpus" <<'PY'
import struct, sys
def screen_k(control, length, keys, place, corners, rect, replace, counts):
    data = bytes([1]) + bytes(control) + struct.pack('>iB', length, len(keys))
    for frame, angle in keys:
        data += struct.pack('>if', frame, angle)
    data += struct.pack('>2f4f4fB2i', *place, *corners, *rect, replace, *counts)
    return data
plain_keys = [(0, -1.0), (3, 0.0), (10, 1.0), (30, 2.0), (40, -1.0)]
seeds = {
    'k_plain': screen_k([0, 2, 3, 2, 1, 0, 0, 2, 0, 0, 0, 4], 40, plain_keys, (320, 300), (-8, -4, 8, 4),
                        (0, 0, 16, 8), 0, (0, 0)),
    'k_seven_back': screen_k([1, 6, 17, 1, 2, 2, 0, 8, 1, 1, 0, 8], 40, plain_keys, (320, 300), (-8, -4, 8, 4),
                             (0, 0, 16, 8), 0, (0, 0)),
    'k_hostile': screen_k([0x7F, 0x80, 0xF0, 3, 3, 1, 2, 15, 5, 6, 7, 12], 0x7FFFFFFF,
                          [(5, float('nan')), (2, 2.0), (-4, 1.0), (0x7FFFFFFF, 3e38), (1, 1.0)],
                          (float('inf'), -1e30), (0, 0, 0, 0), (1e30, -1e30, 0, 0), 7, (1000, -5)),
}
for name, data in seeds.items():
    open(f"{sys.argv[1]}/{name}", 'wb').write(data)
PY
exec "$build_dir/bench/qvr1_fuzz_front_b_data" -max_total_time="$seconds" -max_len=1024 -artifact_prefix="$build_dir/" "$corpus" "$@"
