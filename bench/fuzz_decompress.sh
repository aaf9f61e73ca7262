#!/usr/bin/env bash
# Builds the decompression worker's fuzzer with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on seed
# compressed files: stored LZX blocks of a few sizes and block splits.
#   bench/fuzz_decompress.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_decompress

corpus="$build_dir/decompress_corpus"
mkdir -p "$corpus"
python3 - "$corpus" <<'PY'
import struct, sys
def stored_block(payload):
    # One uncompressed LZX block: type 3, 24-bit size, the three repeat offsets, the bytes.
    bits = (3 << 28) | (len(payload) << 4)
    head = bytes([(bits >> 16) & 255, bits >> 24, bits & 255, (bits >> 8) & 255])
    return head + struct.pack("<3I", 1, 1, 1) + payload + (b"\0" if len(payload) % 2 else b"")
for size, block in ((1, 16), (100, 32), (5000, 0x8000), (40000, 0x8000)):
    payload = bytes((i * 7 + i // 251) & 255 for i in range(size))
    out = struct.pack(">I4BI3III8xI4x", 0x0FF512EE, 1, 3, 0, 0, 0, 0, 0x20000, 0, 0, size, block)
    for at in range(0, size, block):
        b = stored_block(payload[at:at + block])
        out += struct.pack(">I", len(b)) + b
    open(f"{sys.argv[1]}/seed_{size}_{block}", "wb").write(out)
PY
exec "$build_dir/bench/qvr1_fuzz_decompress" -max_total_time="$seconds" -max_len=1048576 -artifact_prefix="$build_dir/" "$corpus" "$@"
