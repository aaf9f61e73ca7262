#!/usr/bin/env bash
# Builds the script bank's fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# code: an arithmetic loop over registers and the stack, a call and return,
# memory operands through the context's blocks, and float and angle opcodes.
#   bench/fuzz_script_bank.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_script_bank

corpus="$build_dir/script_bank_corpus"
mkdir -p "$corpus"
# Opcodes as game/script/engine/constants.h numbers them.
python3 - "$corpus" <<'PY'
import sys
seeds = {
    # v1 += 3; v2 *= 5; v2 ^= v1; push v2; pop v3; jump 0
    "loop": bytes([0x26, 0x1F, 3, 0x01, 0x28, 0x1F, 5, 0x02, 0x2F, 0x01, 0x02, 0x22, 0x02, 0x23, 0x03,
                   0x02, 0x1F, 0x00]),
    # call 8; wait 1; return-if 1; v13 block: store and load through modes 5, 6 and 7
    "call": bytes([0x05, 0x1F, 0x08, 0x0F, 0x1F, 0x01, 0x00, 0x00, 0x20, 0x1F, 0x7F, 0x5D, 0x10,
                   0x20, 0x5D, 0x10, 0x04, 0x20, 0x6D, 0x10, 0x00, 0x05, 0x09, 0x1F, 0x01]),
    # f1 = 2.5; f1 *= f1; sin 0x4000 -> f2; atan2 f1, f2; v4 = int f1; float push, pop
    "float": bytes([0x4B, 0x3F, 0x00, 0x00, 0x20, 0x40, 0x01, 0x50, 0x01, 0x01, 0x48, 0x2F, 0x00, 0x40,
                    0x02, 0x57, 0x01, 0x02, 0x4C, 0x01, 0x04, 0x4D, 0x01, 0x43, 0x03]),
}
for name, code in seeds.items():
    open(f"{sys.argv[1]}/seed_{name}", "wb").write(code)
PY
exec "$build_dir/bench/qvr1_fuzz_script_bank" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build_dir/" "$corpus" "$@"
