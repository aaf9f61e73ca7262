#!/usr/bin/env bash
# Builds the front resource set's fuzzer with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on
# seed inputs: a first visit, a returning visit in the alternate mode and a
# hostile save, each with variant changes through every variant (which are also
# the pad bytes of the screen's selection).
#   bench/fuzz_resource_set.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_resource_set

corpus="$build_dir/resource_set_corpus"
mkdir -p "$corpus"
# Control bytes: last variant, level, stage count (three big-endian words), the
# rules switch, player 0's state word and level byte, a spare byte, eight
# variants (or pad bytes); then the bytes of every file asked for.
python3 - "$corpus" <<'PY'
import struct, sys
seeds = {
    'first_visit': (0xFFFFFFFF, 0, 0, 0, 0, 0, [4, 0, 3, 3, 9, 2, 5, 7]),
    'alternate': (9, 5, 6, 0, 4, 8, [9, 1, 6, 8, 2, 3, 4, 0]),
    'hostile': (0x7F, 0x7FFFFFFF, 0x80000000, 1, 4, 0x90, [0x7F, 0xFF, 10, 3, 3, 3, 3, 3]),
}
for name, (last, level, stages, rules, state, byte, variants) in seeds.items():
    data = struct.pack('>IIIBBBB', last, level, stages, rules, state, byte, 0) + bytes(variants)
    data += b'#MDF' + bytes(60)
    open(f"{sys.argv[1]}/seed_{name}", 'wb').write(data)
PY
exec "$build_dir/bench/qvr1_fuzz_resource_set" -max_total_time="$seconds" -max_len=4200 -artifact_prefix="$build_dir/" "$corpus" "$@"
