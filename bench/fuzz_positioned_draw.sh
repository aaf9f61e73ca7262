#!/usr/bin/env bash
# Builds the positioned draw's fuzzer with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on
# seed requests: two-key tracks at a time between the keys, on a key and past
# the length, and images counting fewer keys than the lengths would walk.
#   bench/fuzz_positioned_draw.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_positioned_draw

corpus="$build_dir/positioned_draw_corpus"
mkdir -p "$corpus"
# Times and lengths (native floats), the image's frame and part key counts
# (native words), then the position keys (32 bytes each: frames 0 and 10) and
# the appearance keys (48 bytes each).
python3 - "$corpus" <<'PY'
import os, struct, sys
def key(size, frame, value):
    k = bytearray(size)
    struct.pack_into('>i', k, 0, frame)
    struct.pack_into('>fff', k, 4, value, value, value)
    return bytes(k)
position = key(32, 0, 1.0) + key(32, 10, 2.0)
appearance = key(48, 0, 0.5) + key(48, 10, 1.0)
seeds = {
    'between': ((5.0, 11.0, 5.0, 11.0), (2, 2)),
    'on_key': ((10.0, 11.0, 0.0, 11.0), (2, 2)),
    'past_length': ((40.0, 11.0, 40.0, 11.0), (2, 2)),
    'image_of_one_key': ((5.0, 100.0, 5.0, 100.0), (1, 2)),
    'image_of_no_keys': ((5.0, 11.0, 5.0, 11.0), (0, -3)),
    'huge_length': ((5.0, 1e9, 5.0, 1e9), (2, 2)),
}
for name, (times, counts) in seeds.items():
    head = struct.pack('<ffffii', *times, *counts)
    frames = position[:32 * max(counts[0], 1)]
    open(os.path.join(sys.argv[1], name), 'wb').write(head + frames + appearance)
PY
exec "$build_dir/bench/qvr1_fuzz_positioned_draw" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build_dir/" "$corpus" "$@"
