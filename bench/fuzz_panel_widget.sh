#!/usr/bin/env bash
# Builds the panel widget's fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# inputs: a page of each kind over a skill table and two player records, with
# 60 frames of pad words that enter the grid, move the cursor and change pages.
#   bench/fuzz_panel_widget.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_panel_widget

corpus="$build_dir/panel_widget_corpus"
mkdir -p "$corpus"
# Control bytes (kind, side, page, line, entry, slot, check), 60 frames of four
# pad words, the two 880-byte player records (known categories at +188, owned
# skills from +530) and the skill table (28-byte records: categories, kind at +6,
# card bits at +7).
python3 - "$corpus" <<'PY'
import struct, sys
A, X, Y, UP, RIGHT, DOWN, LEFT = 0x4000, 0x8000, 0x1000, 0x10, 0x20, 0x40, 0x80
def side(known, owned):
    record = bytearray(880)
    struct.pack_into('>I', record, 188, known)
    for skill in owned:
        record[530 + skill] = 1
    return record
table = bytearray(280 * 28)
for skill in range(280):
    struct.pack_into('>I', table, 28 * skill, 1 << (skill % 23))
    table[28 * skill + 6] = (skill // 23) % 5
    table[28 * skill + 7] = skill & 1
pads = {'moves': [(A, 0), (0, RIGHT), (0, DOWN), (0, LEFT), (0, UP), (X, 0), (Y, 0)],
        'pages': [(0, RIGHT), (0, DOWN), (0, RIGHT), (0, LEFT), (A, 0), (0, UP), (Y, 0), (0, RIGHT)]}
for name, control in {'chooser': bytes([3, 0, 2, 0, 0, 12, 4, 1]), 'pages': bytes([1, 1, 0, 0, 0xFF, 0xFF, 0, 0]),
                      'cells': bytes([1, 0, 4, 0, 0xFF, 0xFF, 0, 0])}.items():
    for pad_name, steps in pads.items():
        frames = bytearray()
        for f in range(60):
            pressed, repeat = steps[f % len(steps)] if f % 3 == 0 else (0, 0)
            frames += struct.pack('>HHHH', pressed, repeat, 0, repeat if f % 6 == 0 else 0)
        data = control + frames + side(0x00F0F0F0, range(0, 280, 3)) + side(0x0F0F0F0F, range(1, 280, 5)) + table
        open(f"{sys.argv[1]}/seed_{name}_{pad_name}", 'wb').write(data)
PY
exec "$build_dir/bench/qvr1_fuzz_panel_widget" -max_total_time="$seconds" -max_len=12000 -artifact_prefix="$build_dir/" "$corpus" "$@"
