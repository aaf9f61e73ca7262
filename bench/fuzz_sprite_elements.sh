#!/usr/bin/env bash
# Builds the 2D elements' fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# inputs: elements in each playback mode over a sheet of two images with keys,
# read at keys inside and far outside the sheet, and over a sheet whose
# relocation is refused (an image count past its end).
#   bench/fuzz_sprite_elements.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_sprite_elements

corpus="$build_dir/sprite_elements_corpus"
mkdir -p "$corpus"
# Control bytes (image, mode and next image per element; frames; line slot; frame key), then a sheet of two
# images whose frame tables (two 32-byte keys) and part tables (one 48-byte key) lie inside it.
python3 - "$corpus" <<'PY'
import struct, sys
sheet = bytearray(448)
sheet[0] = ord('#')
struct.pack_into('>iI', sheet, 8, 2, 64)
for i, (frames, parts) in enumerate([(192, 320), (256, 368)]):
    entry = 64 + 64 * i
    struct.pack_into('>ffff', sheet, entry, -8, -4, 0, 1)
    struct.pack_into('>ffff', sheet, entry + 16, 8, 4, 0, 1)
    struct.pack_into('>ii', sheet, entry + 32, 10, 4)
    struct.pack_into('>IIII', sheet, entry + 48, 2, frames, 1, parts)
    struct.pack_into('>ifff', sheet, frames + 32, 10, 1, 1, 0)
hostile = bytearray(sheet)
struct.pack_into('>i', hostile, 8, 0x100000)
for name, control, body in [('modes', bytes([0x21, 0x42, 0x61, 0x92, 40, 4, 0, 1]), sheet),
                            ('remove', bytes([0x01, 0x02, 0xA9, 0xB2, 63, 1, 0, 0]), sheet),
                            ('keys_past_the_sheet', bytes([0x21, 0x22, 0x41, 0x42, 12, 5, 0x40, 0]), sheet),
                            ('count_past_the_sheet', bytes([0x21, 0x42, 0x61, 0x92, 12, 4, 0, 1]), hostile)]:
    open(f"{sys.argv[1]}/seed_{name}", 'wb').write(control + body)
PY
exec "$build_dir/bench/qvr1_fuzz_sprite_elements" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build_dir/" "$corpus" "$@"
