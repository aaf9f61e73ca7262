#!/usr/bin/env bash
# Builds the fuzzer of the event pictures' texture set reads with clang
# (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/
# and runs it for a while on seed sets: two images with the table inside the
# set, the corrected set of eleven images, and an empty header.
#   bench/fuzz_picture_image.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_picture_image

corpus="$build_dir/picture_image_corpus"
mkdir -p "$corpus"
head -c 32 /dev/zero > "$corpus/seed_header"
# Header: count at +16, table offset at +20, mark at +28; the table at 32, 20-byte records after it.
python3 - "$corpus" <<'PY'
import os, struct, sys
for name, count, mark in (('seed_two', 2, 0), ('seed_corrected', 11, 0xFBB71BB4)):
    table = 32
    records = table + 4 * count
    sheet = bytearray(records + 20 * count)
    struct.pack_into('>III', sheet, 16, count, table, 0)
    struct.pack_into('>I', sheet, 28, mark)
    for i in range(count):
        struct.pack_into('>I', sheet, table + 4 * i, records + 20 * i)
        struct.pack_into('>hh', sheet, records + 20 * i + 16, 8 + i, 4 + i)
    open(os.path.join(sys.argv[1], name), 'wb').write(sheet)
PY
exec "$build_dir/bench/qvr1_fuzz_picture_image" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build_dir/" "$corpus" "$@"
