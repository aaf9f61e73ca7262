#!/usr/bin/env bash
# Builds the hub page viewer's fuzzer with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on
# seed inputs: a sprite sheet of a few images with their tracks, a texture
# package with the page numbers and a page, leafed through forward and back.
#   bench/fuzz_hub_pages.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_hub_pages

corpus="$build_dir/hub_pages_corpus"
mkdir -p "$corpus"
# The open mode, 24 turn bytes, the lengths of the sheet, package and page
# bytes, then those bytes. The sheet: '#', the image count at +8, the image
# table at +12 (64-byte entries: lengths at +32 and +36, two frame keys at +52
# counted at +48, two part keys at +60 counted at +56). A package: its image
# offset table's offset at +20, image records with width and height at +16.
python3 - "$corpus" <<'PY'
import struct, sys
images = 10
table, frames = 32, 32 + 64 * images
parts = frames + 2 * 32 * images
sheet = bytearray(parts + 2 * 48 * images)
sheet[0] = ord('#')
struct.pack_into('>iI', sheet, 8, images, table)
for i in range(images):
    entry = table + 64 * i
    struct.pack_into('>ii', sheet, entry + 32, 6, 4)
    struct.pack_into('>iIiI', sheet, entry + 48, 2, frames + 64 * i, 2, parts + 96 * i)
    struct.pack_into('>iffff', sheet, frames + 64 * i + 32, 100, 1.0, 1.0, 0.0, 10.0 * i)
    struct.pack_into('>i', sheet, parts + 96 * i + 48, 100)
def package(sizes):
    count = max(sizes) + 1
    data = bytearray(32 + 4 * count + 20 * len(sizes))
    struct.pack_into('>I', data, 20, 32)
    record = 32 + 4 * count
    for index, (w, h) in sizes.items():
        struct.pack_into('>I', data, 32 + 4 * index, record)
        struct.pack_into('>hh', data, record + 16, w, h)
        record += 20
    return bytes(data)
numbers = package({8 + n: (8 + n, 6) for n in range(8)})
page = package({0: (320, 240)})
for name, mode, turns in [('menu_forward', 0, [1, 3, 5, 1, 1, 1, 1, 1, 1, 2, 4, 6]),
                          ('first_visit_mixed', 1, [2, 7, 8, 1, 0, 2, 3, 4, 5, 6, 1, 1, 1])]:
    data = bytes([mode]) + bytes(turns + [0] * (24 - len(turns)))
    data += struct.pack('>HHH', len(sheet), len(numbers), len(page)) + bytes(sheet) + numbers + page
    open(f"{sys.argv[1]}/seed_{name}", 'wb').write(data)
PY
exec "$build_dir/bench/qvr1_fuzz_hub_pages" -max_total_time="$seconds" -max_len=16384 -artifact_prefix="$build_dir/" "$corpus" "$@"
