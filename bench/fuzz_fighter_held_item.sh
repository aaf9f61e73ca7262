#!/usr/bin/env bash
# Builds the fighter held item fuzzer with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on
# seed model files whose item table holds four items, read with the table's
# word as it is and moved by the block's address.
#   bench/fuzz_fighter_held_item.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_fighter_held_item

corpus="$build_dir/fighter_held_item_corpus"
mkdir -p "$corpus"
python3 - "$corpus" <<'PY'
import os, struct, sys
def model_file():
    # Data (32 bytes) whose word +20 is the item table (4 entries of 32), then 4 item models of 16.
    f = bytearray(32 + 4 * 32 + 4 * 16)
    struct.pack_into('>I', f, 20, 32)
    for d in range(4):
        model = 32 + 128 + 16 * d
        struct.pack_into('>I', f, 32 + 32 * d + 4, model)
        struct.pack_into('>I', f, model + 8, 0x1000 + d)
    for k in range(20):
        f[k] = k % 24  # the bone table is read from the input's first bytes
    return f
for moved in (0, 1):
    for item, s0, s1 in ((1, 2, 0xFF), (3, 1, 0), (2, 0x81, 0x7F)):
        head = bytes([item, s0, s1, moved])
        open(os.path.join(sys.argv[1], f'seed_{moved}_{item}'), 'wb').write(head + model_file())
PY
exec "$build_dir/bench/qvr1_fuzz_fighter_held_item" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build_dir/" "$corpus" "$@"
