#!/usr/bin/env bash
# Builds the fuzzer of the sheet image look-ups with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it
# for a while on seed sheets: a stored sheet of two images with both tables
# inside it, the same sheet marked relocated as stored, and an empty header.
#   bench/fuzz_sprite_sheet_lookup.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_sprite_sheet_lookup

corpus="$build_dir/sprite_sheet_lookup_corpus"
mkdir -p "$corpus"
head -c 28 /dev/zero > "$corpus/seed_header"
# Count 2, image table at 64 (entries 40 by 20 and 8 by 4), offset table at 192 (records at 200 and 0).
python3 - "$corpus" <<'PY'
import os, struct, sys
for name, marker in (('seed_stored', '#'), ('seed_marked_relocated', '!')):
    sheet = bytearray(256)
    sheet[0] = ord(marker)
    struct.pack_into('>iIiIi', sheet, 8, 2, 64, 2, 192, 0)
    for i, (w, h) in enumerate([(40, 20), (8, 4)]):
        struct.pack_into('>ii', sheet, 64 + 64 * i + 32, w, h)
        struct.pack_into('>I', sheet, 64 + 64 * i + 52, 240)
        struct.pack_into('>I', sheet, 64 + 64 * i + 60, 248)
    struct.pack_into('>II', sheet, 192, 200, 0)
    struct.pack_into('>hhhh', sheet, 208, 40, 20, 40, 20)
    open(os.path.join(sys.argv[1], name), 'wb').write(sheet)
PY
exec "$build_dir/bench/qvr1_fuzz_sprite_sheet_lookup" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build_dir/" "$corpus" "$@"
