#!/usr/bin/env bash
# Builds the battle data chunks' fuzzer with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on
# seed chunks of form A (three entries, one without offsets) and form B (three
# list entries, one empty, with pairs and a further block).
#   bench/fuzz_battle_data.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_battle_data

corpus="$build_dir/battle_data_corpus"
mkdir -p "$corpus"
python3 - "$corpus" <<'PY'
import os, struct, sys
a = bytearray(256)
a[0:4] = b'\x00BDA'
struct.pack_into('>iI', a, 4, 3, 16)
struct.pack_into('>h', a, 16 + 14, 2); struct.pack_into('>II', a, 80, 0x40, 0x08)
struct.pack_into('>h', a, 88 + 14, 0)
struct.pack_into('>h', a, 152 + 14, 1); struct.pack_into('>I', a, 216, 0x10)
open(os.path.join(sys.argv[1], 'seed_form_a'), 'wb').write(a)
b = bytearray(224)
b[0:4] = b'\x01BDB'
struct.pack_into('>iII', b, 16, 3, 32, 0); struct.pack_into('>I', b, 28, 200)
struct.pack_into('>III', b, 32, 48, 0, 96)
struct.pack_into('>iI', b, 48 + 40, 2, 144)
struct.pack_into('>iI', b, 96 + 40, 5, 0)
struct.pack_into('>IIII', b, 144, 0xAAAA, 0x20, 0xBBBB, 0)
open(os.path.join(sys.argv[1], 'seed_form_b'), 'wb').write(b)
PY
exec "$build_dir/bench/qvr1_fuzz_battle_data" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build_dir/" "$corpus" "$@"
