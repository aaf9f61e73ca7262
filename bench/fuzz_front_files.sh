#!/usr/bin/env bash
# Builds the front-end files' fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# inputs: a label sheet, picture sets, masks of the full and a short length, a
# show sheet and cue scripts of every handler, with and without panels.
#   bench/fuzz_front_files.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_front_files

corpus="$build_dir/front_files_corpus"
mkdir -p "$corpus"
# The head: rules switch (bit 0) and prepared pictures (bit 1), two key times, eight slot operations
# (bit 7 slot, bits 5-6 spawn / confirm / reset / spawn, bits 0-4 id), the show's flags, a pad word, the
# dialog's frame. Then eight parts of a 32-bit length each: 903, 900, 902, 901, the show sheet, the
# layer, picture and line scripts.
python3 - "$corpus" <<'PY'
import struct, sys
def part(b):
    return struct.pack('>I', len(b)) + b
def sheet(images):
    # a header of 28 bytes, an offset table at 32, image records of 20 bytes after it
    count = len(images)
    b = bytearray(32 + 4 * count + 20 * count)
    struct.pack_into('>iIiIi', b, 8, 0, 0, count, 32, 0)
    for i, (w, h) in enumerate(images):
        rec = 32 + 4 * count + 20 * i
        struct.pack_into('>I', b, 32 + 4 * i, rec)
        struct.pack_into('>hh', b, rec + 8, w, h)
        struct.pack_into('>hh', b, rec + 16, w, h)
    return bytes(b)
labels = sheet([(20 + 2 * i, 10 + i) for i in range(26)])
show = sheet([(100, 40), (51, 21), (100, 60)])
layers = b''.join(struct.pack('>hh', d, h) for d, h in [(30, 1), (20, 2), (7, 0), (40, 1)]) + struct.pack('>hh', -1, 0)
pictures = b''.join(struct.pack('>hBbBbbB', d, blink, h, a, 0, i, panel)
                    for d, blink, h, a, i, panel in [(60, 1, 2, 0, 0, 0), (20, 0, 5, 1, 1, 0), (30, 0, 3, 2, 0, 1),
                                                     (10, 0, 4, 5, 0, 0), (10, 0, 1, 1, 0, 0)]) + struct.pack('>h6x', -1)
lines = b''.join(struct.pack('>h2xbBbb', d, h, a, 0, i)
                 for d, h, a, i in [(120, 2, 1, 1), (110, 3, 0, 0), (100, 4, 2, 1), (20, 1, 9, 0), (20, 0, 0, 0)]) \
        + struct.pack('>h6x', -1)
mask = bytes((7 * (i // 460) + 3 * (i % 460)) & 0xFF for i in range(385 * 460))
for name, flags, key_end, mask_bytes in [('panels', 0, 4, mask), ('short_mask', 2, 0, mask[:-1]), ('labels', 1, 8, b'')]:
    head = bytes([flags, 0, key_end, 3, 0x23, 0x83, 0x24, 0x45, 0xC6, 0x07, 0x88, 0x03, 0x10, 0x00, 40, 0])
    body = part(labels) + part(b'') + part(b'') + part(mask_bytes) + part(show) + part(layers) \
           + part(pictures) + part(lines)
    open(f"{sys.argv[1]}/seed_{name}", 'wb').write(head + body)
PY
exec "$build_dir/bench/qvr1_fuzz_front_files" -max_total_time="$seconds" -max_len=180000 -artifact_prefix="$build_dir/" "$corpus" "$@"
