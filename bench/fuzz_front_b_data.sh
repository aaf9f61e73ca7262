#!/usr/bin/env bash
# Builds the front-end screens B's data fuzzers with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/, one for each
# test fixture the screens run over (a fixture owns the guest runtime): screen
# J's, screen K's, and the large menu's options fixture, whose fuzzer takes
# screens I, H and G by the first input byte. Each runs for its share of the time
# on its seed inputs: screen J's image data blocks well-formed and hostile,
# with and without its pages and START; screen K's plain visit with turns and a
# confirm, seven items backing out, and a hostile timeline (NaN and huge angle
# words, the template's key before the ring's, key counts past their tables);
# screen I's sprite sheet with its place table well-formed and hostile, with
# turns, choices and cancels; screen H's page words, selected entry and keys;
# screen G's game-state words, phase lengths (0 and negative among them),
# dialog results and opening lengths.
#   bench/fuzz_front_b_data.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
fuzzers=(j k options)
build_fuzz_targets "${fuzzers[@]/#/qvr1_fuzz_front_b_data_}"
for fuzzer in "${fuzzers[@]}"; do mkdir -p "$build_dir/front_b_data_${fuzzer}_corpus"; done

# Screen I (first byte 0 of the options fuzzer): the selection and lock byte, eight pad inputs, then
# the sheet: '#', the image count at +8, the image table's offset at +12
# (64-byte entries: lengths at +32 and +36, frame keys counted at +48 with
# their offset at +52, part keys counted at +56 with their offset at +60); a
# frame key holds scale x and y at +4 and +8 and x, y, depth at +16 to +24, a
# part key its brightness at +16. Image 9 is the place table.
python3 - "$build_dir/front_b_data_options_corpus" <<'PY'
import struct, sys
def sheet(images=16, places=3, table=64, place_frames=None, length=4):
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
        struct.pack_into('>ii', data, entry + 32, length, length)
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
    open(f"{sys.argv[1]}/{name}", 'wb').write(bytes([0, control] + inputs) + body)
# Screen G (first byte 2 of the options fuzzer): the game-state word, the game
# mode, three signed 16-bit phase frame counts, the dialog's open result and
# the frame its outcome arrives, then a sheet of 20 images of `length` frames.
def g_control(word, mode, phases, opened, done):
    return struct.pack('>bB3hbB', word, mode, *phases, opened, done)
g_seeds = {
    'g_reveal_and_dialog': (g_control(0, 0, (20, 10, 20), 1, 150), sheet(images=20, length=6)),
    'g_ending_scene_25': (g_control(4, 0, (20, 10, 20), 1, 0), sheet(images=20, length=6)),
    'g_mode_5': (g_control(3, 5, (20, 10, 20), 1, 0), sheet(images=20, length=6)),
    'g_phases_of_zero': (g_control(23, 0, (0, 0, 0), 1, 60), sheet(images=20, length=6)),
    'g_negative_phases': (g_control(6, 0, (-1, -32768, 2), 0, 0), sheet(images=20, length=6)),
    'g_word_outside': (g_control(-7, 0, (5, 5, 5), 1, 90), sheet(images=20, length=6)),
    'g_opening_of_zero': (g_control(11, 0, (3, 3, 3), -1, 0), sheet(images=20, length=0)),
    'g_long_opening': (g_control(0, 0, (3, 3, 3), 1, 0), sheet(images=20, length=0x7FFFFFFF)),
    'g_few_images': (g_control(20, 0, (4, 4, 4), 1, 40), sheet(images=9, length=6)),
}
for name, (control, body) in g_seeds.items():
    open(f"{sys.argv[1]}/{name}", 'wb').write(bytes([2]) + control + body)
PY

# Screen H (first byte 1 of the options fuzzer): six big-endian page words
# (pages 0 to 2 available, then looked at), the selected entry, the changed
# flag, then one pad input a byte (1 up, 2 down, 3 left, 4 right, 5 up and
# down, 6 left and right, 7 choose, 8 back).
python3 - "$build_dir/front_b_data_options_corpus" <<'PY'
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
    open(f"{sys.argv[1]}/{name}", 'wb').write(bytes([1]) + body)
PY
# Screen J: the hostile blocks' bits, the pages bit and the frames between
# presses of START (bits 1 to 7), then the block bytes. A block: '#RPK', the
# entry count at +16, the entry table's offset at +20, the table's entry
# offsets, 48-byte texture entries (width and height at +16, texels' offset at
# +20 and size at +24).
python3 - "$build_dir/front_b_data_j_corpus" <<'PY'
import struct, sys
def block(sizes, table=32):
    entries = (32 + 4 * len(sizes) + 15) // 16 * 16
    texels = entries + 48 * len(sizes)
    data = bytearray(texels + 16 * len(sizes))
    data[0:4] = b'#RPK'
    struct.pack_into('>II', data, 16, len(sizes), table)
    for i, (w, h) in enumerate(sizes):
        entry = entries + 48 * i
        if table + 4 * i + 4 <= len(data):
            struct.pack_into('>I', data, table + 4 * i, entry)
        struct.pack_into('>I', data, entry + 4, 97)
        struct.pack_into('>hhII', data, entry + 16, w, h, texels + 16 * i, 16)
    return bytes(data)
seeds = {
    'j_well_formed_pages': (0x00, 0x01, b''),
    'j_pages_with_start': (0x14, 0x01 | (7 << 1), block([(320, 200), (256, 128), (400, 240)])),
    'j_huge_images': (0x14, 0x01, block([(0x7FFF, 0x7FFF), (-1, -32768), (0, 0)])),
    'j_table_outside': (0x3F, 0x01 | (1 << 1), block([(16, 16)], table=0x7FFFFFF0)),
    'j_no_pages': (0x3F, 0x00, b'#RPK' + bytes(12) + struct.pack('>ii', -5, 24)),
}
for name, (hostile, pages, body) in seeds.items():
    open(f"{sys.argv[1]}/{name}", 'wb').write(bytes([hostile, pages]) + body)
PY

# Screen K: control bytes (extra-item word, stored selection,
# mode word, flags, eight pad bytes); the timeline's length, key count and keys
# (frame word, angle float); the template's place (x, y), corners (x0, y0, x1,
# y1) and texture rectangle; the replace flags and two key counts.
python3 - "$build_dir/front_b_data_k_corpus" <<'PY'
import struct, sys
def screen_k(control, length, keys, place, corners, rect, replace, counts):
    data = bytes(control) + struct.pack('>iB', length, len(keys))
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

share=$((seconds / ${#fuzzers[@]} > 0 ? seconds / ${#fuzzers[@]} : 1))
for fuzzer in "${fuzzers[@]}"; do
  echo "fuzz_front_b_data: the ${fuzzer} fuzzer for $share s"
  "$build_dir/bench/qvr1_fuzz_front_b_data_$fuzzer" -max_total_time="$share" -max_len=8192 \
    -artifact_prefix="$build_dir/front_b_data_${fuzzer}_" "$build_dir/front_b_data_${fuzzer}_corpus" "$@"
done
