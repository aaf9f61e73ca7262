#!/usr/bin/env bash
# Builds the front-end screens B's fuzzer with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it
# for a while on seed inputs, each named after its screen: screen I's sprite
# sheet with its place table well-formed and hostile, with turns, choices and
# cancels; screen G's sheet well-formed and hostile, with game-state words of
# either road and phase frame counts of 0, negative or long.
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
    open(f"{sys.argv[1]}/{name}", 'wb').write(bytes([2, control] + inputs) + body)
# Screen G (first byte 4): the game-state word, the game mode, three signed
# 16-bit phase frame counts, the dialog's open result and the frame its
# outcome arrives, then a sheet of 20 images of `length` frames.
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
    open(f"{sys.argv[1]}/{name}", 'wb').write(bytes([4]) + control + body)
PY
exec "$build_dir/bench/qvr1_fuzz_front_b_data" -max_total_time="$seconds" -max_len=8192 -artifact_prefix="$build_dir/" "$corpus" "$@"
