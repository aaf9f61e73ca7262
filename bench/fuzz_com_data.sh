#!/usr/bin/env bash
# Builds the computer opponent data file's fuzzer with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it
# for a while on a seed file of two characters and two levels (battle kind 5).
#   bench/fuzz_com_data.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_com_data

corpus="$build_dir/com_data_corpus"
mkdir -p "$corpus"
python3 - "$corpus" <<'PY'
import os, struct, sys
chars, levels = 2, 2
char_table = 100
level_table = char_table + 4 * chars
char_entries = level_table + 4 * levels
level_entries = char_entries + 9 * chars
picks = level_entries + 272 * levels
f = bytearray(picks + 20 * 4)
f[0] = ord('#')
struct.pack_into('>iIiI', f, 4, chars, char_table, levels, level_table)
for i in range(20):
    struct.pack_into('>I', f, 20 + 4 * i, picks + 4 * i)
    f[picks + 4 * i:picks + 4 * i + 4] = bytes([i % 2, 1, 0, 1])
for i in range(chars):
    at = char_entries + 9 * i
    struct.pack_into('>I', f, char_table + 4 * i, at)
    struct.pack_into('>hhhhb', f, at, 100, 200, 40, 120, 5)
for i in range(levels):
    at = level_entries + 272 * i
    struct.pack_into('>I', f, level_table + 4 * i, at)
    for k in range(27):
        f[at + k] = (17 * k + 30 * i) % 101
    for k in range(72):
        struct.pack_into('>H', f, at + 28 + 2 * k, 128 + (k * 37) % 300)
    for k in range(172, 272, 2):
        struct.pack_into('>H', f, at + k, 200 + k)
    f[at + 206:at + 224] = bytes([5, 3] * 9)
    f[at + 268] = 40
open(os.path.join(sys.argv[1], 'seed_kind5'), 'wb').write(bytes([5, 1, 1, 0x50]) + f)
PY
exec "$build_dir/bench/qvr1_fuzz_com_data" -max_total_time="$seconds" -max_len=8192 -artifact_prefix="$build_dir/" "$corpus" "$@"
