#!/usr/bin/env bash
# Builds the front-end screens B's fuzzer with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it
# for a while on seed inputs, each named after its screen: screen I's sprite
# sheet with its place table well-formed and hostile, with turns, choices and
# cancels; screen H's page words, selected entry and keys.
#   bench/fuzz_front_b_data.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_front_b_data

corpus="$build_dir/front_b_data_corpus"
mkdir -p "$corpus"
# Screen I (first byte 2): the selection and lock byte, eight pad inputs, then
# the sheet: '#', the image count at +8, the image table's offset at +12
# (64-byte entries: lengths at +32 and +36, frame keys counted at +48 with
# their offset at +52, part keys counted at +56 with their offset at +60); a
# frame key holds scale x and y at +4 and +8 and x, y, depth at +16 to +24, a
# part key its brightness at +16. Image 9 is the place table.
python3 - "$corpus" <<'PY'
import struct, sys
def sheet(images=16, places=3, table=64, place_frames=None):
    place_frames = places if place_frames is None else place_frames
    frames = table + 64 * images
    parts = frames + 3 * 32 * images
    data = bytearray(parts + 3 * 48 * images)
    data[0] = ord('#')
    struct.pack_into('>iI', data, 8, images, table)
    for i in range(images):
        entry = table + 64 * i
        struct.pack_into('>ffff', data, entry, -8.0, -4.0, 0.0, 1.0)
        struct.pack_into('>ffff', data, entry + 16, 8.0, 4.0, 0.0, 1.0)
        struct.pack_into('>ii', data, entry + 32, 4, 4)
        count = place_frames if i == 9 else 2
        struct.pack_into('>iIiI', data, entry + 48, count, frames + 96 * i, places if i == 9 else 1, parts + 144 * i)
        for k in range(3):
            struct.pack_into('>ifff', data, frames + 96 * i + 32 * k, 100 * k, 1.0 - 0.2 * k, 0.9, 0.0)
            struct.pack_into('>fff', data, frames + 96 * i + 32 * k + 16, 640.0 + 170 * (k - 1), 400.0 - 30 * k, 12.0 + k)
            struct.pack_into('>ffff', data, parts + 144 * i + 48 * k + 16, 1.0 - 0.3 * k, 1.0, 1.0, 1.0)
    return bytes(data)
nan = bytearray(sheet())
struct.pack_into('>I', nan, 64 + 64 * 16 + 96 * 9 + 16, 0x7FC00000)
seeds = {
    'i_turns_and_choice': (0x08, [1, 1, 2, 3, 4, 0, 0, 0], sheet()),
    'i_locked_then_cancel': (0x01, [2, 4, 5, 0, 0, 0, 0, 0], sheet()),
    'i_two_places': (0x0E, [1, 2, 6, 0, 0, 0, 0, 0], sheet(place_frames=2)),
    'i_no_place_image': (0x02, [1, 4, 0, 0, 0, 0, 0, 0], sheet(images=9)),
    'i_table_outside': (0x0C, [2, 2, 4, 0, 0, 0, 0, 0], sheet()[:12] + struct.pack('>I', 0x7FFFFFF0)),
    'i_nan_place': (0x0C, [1, 1, 1, 4, 0, 0, 0, 0], bytes(nan)),
}
for name, (control, inputs, body) in seeds.items():
    open(f"{sys.argv[1]}/{name}", 'wb').write(bytes([2, control] + inputs) + body)
PY
# Screen H (first byte 3): six big-endian page words (pages 0 to 2 available,
# then looked at), the selected entry, the changed flag, then one pad input a
# byte (1 up, 2 down, 3 left, 4 right, 5 up and down, 6 left and right,
# 7 choose, 8 back).
python3 - "$corpus" <<'PY'
import struct, sys
seeds = {
    'h_scroll_and_choose': ([0x7F, 0x3FF, 0xFFF, 0x0F, 0, 0xFFF], 16, 0, [2, 2, 2, 2, 2, 1, 1, 7]),
    'h_page_cycle': ([0x7F, 0x3FF, 0xFFF, 0, 0, 0], 3, 0, [4, 4, 4, 3, 2, 2, 4, 1]),
    'h_no_rows': ([0, 0x200, 0, 0, 0, 0], 3, 0, [2, 1, 4, 3, 7, 2, 4, 8]),
    'h_bits_above_the_page': ([0xFFFFF000, 0xFFFF, 0xF000, 0, 0, 0], 40, 1, [4, 2, 4, 1, 3, 7]),
    'h_back_after_a_choice': ([0x7F, 0, 0, 0, 0, 0], -5, 1, [2, 2, 8]),
}
for name, (words, entry, changed, inputs) in seeds.items():
    body = struct.pack('>6Ib', *words, entry) + bytes([changed] + inputs)
    open(f"{sys.argv[1]}/{name}", 'wb').write(bytes([3]) + body)
PY
exec "$build_dir/bench/qvr1_fuzz_front_b_data" -max_total_time="$seconds" -max_len=8192 -artifact_prefix="$build_dir/" "$corpus" "$@"
