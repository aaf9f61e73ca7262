#!/usr/bin/env bash
# Builds the sprite sheet's fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# sheets: an empty header, and a sheet of two images whose tables lie inside it.
#   bench/fuzz_sprite_sheet.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_sprite_sheet

corpus="$build_dir/sprite_sheet_corpus"
mkdir -p "$corpus"
head -c 28 /dev/zero > "$corpus/seed_header"
# Marker, count 2, image table at 64, entries' frame tables at 192 and 208, part tables at 224 and 232.
python3 - "$corpus/seed_two_images" <<'PY'
import struct, sys
sheet = bytearray(256)
sheet[0] = ord('#')
struct.pack_into('>iI', sheet, 8, 2, 64)
for i, (frames, parts) in enumerate([(192, 224), (208, 232)]):
    struct.pack_into('>I', sheet, 64 + 64 * i + 52, frames)
    struct.pack_into('>I', sheet, 64 + 64 * i + 60, parts)
open(sys.argv[1], 'wb').write(sheet)
PY
exec "$build_dir/bench/qvr1_fuzz_sprite_sheet" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build_dir/" "$corpus" "$@"
