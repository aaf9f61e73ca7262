#!/usr/bin/env bash
# Builds the effect files fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# effect files of up to four chunks of both kinds, in each of the three rows.
#   bench/fuzz_effect_files.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_effect_files

corpus="$build_dir/effect_files_corpus"
mkdir -p "$corpus"
python3 - "$corpus" <<'PY'
import os, struct, sys
def effect_file(kinds):
    # Header (count +16, table offset +20), the table at 32, chunks of 64 bytes from 128.
    f = bytearray(128 + 64 * len(kinds))
    struct.pack_into('>iI', f, 16, len(kinds), 32)
    for k, kind in enumerate(kinds):
        chunk = 128 + 64 * k
        struct.pack_into('>IIII', f, 32 + 16 * k, chunk, 0, kind, 0)
        f[chunk:chunk + 4] = b'#MDF' if kind == 1 else b'#MOT'
    return f
for row in range(3):
    for n, kinds in enumerate(([0], [1, 0], [0, 1, 1, 0])):
        open(os.path.join(sys.argv[1], f'seed_{row}_{n}'), 'wb').write(bytes([row]) + effect_file(kinds))
PY
exec "$build_dir/bench/qvr1_fuzz_effect_files" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build_dir/" "$corpus" "$@"
