#!/usr/bin/env bash
# Builds the front-end screens B's fuzzer with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it
# for a while on seed inputs, each named after its screen: screen J's image
# data blocks well-formed and hostile, with and without its pages and START.
#   bench/fuzz_front_b_data.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_front_b_data

corpus="$build_dir/front_b_data_corpus"
mkdir -p "$corpus"
# Screen J (first byte 0): the hostile blocks' bits, the pages bit and the
# frames between presses of START (bits 1 to 7), then the block bytes. A
# block: '#RPK', the entry count at +16, the entry table's offset at +20, the
# table's entry offsets, 48-byte texture entries (width and height at +16,
# texels' offset at +20 and size at +24).
python3 - "$corpus" <<'PY'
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
    open(f"{sys.argv[1]}/{name}", 'wb').write(bytes([0, hostile, pages]) + body)
PY
exec "$build_dir/bench/qvr1_fuzz_front_b_data" -max_total_time="$seconds" -max_len=8192 -artifact_prefix="$build_dir/" "$corpus" "$@"
