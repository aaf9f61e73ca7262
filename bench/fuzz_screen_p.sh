#!/usr/bin/env bash
# Builds screen P's fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# inputs: a drawn skill outside game mode 1 with the dialog, a given unlocking
# skill in game mode 1, and a hostile argument and skill record, each with a
# bare file, with a sprite sheet of thirty images and with one of 29 images,
# one short of the card's highest.
#   bench/fuzz_screen_p.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_screen_p

corpus="$build_dir/screen_p_corpus"
mkdir -p "$corpus"
# Control bytes: the argument (a big-endian word), the game mode, the fill of
# the skill counts, the unlock flags, two pad bytes (bit 0 A, bit 1 X, shifted
# frame by frame; bit 0 of the first also the dialog's answer), the skill
# record (category mask, variant byte, kind, weight, count cap, the rest); then
# the bytes of every file asked for.
python3 - "$corpus" <<'PY'
import struct, sys
seeds = {
    'drawn': (-1, 0, 0, 0x01, 0x01, 0x00, 0, 0, 0, 5, 9),
    'given_unlock': (257, 1, 0, 0xFF, 0x00, 0x02, 0, 0, 2, 1, 3),
    'hostile': (5000, 7, 0xFF, 0x00, 0xFF, 0xFF, 0xFFFFFFFF, 0x07, 0xFF, 0xFF, 0),
}
for name, (arg, mode, counts, flags, pad_a, pad_b, mask, variant, kind, weight, cap) in seeds.items():
    record = struct.pack('>IBBBBBB', mask, variant, 0, kind, 0, weight, cap) + bytes(18)
    data = struct.pack('>iBBBBB', arg, mode, counts, flags, pad_a, pad_b) + record
    open(f"{sys.argv[1]}/seed_{name}", 'wb').write(data + b'#SHP' + bytes(60))
    # The same with a sprite sheet of thirty images (the card's highest is image 29), one frame and one part
    # key each, and with a sheet one image short of it, which the card must not be given.
    for suffix, images in (('sheet', 30), ('sheet_one_short', 29)):
        sheet = bytearray(2064)
        sheet[0] = ord('#')
        struct.pack_into('>iI', sheet, 8, images, 64)
        for i in range(images):
            struct.pack_into('>iiIIiIiI', sheet, 64 + 64 * i + 32, 4, 2, 0, 0, 1, 1984, 1, 2016)
        open(f"{sys.argv[1]}/seed_{name}_{suffix}", 'wb').write(data + bytes(sheet))
PY
exec "$build_dir/bench/qvr1_fuzz_screen_p" -max_total_time="$seconds" -max_len=4200 -artifact_prefix="$build_dir/" "$corpus" "$@"
