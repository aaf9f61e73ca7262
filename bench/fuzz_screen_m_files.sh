#!/usr/bin/env bash
# Builds screen file M's fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# inputs: every page over well-formed files, each head file hostile in turn,
# failed and refused files, and positions and points outside their ranges.
#   bench/fuzz_screen_m_files.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_screen_m_files

corpus="$build_dir/screen_m_files_corpus"
mkdir -p "$corpus"
# Control bytes: pages, hostile head files, six bytes of file endings, a spare
# byte, the position, pending and total points (big-endian), frames between
# presses, page A's selection, four spare bytes; then the hostile files' bytes.
python3 - "$corpus" <<'PY'
import struct, sys
seeds = {
    'all_pages': (0x0F, 0x00, bytes(6), 3, 120, 4000, 40, 1, b''),
    'hostile_sheet': (0x0F, 0x0A, bytes(6), 10, 0x7FFFFFFF, 999990, 7, 2, b'#' + bytes(7) + struct.pack('>III', 200, 24, 0x7FFFFFF0)),
    'hostile_textures': (0x0F, 0x15, bytes(6), 1, 50, 0, 3, 0, b'\xff' * 96),
    'failed_and_refused': (0x0F, 0x00, bytes([0x99, 0x66, 0x55, 0xAA, 0x21, 0x12]), 0xF5, 0x80000000, 0xFFFFFFFF, 1, 0x80, b''),
    'page_c_edges': (0x04, 0x00, bytes(6), 11, 5, 999999, 250, 3, b''),
}
for name, (pages, hostile, ends, position, pending, total, presses, selection, body) in seeds.items():
    data = struct.pack('>BB', pages, hostile) + ends + bytes(1) + struct.pack('>BII', position, pending, total)
    data += struct.pack('>BB', presses, selection) + bytes(4) + body
    open(f"{sys.argv[1]}/seed_{name}", 'wb').write(data)
PY
exec "$build_dir/bench/qvr1_fuzz_screen_m_files" -max_total_time="$seconds" -max_len=8300 -artifact_prefix="$build_dir/" "$corpus" "$@"
