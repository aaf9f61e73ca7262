#!/usr/bin/env bash
# Builds the HUD files' fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# inputs: command list files (with and without a placeholder record, for a
# player with and without the special skill) and status data files.
#   bench/fuzz_hud_files.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_hud_files

corpus="$build_dir/hud_files_corpus"
mkdir -p "$corpus"
python3 - "$corpus" <<'PY'
import os, struct, sys
def command_file(ids):
    f = bytearray(b'#\0\0\0') + struct.pack('>iI', len(ids), 12)
    for i, skill in enumerate(ids):
        f += struct.pack('>iB', skill, 0) + bytes([i, 1, 26, 0, 0, 0, 0]) + struct.pack('>i', 0)
    return f
seeds = {
    'list_special': bytes([0x0C]) + command_file([1, 2, -1, 4]),
    'list_held': bytes([0x04]) + command_file([1, 1, 2, -1]),
    'list_no_placeholder': bytes([0x0C]) + command_file([1, 2, 3]),
    'image_file': bytes([0x01]) + b'#STA' + struct.pack('>iI', 2, 12) + bytes(32),
    'common_file': bytes([0x05]) + b'#HUD' + bytes(28),
}
for name, data in seeds.items():
    open(os.path.join(sys.argv[1], name), 'wb').write(data)
PY
exec "$build_dir/bench/qvr1_fuzz_hud_files" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build_dir/" "$corpus" "$@"
