#!/usr/bin/env bash
# Builds the texture loader's DDS fuzzer with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# files: 32-bit pixels with three levels, BC1 blocks with four, 24-bit pixels
# with none counted, a level count above what the size has and a file short of
# its last level.
#   bench/fuzz_texture_reader.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_texture_reader

corpus="$build_dir/texture_reader_corpus"
mkdir -p "$corpus"
python3 - "$corpus" <<'PY'
import struct, sys
def dds(width, height, pixel_flags, four_cc, bits, masks, levels, pixels):
    header = bytearray(128)
    struct.pack_into('<4sII', header, 0, b'DDS ', 124, 0x20000 if levels else 0)
    struct.pack_into('<II', header, 12, height, width)
    struct.pack_into('<I', header, 28, levels)
    struct.pack_into('<IIII', header, 76, 32, pixel_flags, four_cc, bits)
    struct.pack_into('<4I', header, 92, *masks)
    return bytes(header) + pixels
argb = (0xFF0000, 0xFF00, 0xFF, 0xFF000000)
seeds = {
    'argb_3_levels': dds(16, 8, 0x41, 0, 32, argb, 3, bytes(range(256)) * 3),
    'bc1_4_levels': dds(8, 8, 0x4, 0x31545844, 0, (0, 0, 0, 0), 4, bytes(8 * (4 + 1 + 1 + 1))),
    'rgb_uncounted': dds(4, 4, 0x40, 0, 24, argb[:3] + (0,), 0, bytes(48)),
    'too_many_levels': dds(8, 4, 0x41, 0, 32, argb, 5, bytes(4 * 43)),
    'short_last_level': dds(8, 4, 0x41, 0, 32, argb, 4, bytes(4 * 42)),
}
for name, data in seeds.items():
    open(f'{sys.argv[1]}/seed_{name}', 'wb').write(data)
PY
exec "$build_dir/bench/qvr1_fuzz_texture_reader" -max_total_time="$seconds" -max_len=1048576 -artifact_prefix="$build_dir/" "$corpus" "$@"
